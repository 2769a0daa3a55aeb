#pragma once
// The dedicated TEF: the till's own dialogue with the SiTef client library (clisitef.h), for card
// sales, cheque consultations and the administrative functions, and what follows a transaction:
// its receipt on the fiscal printer and its confirmation or cancellation at the library.
//
// Every dialogue writes a control file "<base>.TMP" in PastaSiTefTemp() with the transaction's
// parameters and every field the library gave; it becomes "<base>.TEF" when there is a receipt to
// print or a transaction to confirm, and the receipt, confirmation or cancellation are done later
// from that file, so a crash between the approval and the confirmation never leaves a transaction
// unaccounted for. Handled files move to PastaSiTef() and are archived at the program's close.
// Main thread only; the dialogue handles the program's events before every library call.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Results of a sale or a cheque consultation. The NSU is never a result: it stays in the control
// file (field 133), whatever its value.
namespace ResultadoTEFDedicada {
inline constexpr int Nada = 0;            // nothing done, or the dialogue failed
inline constexpr int Aprovada = 1;        // approved with its receipt, NSU or not
inline constexpr int SemComprovante = 2;  // ended well without a receipt
inline constexpr int ErroGerador = -1;
inline constexpr int ValorInvalido = -2;
inline constexpr int ErroConfiguracao = -3;
inline constexpr int FuncaoRecusada = -4;
inline constexpr int ErroPinpad = -5;
inline constexpr int TerminalReservado = -20;
}  // namespace ResultadoTEFDedicada

// What the dedicated TEF asks of the areas above it; each has a default that works alone.
struct ServicosTEFDedicada {
    // The next value of the server generator SITEF_TRANSSEQ_G1; 0 or less on failure.
    std::function<int32_t()> proximaSequencia;
    // The open document's items for the fuel-card products, one line per item (fields wrapped
    // in "þ": description, kind and product code, quantity, unit price, total); empty: none.
    std::function<QStringList()> produtosDocumento;
    // The fuel products sold, formatted with that many decimals (fuel-card field 1115).
    std::function<QString(int decimais)> combustiveisVendidos;
    // Locks (false) and unlocks (true) the screens while an administrative function runs.
    std::function<void(bool habilitar)> habiliteTelas;
    // A printed transaction's card data for the open sale's payment line of that payment form:
    // field 134 for the sales screen, the composed text for the payment screen.
    std::function<void(int32_t formaPagamento, const QString& campo134, const QString& dadosCartao)> entregueDadosCartao;
    // Shows a text file (the fuel-card product list); by default in the text window.
    std::function<void(const QString& arquivo)> mostreArquivo;
    // Was the sale of this document completed (its coupon stored or closed on the printer)? 1 yes,
    // 0 no, -1 unknown. By default the fiscal printer is asked.
    std::function<int(int32_t documento)> vendaConcluida;
};
ServicosTEFDedicada& servicosTEFDedicada();
// The services as they are when nobody installed others.
ServicosTEFDedicada ServicosTEFDedicadaPadrao();

// The pauses of the dialogue and of the receipts (1 s after a dialogue, 3 s notices ...): by
// default they wait while the events run; tests install one that only moves their clock.
void instalePausaTEF(std::function<void(int milissegundos)> pausa);
void PausaTEF(int milissegundos);

class TfrmTEFDedicada_Main {
public:
    // A card sale of valor on the payment form of that record index. documento 0 or less takes
    // the next sequence number. controle receives the control file (full path of "<base>.TEF")
    // and dadosCartao the card data text. Aprovada or SemComprovante when the dialogue ended
    // well; 0 when nothing was done or the dialogue failed; a negative ResultadoTEFDedicada code
    // otherwise.
    static int RealizeVenda(int32_t documento, int32_t formaPagamento, QString& controle, QString& dadosCartao,
                            Valor valor);
    static int RealizeConsultaCheque(QString& comprovante, QString& controle, Valor valor);
    static int ExecuteFuncaoAdministrativa();

    static int SITEF_ConfiguraIntSiTefInterativo(const QString& endereco, const QString& loja, int reservado,
                                                 const QString& terminal);
    static int MensagemErroConfiguracao(int resultado);
    static int MensagemErroFuncao(int resultado);
    static int LeiaConfiguracaoSITEF();
    static bool ValideNumeroTerminal(QString& terminal);

    // Receipts and the library's final word.
    // 1 the named file does not exist; -1 no control file at all; 0 at least one transaction
    // printed and confirmed; 9 none.
    static int PrintComprovanteSITEF(const QString& arquivo, int32_t documento, bool cancelarSeNaoImpresso);
    static bool ImprimaComprovanteSITEF(const QStringList& comprovante, const QStringList& controle);
    // 1 the named file does not exist; -1 no control file at all; 9 otherwise.
    static int EnvieNaoConfirmacaoComprovanteTEF(const QString& arquivo, int32_t documento, bool confirmarPendentes);
    // Cancels at the library every pending transaction of this document (every one of this
    // terminal with 0), receipt or not: the sale they were for did not happen.
    static int DesfacaTransacoesVenda(int32_t documento);
    // Cancels at the library the transaction of that pending control file (a name in
    // PastaSiTefTemp()) alone.
    static int DesfacaTransacao(const QString& arquivo);
    static void ArquiveArquivosSITEF();
};

// The NSUs (field 133) of the transactions this till confirmed, noted before each confirmation.
QString ArquivoConfirmadasTEFDedicada();
// The NSU is one this till confirmed, or that of another pending control file than controle (a
// name in PastaSiTefTemp()).
bool NSUTomadoTEFDedicada(const QString& nsu, const QString& controle);

// Resolves what an interrupted run left pending in PastaSiTefTemp(): a sale whose coupon was
// completed is confirmed (the operator is told to reprint its receipt), every other transaction
// is cancelled.
void TEFDedicada_NaoConfirmePendentes();
