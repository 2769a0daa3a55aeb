#pragma once
// The distributor's current-account card transactions of this till (NSU_TRANS_CORRENTISTA and
// their items in the server database) and their life: started before the ERP is asked, given the
// ERP's authorisation, tied to the fiscal document when the coupon closes, then settled: a tied
// row confirmed at the ERP, an untied one cancelled there; the ERP's yes deletes the row. Each
// terminal works on its own rows only. Every value reaches the database bound, never spliced.
#include "common/valor.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The distributor's switch and what the card screens take from the station's settings; the
// program fills it at start.
struct ConfigCorrentista {
    bool ModuloVarnelAtivo = false;
    QString CodigoLoja, NumeroTerminal;  // the dedicated TEF's store code and terminal
    QString CNPJEmpresa;                 // the station's CNPJ (digits or formatted)
    int32_t IdPemuGas = 0;               // the back office's installation number
    int32_t NumeroPDV = 0;               // 0: the main state's terminal number
};
ConfigCorrentista& configCorrentista();
// CONFIG.INI "Varnel - Configuracoes" "Ativo" (S switches the distributor's card on); the
// installation number from PEMUGAS.ID of the data folder.
void CarregueConfigCorrentista(const QStringList& configIni);

enum : int { TipoCorrentistaCartao = 1, TipoCorrentistaRequisicao = 2, TipoCorrentistaTicket = 3 };

// The NSU: station CNPJ (14 digits), installation (4), terminal (4), DDMMYYYY, HHMMSS and 9
// characters of the tick count followed by its digits reversed, joined by ".". Empty, with the
// reason, when the installation or terminal number has more digits than its field: cutting them
// would give two tills one NSU.
QString MonteNSUCorrentista(const QString& cnpj, int32_t instalacao, int32_t terminal, const QDateTime& agora,
                            int64_t ticks, QString* erro = nullptr);

// 0 when the row was written; 1 when pending rows were found and not all settled; 9 otherwise.
int InicieTransacaoCorrentista(bool finalizarAntes, QString& nsu, int tipo, Valor valor);
bool AtualizeAutorizacaoTransacao(const QString& nsu, const QString& autorizacao);
bool ExcluaTransacaoCorrentista(const QString& nsu);
// This terminal's rows take the document; true when some row changed.
bool VinculeDocumentoTransacao(int32_t modelo, const QString& serie, const QString& chave, int32_t numero);

// One item of the coupon a transaction paid, as the items table keeps it.
struct ItemTransacaoCorrentista {
    int32_t bicoCodigoPemu = 0;  // the nozzle's back-office code, 0 without one
    int32_t abastecimento = 0, tipo = 0, produtoCodigoPemu = 0, sequencia = 0, vendedorCodigoPemu = 0;
    Valor quantidade, precoUnitario, total;
};
// The authorisation the transaction row of a payment data text carries: field 1 of a card
// payment ("|CARTAOVARNEL||auth||..."); for tickets ("|TICKETVARNEL||t1||t2|") the digits of the
// last ticket, the one registered last. Empty when there is none.
QString AutorizacaoDadosPagamento(const QString& dadosPagamento);
// The items of the transaction whose authorisation the payment data text carries, in one server
// transaction; false and nothing written when it carries none, an insert fails or the commit fails.
bool GraveItensTransacao(const QString& dadosPagamento, const QList<ItemTransacaoCorrentista>& itens);
// An item's line for the ERP's confirmation: the eleven columns bar-wrapped.
QString LinhaItemTransacaoCorrentista(const QString& nsu, const ItemTransacaoCorrentista& item, int32_t bicoLMC,
                                      int32_t operador, Valor cpfOperador);

bool CanceleTransacaoCorrentista(const QString& nsu, int tipo);
bool ConfirmeTransacaoCorrentista(const QString& nsu, const QString& autorizacao, const QStringList& itens, Valor valor,
                                  const QString& chave, int32_t numero, const QString& serie, int32_t modelo, int tipo);
// Settles this terminal's rows in NSU order; stops at the first that fails (false). True at once
// with the switch off or without the library.
bool FinalizeTransacoesVarnelPendentes(bool mostrarMensagens);

// A row of the table, as the settlement lists it.
struct TransacaoCorrentista {
    QString nsu, autorizacao, serie, chave;
    int tipo = 0;
    Valor valor;
    int32_t modelo = 0, numero = 0;
    QStringList itens;
};
// This terminal's rows in NSU order; false when the query fails.
bool ListeTransacoesPendentes(QList<TransacaoCorrentista>& transacoes);
