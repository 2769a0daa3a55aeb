#include "partners/costuras_partners.h"

#include "partners/correntista/tickets_correntista.h"

TabelaCosturas CosturasParceiros() {
    return {
        {QStringLiteral("Cartão correntista: cliente dos tickets identificado na tela de vendas"),
         QStringLiteral("instaleClienteTelaVendasTickets"), [] { return ClienteTelaVendasTicketsInstalada(); }, {}},
    };
}
