#pragma once
// The electronic-document queue table DFE_MAIN: the document kinds, the status codes with their
// texts, and the row's read and its one-column update, which every writer of the queue uses
// (stations, the spooler, the transmitter program and the recoveries).
#include "common/valor.h"
#include "data/valor_sql.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

// Document kinds; a row's kind follows from its MODELO.
namespace TipoDFe {
constexpr int NFe = 0;
constexpr int SAT = 1;
constexpr int NFCe = 2;
constexpr int CancelamentoNFe = 3;
constexpr int CancelamentoSAT = 4;
constexpr int CancelamentoNFCe = 5;
constexpr int Outro = 6;
}  // namespace TipoDFe

int DFe_ModeloDoTipo(int tipo);
// Defined by the printer layer, which shares the kinds (printers/dfe_tipos.h).
int DFe_TipoDoModelo(int modelo);
// "NFe", "SAT", "NFCe" (their cancellations too), else "ECF"; also the printer layer's.
QString DFe_NomeDoModelo(int modelo);
// "NFe", "SAT", "NFCe" for kinds 0 to 2; empty for any other.
QString DFe_TipoNome(int tipo);

namespace StatusDFe {
constexpr int Pendente = 0;
constexpr int EmProcessamento = 10;
constexpr int Emitindo = 11;
constexpr int SATRejeitado = 900;
constexpr int TimeOut = 901;  // DFe_STATUS_TimeOut in the logs
constexpr int RejeitadoNaoConsumida = 902;
constexpr int RejeitadoConsumida = 903;
constexpr int SemRespostaServidor = 904;
constexpr int InutilizacaoNaoRealizada = 908;
constexpr int CancelamentoNaoRealizado = 909;
constexpr int SemConexaoSefaz = 911;
constexpr int ErroConfiguracao = 999;
constexpr int Emitido = 1000;
constexpr int EmitidoContingencia = 1001;
constexpr int ContingenciaTransmitido = 1002;
constexpr int ContingenciaRejeitado = 1003;
constexpr int UsoDenegado = 1004;
constexpr int Cancelado = 1009;
constexpr int CanceladoTransmissor = 91009;
constexpr int Inutilizado = 1010;
constexpr int CancelamentoContingencia = 91001;
// 900 and above ends a station's wait; 0, 10 and 11 are still in the queue.
constexpr bool final(int status) { return status >= 900; }
}  // namespace StatusDFe

// The display text of a status; a code outside the table names itself as not recognised.
QString DFe_StatusDescricao(int status);

// How a row's message begins while the authority did not know the key sent (its unknown-key
// answer, 217): no final answer, so a number given up that way is asked about again.
inline QString DFe_MarcaChaveDesconhecida() { return QStringLiteral("Rejeição 217"); }

// One row of DFE_MAIN as read by DFe_RetorneDados (timestamps in the program's Valor form).
struct DadosDFe {
    int32_t INDEXFIELD = 0;
    int32_t INDEXFIELD_CUPOM_MAIN = 0;
    int32_t INDEXFIELD_CUPOM_MAIN_TIMEOUT = 0;
    int32_t INDEXFIELD_DFE_CANCELAMENTO = 0;
    int32_t MODELO = 0;
    int32_t SERIE = 0;
    int32_t NUMERONF = 0;
    int32_t STATUS = 0;
    QString NOME_SPOOLER;
    QString SOLICITACAO_ESTACAO;
    QDateTime SOLICITACAO_DATAHORA;
    QDateTime SPOOLER_DATAHORA_INICIO;  // invalid when NULL
    QDateTime SPOOLER_DATAHORA_FIM;
    int32_t TP_AMB = 0;
    int32_t TP_EMIS = 0;
    QString XML_PEDIDO;
    QString XML_RETORNO;
    QString CHAVE_ACESSO;
    QString PROTOCOLO_AUTORIZACAO;
    QString MENSAGEM_ERRO;
    int32_t SYNC_DFE_001 = 0;
    QString SYNC_INTEGRACAO;
    QString TIMEOUT_OWNER;
    QString SYNC_XML_INTEGRACAO;

    int tipo() const { return DFe_TipoDoModelo(MODELO); }
};

// The documents' XML columns (XML_PEDIDO, XML_RETORNO) keep the UTF-8 bytes that were signed and
// sent, as the XML declares; rows written before hold Windows-1252 bytes, read as such (bytes
// that are no valid UTF-8 are those).
QByteArray DFe_BytesXML(const QString& xml);
QString DFe_TextoXML(const QByteArray& bytes);
bool DFe_ColunaXML(const QString& coluna);

// Reads the row on the server connection in a transaction of its own; false when the
// query fails or the row does not exist.
bool DFe_RetorneDados(int32_t id, DadosDFe& dados);

// Sets one column of one row, committed at once in a transaction of its own. The column must be
// one of DFE_MAIN's (anything else is refused without touching the database); a failed update is
// rolled back and reported by the protected execution, and the caller goes on. `rotina` names the
// caller for the document log.
bool DFe_AtualizeCampo(int32_t id, const QString& coluna, const ValorSQL& valor,
                       const QString& rotina = {});

// Sets several columns of one row in one statement, so the row holds all of them or none: an
// outcome (a status with its protocol and reply) is never left half written. `marcaFim` stamps
// SPOOLER_DATAHORA_FIM as DFe_MarqueFimAtendimento does. Another transaction changing the row at
// the same moment (a station giving up on it) is waited out: the statement is tried again for
// up to limiteConflitoMs on this process's monotonic clock. False when it was not written.
struct CampoDFe {
    QString coluna;
    ValorSQL valor;
};
bool DFe_AtualizeCampos(int32_t id, const std::vector<CampoDFe>& campos, bool marcaFim, const QString& rotina = {},
                        int limiteConflitoMs = 5000);
// How many times this process found a row changed by another transaction and tried again.
int64_t DFe_ConflitosAguardados();

// Stamps the end of the work on the row (SPOOLER_DATAHORA_FIM) with the database server's clock,
// the one the request stamp carries: the service time shown runs on one clock, whatever the clock
// of the PDV server or the transmitter that ends it says. As DFe_AtualizeCampo otherwise.
bool DFe_MarqueFimAtendimento(int32_t id, const QString& rotina = {});
