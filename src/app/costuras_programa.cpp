#include "app/costuras_programa.h"

#include "cash/costuras_cash.h"
#include "cheques/costuras_cheques.h"
#include "closing/costuras_closing.h"
#include "common/arquivo_texto.h"
#include "common/area_trabalho.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "coupon/costuras_coupon.h"
#include "customers/costuras_customers.h"
#include "data/costuras_data.h"
#include "dfe/costuras_dfe.h"
#include "exchange/costuras_exchange.h"
#include "fiscal/costuras_fiscal.h"
#include "food/costuras_food.h"
#include "partners/costuras_partners.h"
#include "payment/costuras_payment.h"
#include "printers/costuras_printers.h"
#include "pumps/costuras_pumps.h"
#include "registry/costuras_registry.h"
#include "sales/costuras_sales.h"
#include "pdvserver/costuras_pdvserver.h"
#include "server/costuras_server.h"

#include <QDateTime>

TabelaCosturas TodasCosturas() {
    TabelaCosturas todas;
    for (TabelaCosturas (*area)() : {&CosturasComum, &CosturasDados, &CosturasCadastros, &CosturasImpressoras, &CosturasCupom,
                                     &CosturasCaixa, &CosturasFechamentoCaixa, &CosturasPDVServer, &CosturasServidor, &CosturasClientes, &CosturasDFe,
                                     &CosturasCheques, &CosturasFood, &CosturasParceiros, &CosturasPagamento, &CosturasVendas,
                                     &CosturasBombas, &CosturasFiscal, &CosturasExchange}) {
        TabelaCosturas t = area();
        todas.insert(todas.end(), std::make_move_iterator(t.begin()), std::make_move_iterator(t.end()));
    }
    return todas;
}

QStringList VerifiqueCosturas() {
    const TabelaCosturas tabela = TodasCosturas();
    const QStringList vazias = CosturasVazias(tabela);
    if (!frmMain().PastaLog.isEmpty()) {
        QStringList linhas;
        const QString quando = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        for (const QString& v : vazias) linhas << quando + QStringLiteral(" VAZIA: ") + v;
        for (const QString& n : CosturasNaoConstruidas(tabela))
            linhas << quando + QStringLiteral(" NAO NESTA VERSAO: ") + n;
        if (!linhas.isEmpty()) anexeLinhas(caminho(frmMain().PastaLog, QStringLiteral("COSTURAS.LOG")), linhas);
    }
    return vazias;
}
