#pragma once
// The till's requests to the back office over the COMM channel: the cheque history consultation,
// the recovery of a stored cheque consultation, and the three operations on a customer's prepaid
// card account. Each builds a request of 0xFE-wrapped fields, sends it through TCOMM, checks the
// answer file (KEY=VALUE lines) and hands the screen that asked a plain result; the screens draw
// the results and keep their own rules.
//
// Fields are bounded and may not hold the delimiters 0xFE and 0xFD, nor control characters: a
// request that would carry them is refused before it leaves. An answer that is not KEY=VALUE lines,
// too large, or with a number that is no number, is refused with a message and never taken as a
// success. The card password of an answer stays in its result: it is never logged nor shown.
#include "common/valor.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>

class TCOMM;

// Request kinds.
inline constexpr const char* ReqHCheque = "PDV-HCHEQUE";
inline constexpr const char* ReqRetorneConsultaCheque = "PDV-RETURN_CONSULTA_CHEQUE";
inline constexpr const char* ReqConsultaCartaoDepSaq = "PDV-DEPSAQ_CONSULTA_CARTAO";
inline constexpr const char* ReqSaqueDepSaq = "PDV-DEPSAQ_SAQUE";
inline constexpr const char* ReqDepositoDepSaq = "PDV-DEPSAQ_DEPOSITO";

// The inner delimiter of KEY=VALUE items inside one field (byte 0xFD).
inline constexpr QChar DelimitadorItens{u'\u00FD'};

// A request field: at most limite characters, no 0xFE, 0xFD or control character, and every
// character with a Windows-1252 byte. motivo tells which rule failed (never the value).
bool CampoRequisicaoValido(const QString& valor, int limite, QString& motivo);
// Items KEY=VALUE each wrapped in 0xFD (a consultation body); false when a key or value fails
// the field rule.
bool MonteItensRequisicao(const QList<QPair<QString, QString>>& itens, QString& corpo, QString& motivo);
// The value of KEY= among 0xFD-wrapped items; empty when absent.
QString ValorItemRequisicao(const QString& itens, const QString& chave);

// A cheque history consultation.
struct HistoricoCheque {
    // Records, fields numbered from 0 ("AREC=" and "REC=" sorted by issue day, "DEV=" and
    // "DEVREC=" by issue day too).
    QList<QStringList> aReceber, recebidos, devolvidos, devolvidosRecebidos, passagens;
    bool listaNegra = false;
    int64_t codigoConsulta = 0;
    Valor valorMaximoFolha, saldoCompras;
    bool temMaximoFolhas = false;
    int32_t maximoFolhas = 0, folhasPendentes = 0;
    int32_t folhasPermitidas() const {
        return int32_t(std::clamp<int64_t>(int64_t(maximoFolhas) - int64_t(folhasPendentes), 0, INT32_MAX));
    }
    bool restricao = false;        // a "RESTRICOES_CODIGOS=" line came: the cheque is refused
    QString restricoes;            // its codes, trimmed
    bool gerentePodeAutorizar = false;
    bool autorizadoGerente = false;
    int32_t ultimoCaixaImportado = 0;
    Valor valorConsultado;         // the body's "VALOR=": the amount asked for

    // Totals by each row's days: a cheque with a deposit day is received, any other is to be
    // received; a returned cheque re-presented and not returned again, or paid, is settled.
    Valor totalRecebido, totalAReceber, totalDevolvido, totalRecuperado;
    static bool Depositado(const QStringList& cheque);
    static bool Quitado(const QStringList& devolvido);
    bool aprovado() const { return !restricao; }
};

// A stored cheque consultation, as the consultation screen refills itself.
struct ConsultaChequeArmazenada {
    int64_t numero = 0;
    QString restricoes;
    QMap<QString, QString> dados;  // "EMISSOR_NOME" -> value, keys without "="
    Valor valor;                   // "VALOR=": the amount consulted
    // The amount consulted is above 0 and below the sale's: "VALCON " was added to the codes.
    bool valorInferiorVenda = false;
    bool permitido = true;
    QString dado(const QString& chave) const { return dados.value(chave); }
};

// A prepaid card account.
struct CartaoDepSaq {
    Valor saldoFinanceiro, saldoFidelidade;
    QString titular, cpfcnpj, email, telefone;
    QString senha;  // the account's password as the back office sent it; never logged nor shown
    QString restricoes;
    int32_t vinculoTipo = 0, vinculoCodigo = 0;
    int64_t indexField = 0;
    QStringList linhas;  // the whole answer, for the screen's other keys
};

class TfrmServer {
public:
    explicit TfrmServer(TCOMM& comm);

    // Every request's time limit in seconds.
    int limiteSegundos = 45;
    // The answer file may not pass this size.
    qint64 limiteResposta = 1024 * 1024;

    bool ConsulteHistoricoCheque(int32_t a, int32_t b, Valor valor, const QString& corpo, HistoricoCheque& historico);
    bool RetorneConsultaCheque(int64_t numero, Valor valorVenda, ConsultaChequeArmazenada& consulta);
    bool ConsulteCartaoDepSaq(const QString& cartao, CartaoDepSaq& cartaoLido);
    // The transaction code, 0 when the back office gave none, -1 when the request failed.
    int64_t EfetueSaqueDepSaq(int64_t conta, int32_t vendedor, Valor valor, const QString& descricao,
                              int32_t caixa, QStringList& comprovante);
    int64_t EfetueDepositoDepSaq(int64_t conta, int32_t vendedor, Valor bruto, Valor taxas, Valor liquido,
                                 int32_t diaCredito, const QString& descricao, int32_t caixa, int32_t formaPagamento,
                                 const QString& dadosPagamento, QStringList& comprovante);
    // An identifier for requests of other channels.
    static QString GereIDRequisicao();
    // The "do not interrupt" wait window of the other channels' requests (espera_servidor.h).
    static void Exiba();
    static void ExibaComPasta();
    static void Feche();

    // The request texts, as they are sent (upper-casing is the channel's); false with the reason
    // when a field breaks the field rule.
    static bool MonteRequisicao(const QStringList& campos, const QList<int>& limites, QString& texto, QString& motivo);

    // Parsing of answers (the lines of the answer file); false with the reason when the answer
    // breaks its format.
    static bool LeiaHistoricoCheque(const QStringList& linhas, HistoricoCheque& h, QString& motivo);
    static bool LeiaConsultaArmazenada(const QStringList& linhas, ConsultaChequeArmazenada& c, QString& motivo);
    static bool LeiaCartaoDepSaq(const QStringList& linhas, CartaoDepSaq& c, QString& motivo);
    static bool LeiaTransacaoDepSaq(const QStringList& linhas, int64_t& codigo, QStringList& comprovante,
                                    QString& motivo);
    // Every line KEY=VALUE (or a passage record), no control character, none too long.
    static bool FormatoRespostaValido(const QStringList& linhas, QString& motivo);

private:
    // The common part: send, check RESP, read and check the answer file (deleted on every path).
    bool envie(const char* tipo, const QString& texto, QStringList& linhas);
    static void recuseResposta(const QString& motivo);
    static void recuseRequisicao(const QString& motivo);

    TCOMM& comm_;
};
