#pragma once
// The kitchen tickets of table/comanda accounts: each cycle the items launched on open accounts
// and not yet sent to production are printed, one ticket per account, seller and printer route,
// and stamped as sent (-1) only once their ticket printed; a ticket that failed is tried again
// the next cycle, so each reaches the kitchen once. A product with no route goes to this
// station's own printer, its missing route logged, rather than never reaching the kitchen.
#include "common/valor.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

class ProducaoComandas;

class SpoolerProducao {
public:
    // The back office's routing lines ("þcodeþþmachine or model:addressþ"): the products of this
    // screen and the network routes.
    void CarregueProdutosProducao(const QStringList& linhas);
    bool ProdutoDaTela(Valor codigo) const;
    bool ImpressoraDoProduto(Valor codigo, QString& modelo, QString& endereco) const;

    // One ticket to the receipt printer, cut; true when printed (an empty one prints nothing).
    bool ImprimaComanda(QStringList linhas);
    // The account requisition pass.
    void MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
    // A product this station prints: one of its screen's products; in the print-server mode (no
    // printer on the command line) one with a route, whose printer the ticket adopts when none is
    // adopted yet, or the adopted printer's own.
    bool ProdutoImpressoAqui(Valor codigo);
    // The monitor's load of account orders: the items whose requisition printed and that no
    // monitor took yet, one order per batch launched together; each batch's monitor ticket
    // printed, its items marked taken (999) for every other monitor. The first load after a start
    // also takes back the items already taken and not closed, so a restart keeps the orders.
    void BusqueComandasContas(ProducaoComandas& producao);
    // The monitor's load of coupon orders: the coupons with an order-call number sold within the
    // last hour and not closed, with the items of this screen's products. A coupon that settled
    // an account is not one: its items came through the account.
    void BusqueComandasCupons(ProducaoComandas& producao);

    // The database server's clock, read once at start-up and carried on by this process's
    // monotonic counter: every "now" of the coupon windows, the waiting times and the ticket
    // headers is the server's, so the stations agree whatever their own clocks say or are set to.
    void CalculeDiferencaRelogio();
    // The server's clock read as `servidor` now (the computer's own when it cannot be read).
    void DefinaRelogioServidor(Valor servidor);
    Valor ReturnSegundosServidor() const;
    Valor DiferencaRelogio;  // the server's clock minus this process's monotonic counter

    // The coupons with an order-call number sold since the requisition mark: each one's items
    // this station prints, one ticket per printer. The mark moves past a coupon only once its
    // tickets printed, so a ticket that failed is tried again the next cycle.
    void ImprimaRequisicoesCupons();
    // The same for the coupons cancelled since the cancellation mark.
    void ImprimaCancelamentosCupons();
    // The cancelled items of the accounts whose cancellation ticket is still owed, one ticket per
    // printer, account and batch; stamped only once printed.
    void ImprimaCancelamentosContas();

    // The monitor's status line: a message upper-cased (red when it is an error, else yellow), or,
    // with none, the machine, the three marks and the server's date and time.
    enum class CorStatus { Prata, Amarelo, Vermelho };
    QString TextoStatus(CorStatus& cor) const;

    QStringList ProdutosDaTela, RotasImpressao;
    QString StatusLinha, UltimoEnderecoImpressao;
    bool Imprimiu = false;  // the last pass printed a ticket
    // The progress marks of this machine: last coupon whose requisition, and whose cancellation,
    // went out; 0 until first read.
    int32_t UltimaRequisicao = 0, UltimoCancelamento = 0;
    // The last coupon the monitor saw; 0 until first read.
    int32_t UltimoCupomMonitor = 0;

private:
    bool relogioServidorLido_ = false;
    // After a failed ticket outside the print server: logged and the operator asked; true to
    // print it again.
    bool repitaImpressao(const QString& numero, int64_t chave, const QStringList& linhas, bool dialogoProprio);
    QString arquivoErros() const;
    // The printers whose ticket of the coupon at the mark already printed.
    QSet<QString> impressos_, cancelamentosImpressos_;
    // The orders this screen had on it before a restart were loaded again.
    bool reconstruido_ = false;
    void avisoFalhaServidorImpressao(const QString& identificacao) const;
};

// In the print-server mode (no printer on the command line) each ticket adopts its route's printer.
bool AdotaImpressorasDasRotas();
// The coupon's progress marks as this machine keeps them; -1 when they cannot be read.
int32_t LeiaUltimaRequisicao();
int32_t LeiaUltimoCancelamento();
bool GraveUltimoCancelamento(int32_t indexField);
int32_t LeiaUltimoCupomMonitor();
bool GraveUltimoCupomMonitor(int32_t indexField);
// The coupon closed a table/comanda account: its items were produced from the account.
bool CupomDeContaFood(int32_t indexField);

// The kitchen notes of an account item ("ý"-wrapped characteristics), "(A, B)"; empty for none.
QString CaracteristicasFood(const QString& valor);
