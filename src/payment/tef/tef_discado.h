#pragma once
// The dial-up TEF: card sales, cheque consultations and administrative functions carried out by
// an outside manager program ("gerenciador padrão") reached only through its request (REQ) and
// reply (RESP) folders (intpos.h). The till writes a request, waits for the manager's status and
// reply, and later confirms (CNF) or not-confirms (NCN) what the manager did; what a crash leaves
// in the folders is undone by the recovery. Folders are given with a trailing separator (one is
// added where missing). Main thread only; every wait handles the program's events, and a stop of
// the program ends every wait.
#include "common/valor.h"
#include "payment/tef/intpos.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Results of a transaction (TEFDisc_MensagemErro gives their messages).
namespace ResultadoTEFDiscada {
inline constexpr int Ok = 0;
inline constexpr int GerenciadorInativo = 1;
inline constexpr int NaoRealizada = 2;
inline constexpr int RespostaInvalida = 3;
inline constexpr int NaoAprovada = 4;
inline constexpr int ConfirmacaoSemResposta = 5;
inline constexpr int PastaInexistente = 6;
}  // namespace ResultadoTEFDiscada

struct TEFDisc_Requisicao {
    QString operacao;   // "CRT", "CHQ" or "ADM"
    QString documento;  // the coupon number, at most 12 characters
    QString valor;      // as typed, decimal comma
};

int TEFDisc_Transacao(const TEFDisc_Requisicao& requisicao, const QString& pastaComprovante, const QString& req,
                      QStringList& comprovante, bool confirmarAposComprovante, const QString& sufixo, int espera,
                      const QString& resp);
QString TEFDisc_MensagemErro(int codigo);
int TEFDisc_FuncaoAdministrativa(const QString& pastaComprovante, const QString& req, const QString& resp, int espera);
bool TEFDisc_ConsultaCheque(int espera, const QString& resp, const QString& req, const QString& pastaComprovante,
                            const QString& dadosCheque, Valor valor);
bool TEFDisc_GerenciadorAtivo(const QString& req, const QString& resp, int espera);
bool TEFDisc_VerifiqueGerenciadores();
void TEFDisc_Confirme(const QString& req);
void TEFDisc_NaoConfirme(const QString& req);
void TEFDisc_RecuperePendente(const QString& pastaComprovante, const QString& resp, const QString& req);
void TEFDisc_RecupereTodosPendentes();
bool TEFDisc_LeiaResposta(const QString& resp);
QString TEFDisc_Campo(const QString& chave);
void TEFDisc_LimpeResposta(const QString& req, const QString& resp);
bool TEFDisc_ImprimaComprovante(const QString& arquivo);
bool TEF_ReimprimaComprovante(const QStringList& linhas);

// The smaller steps, used by the ones above and by the tests.
int TEFDisc_ProximoID();
bool TEFDisc_GraveRequisicao(const QString& req, const QStringList& linhas);
bool TEFDisc_AguardeStatus(const QString& resp, int espera);
// The status of the request of that identification (one that names no request is taken as it):
// the status an earlier request left does not count.
bool TEFDisc_AguardeStatusDe(const QString& resp, int id, int espera);
// Waits, with no time limit, for a whole reply: the manager's end mark and the same bytes read
// again a moment later, while it goes on writing. A file that stays unchanged without its end
// mark for espera seconds was cut for good: true, for the reader to refuse. False only when the
// program is asked to stop.
bool TEFDisc_AguardeResposta(const QString& resp, int espera);
// The one reader of a reply to a request: waited for whole (aguardando on the panel), read, and
// one of another identification (id 0: any) discarded with its copy and waited for again.
enum class RespostaLidaTEF { Lida, SemResposta, Recusada };
RespostaLidaTEF TEFDisc_LeiaRespostaDe(const QString& resp, int id, int espera, const QString& aguardando = {});
// What the previous exchange left in these folders: an approved administrative reply is finished,
// an approved sale not-confirmed. Ok, or the result that keeps a new request from being sent.
int TEFDisc_RecupereTransacaoAnterior(const QString& req, const QString& resp, int espera);
// The reply to an administrative request of that identification (0: any): an approved one has its
// receipt printed and is confirmed (not-confirmed when it could not be printed).
int TEFDisc_ProcesseResposta(const QString& resp, const QString& req, int id);
QString TEFDisc_PastaCopiaResposta(const QString& resp);
// The last reply read.
const RespostaIntpos& TEFDisc_Resposta();
// Takes a reply kept in a file (a ".TEF" reply file) as the last reply; false when it is refused.
bool TEFDisc_CarregueResposta(const QString& arquivo);
// Receipt and reply files of a document: "<document 8>_<suffix>.IMP" / ".TEF".
QString TEFDisc_ArquivoComprovante(const QString& pasta, const QString& documento, const QString& sufixo,
                                   const QString& extensao);

// CUPOM.NFO in the terminal's TEF folder: the sale's coupon number, then one line per dial-up card
// line (fields wrapped in "þ": line, payment form record index, fiscal description, value as
// typed, kind).
struct LinhaCupomNFO {
    int linha = 0;
    int32_t formaPagamento = 0;
    QString descricaoFiscal, valor;
    int tipo = 0;
};
bool GraveCupomNFO(const QString& numeroCupom, const QList<LinhaCupomNFO>& linhas);
bool LeiaCupomNFO(QString& numeroCupom, QList<LinhaCupomNFO>& linhas);
// After the coupon is closed: prints the receipt of each dial-up line of CUPOM.NFO as a voucher
// linked to the coupon (the operator may retry), sends CNF (NCN when the printing was abandoned),
// clears the manager's reply folder and deletes the sale's ".NFO", ".IMP" and ".TEF" files. nsus
// receives each line's NSU (012-000). True when every transaction was confirmed.
bool TEFDiscada_ImprimaComprovantes(QList<QPair<int, QString>>* nsus = nullptr);
