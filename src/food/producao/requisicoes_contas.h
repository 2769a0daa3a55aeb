#pragma once
// The kitchen tickets of table/comanda accounts: each cycle the items launched on open accounts
// and not yet sent to production are printed, one ticket per account, seller and printer route,
// and stamped as sent (-1) only once their ticket printed; a ticket that failed is tried again
// the next cycle, so each reaches the kitchen once. A product with no route goes to this
// station's own printer, its missing route logged, rather than never reaching the kitchen.
#include "common/valor.h"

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
    // printed, its items marked taken (999) for every other monitor.
    void BusqueComandasContas(ProducaoComandas& producao);

    QStringList ProdutosDaTela, RotasImpressao;
    QString StatusLinha, UltimoEnderecoImpressao;
    bool Imprimiu = false;  // the last pass printed a ticket

private:
    QString arquivoErros() const;
    void avisoFalhaServidorImpressao(const QString& identificacao) const;
};

// The kitchen notes of an account item ("ý"-wrapped characteristics), "(A, B)"; empty for none.
QString CaracteristicasFood(const QString& valor);
