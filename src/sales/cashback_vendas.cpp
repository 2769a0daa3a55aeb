// The sales screen's side of the cashback partner: a new partner sale for each document opened
// and the consumer identified for it.
#include "partners/cashback/ciclo_beblue.h"
#include "partners/cashback/tela_beblue.h"
#include "sales/tela_vendas.h"

void TelaVendas::limpeTextosParceiro() { BeBlue_NovaVenda(); }

void TelaVendas::identifiqueParceiroCashback() {
    DocumentoCashback& d = documentoCashback();
    if (!d.venda) return;
    QString vendedor, cliente;
    if (!IdentifiqueClienteBeBlue(VendedorIdentificado ? VendedorVenda.Indice : 0, ReturnVendedorCupom(), vendedor, cliente))
        return;
    d.cpfVendedor = vendedor;
    d.cpfCliente = cliente;
}
