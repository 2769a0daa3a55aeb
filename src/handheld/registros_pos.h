#pragma once
// What a payment taken on a handheld terminal leaves behind: the transaction row and the seller's
// last fueling in the server database, the payment row and the paid state of the fueling in the
// automation database; the card answer's payment form; the terminals' sales periods.
//
// The rows of one payment go in one transaction per database, both made before either is
// committed, the automation's first: a failure leaves nothing half-written, and a card answer is
// recorded once (its session variables are removed with the server rows, and a terminal answer
// whose NSU is already recorded, or pending, is refused). A fueling's payment also leaves, in the
// automation's transaction, a pending row with what the server records; it goes once the server's
// commit succeeded, and the server's cycle completes any left by a failed server commit.
#include "common/valor.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

class Conexao;
class Transacao;

// The card application's answer fields the bridge leaves in the session.
const QStringList& CamposRespostaSitef();

// The brand code of the card network for a brand name; "DEB" and "CRE" only, others unchanged.
QString NormalizeBandeira(const QString& bandeira, const QString& tipoCartao);

struct FormaCartaoPOS {
    QString descricao;
    int32_t index = 0;
    int32_t codigoPemu = 0;
};
// The payment form of FORMASPG.DAT for a card kind ("CRE" credit, else debit), network and brand:
// operation, network and brand first, then network and brand, then the brand alone.
bool LocalizeFormaPagamentoCartao(const QString& tipoCartao, const QString& rede, const QString& bandeira,
                                  FormaCartaoPOS& forma);

// The open sales period of a terminal's serial number; when none and `abra` with a seller above 0,
// one is opened for him. 0 without a serial number or when nothing is open or could be opened.
int32_t RVAtual(Conexao* servidor, const QString& numeroSerie, int32_t vendedor, bool abra);

struct PagamentoPOS {
    enum Tipo { Abastecimento = 0, Cupom = 1, Avulso = 2, Preset = 3 };
    QString terminal, numeroSerie;
    int32_t rv = 0;
    Valor dataHora;  // program seconds
    int tipo = Abastecimento;
    int32_t codTransacao = 0;
    int32_t vendedor = 0;
    int32_t formaPgto = 0;
    Valor valor;         // paid value
    Valor valorLinha;    // the fueling's payment row: the cash received, else the paid value
    Valor valorDevido;   // what the fueling asked (ABASTECIMENTO_VALOR_PAGO)
    QHash<QString, QString> sitef;
    bool respostaCartao = false;    // a card application's answer: its NSU recorded only once
    bool cruzaNsuAutorizacao = false;
    // The fueling's update.
    QString consumidor, placa, requisicao, tabelaPreco;
    int32_t km = 0;
    // A preset's nozzle: its number and its code in the automation.
    int32_t presetBicoLMC = 0;
    QString presetBicoHexa;
};

struct ResultadoRegistroPOS {
    enum Falha { Nenhuma, RespostaJaRegistrada, Status, Transacao, UltimoVendedor, LinhaPagamento, Atualizacao };
    Falha falha = Nenhuma;
    QString erro;    // the database's text of the failure
    Valor totalPago;
    Valor saldo;
    QString status;  // the fueling's new STATUS
    int32_t preset = 0;  // the key of the preset recorded
    // Paid, but the server's commit failed: its rows wait in the automation's pending table (erro
    // tells why) for CompletePagamentosPendentesPOS.
    bool pendente = false;
};

// The fueling's STATUS as its 14 digits with the paid mark ("9") in front; false when unreadable.
bool LeiaStatusAbastecimento(Conexao* automacao, int32_t abastecimento, QString& status);

// Writes every row of a successful payment (fuelings; loose amounts only their transaction row;
// presets their transaction row, the preset and its payment row).
ResultadoRegistroPOS RegistrePagamentoPOS(Conexao* servidor, Conexao* automacao, const PagamentoPOS& pagamento);

// The server's cycle: writes the server rows of every fueling payment whose server commit failed
// and removes its pending row; a payment whose rows are there already is only removed. The number
// completed, -1 when the pending table could not be read (`erro` has the last failure).
int CompletePagamentosPendentesPOS(Conexao* servidor, Conexao* automacao, QString* erro = nullptr);

// The server's rows of a payment in the caller's transaction: the answer already recorded is
// refused, the transaction row inserted (its key in `chave`) and the card answer removed from the
// terminal's session, so that it pays once.
ResultadoRegistroPOS::Falha RegistreLinhasServidorPOS(Conexao* servidor, Transacao& t, const PagamentoPOS& pagamento,
                                                      QString& erro, int32_t* chave = nullptr);
