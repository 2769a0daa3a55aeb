// The accounts' dialogs read whole on the smallest screen and on the usual one: every control
// inside the window, no label or button cut.
#include "food/caracteristicas_producao.h"
#include "food/definicoes_conta.h"
#include "food/frmfood_repique.h"
#include "food/frmpv_definicoescontaclienteselecionada.h"
#include "food/frmprodutos_caracteristicasproducao_droplist.h"
#include "food/frmrelatorio_food_comandascanceladas.h"
#include "food/relatorio_comandas_canceladas.h"
#include "food/repique.h"
#include "support/janelas.h"

#include <gtest/gtest.h>

#include <QDialog>

namespace {

void confira(QDialog& d) {
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        SCOPED_TRACE(tamanho.width());
        EXPECT_LE(d.minimumSizeHint().width(), tamanho.width());
        EXPECT_LE(d.minimumSizeHint().height(), tamanho.height());
        DimensioneJanela(&d, tamanho);
        EXPECT_EQ(ControlesForaDaJanela(&d).join("; "), QString());
        EXPECT_EQ(RotulosCortados(&d).join("; "), QString());
        EXPECT_EQ(BotoesCortados(&d).join("; "), QString());
    }
}

TEST(JanelasContas, CabemNasTelasPequenaEUsual) {
    {
        Repique r(1);
        TfrmFOOD_Repique d(r);
        SCOPED_TRACE("repique");
        confira(d);
    }
    {
        DefinicoesConta c(1, "0012");
        c.MonteConferenciaConta({{"AGUA MINERAL SEM GAS 500ML", Valor::deInteiro(789), Valor::deInteiro(2), Valor::deInteiro(5), false}});
        TfrmPV_DefinicoesContaClienteSelecionada d(c);
        SCOPED_TRACE("definicoes");
        confira(d);
    }
    {
        CaracteristicasProducao c({""}, {"MANUAL", "SEM CEBOLA", "BEM PASSADO"});
        TfrmProdutos_CaracteristicasProducao_DropList d(c);
        SCOPED_TRACE("caracteristicas");
        confira(d);
    }
    {
        RelatorioComandasCanceladas r;
        r.turnos() = {{true, "CAIXA 1", 1}};
        r.funcionarios() = {{true, "BRUNO", 20}};
        TfrmRelatorio_FOOD_ComandasCanceladas d(r);
        SCOPED_TRACE("canceladas");
        confira(d);
    }
}

}  // namespace
