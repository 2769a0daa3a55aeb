// On a touch-screen till (a pre-sale terminal, or the on-screen keyboard in use) the accounts'
// dialogs that take text dock the keyboard inside them, under their content: grown by its height,
// at least its width, the content centred; the maximized query window makes the room inside the
// screen. On other tills they stay as they are.
#include "common/dialogs/frmteclado.h"
#include "common/estado.h"
#include "food/caracteristicas_producao.h"
#include "food/consulta_comanda.h"
#include "food/definicoes_conta.h"
#include "food/frmfood_repique.h"
#include "food/frmpv_definicoescontaclienteselecionada.h"
#include "food/frmficha_consulta.h"
#include "food/frmprodutos_caracteristicasproducao_droplist.h"
#include "food/frmfood_transferenciamesa.h"
#include "food/frmrelatorio_food_comandascanceladas.h"
#include "food/relatorio_comandas_canceladas.h"
#include "food/repique.h"
#include "food/transferencia_mesa.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QTableWidget>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

struct Modo {
    const char* nome;
    bool modoPV, tecladoVirtual, toque;
};

constexpr Modo Modos[] = {
    {"teclado fisico", false, false, false},
    {"pre-venda", true, false, true},
    {"teclado na tela", false, true, true},
};

class TecladoJanelas : public ::testing::Test {
protected:
    void TearDown() override {
        frmMain().ModoPV = false;
        frmMain().TecladoVirtualAtivo = false;
    }
};

void confira(QDialog& d, bool toque) {
    const bool maximizada = d.windowState() & Qt::WindowMaximized;
    if (!maximizada) d.resize(d.sizeHint());
    const QSize antes = d.size();
    d.show();
    const TfrmTeclado* t = TfrmTeclado::instancia();
    if (!toque) {
        EXPECT_TRUE(!t || t->parentWidget() != &d);
        if (!maximizada) EXPECT_EQ(d.size(), antes);
        return;
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parentWidget(), &d);
    EXPECT_TRUE(t->isVisible());
    const int largura = TfrmTeclado::LarguraTeclado(), altura = TfrmTeclado::AlturaTeclado();
    if (maximizada) EXPECT_TRUE(d.isMaximized());
    else EXPECT_EQ(d.size(), QSize(std::max(antes.width(), largura), antes.height() + altura));
    EXPECT_EQ(t->geometry(), QRect(std::max(0, (d.width() - largura) / 2), d.height() - altura, largura, altura));
    // The content above the keyboard, centred across the window.
    d.layout()->activate();
    const QRect conteudo = d.layout()->contentsRect();
    EXPECT_LE(conteudo.bottom(), t->y());
    EXPECT_LE(std::abs(conteudo.center().x() - d.rect().center().x()), 1);
    for (const QLineEdit* e : d.findChildren<QLineEdit*>())
        if (e->isVisible()) EXPECT_LE(e->mapTo(&d, QPoint(0, e->height())).y(), t->y()) << e->objectName().toStdString();
    // Shown again: already docked, nothing grows.
    const QSize docada = d.size();
    EXPECT_FALSE(PosicioneTeclado(&d));
    EXPECT_EQ(d.size(), docada);
}

// On a touch screen the characteristics list is taller before the keyboard takes its room.
TEST_F(TecladoJanelas, ACaracteristicasFicaMaisAltaNaTelaDeToque) {
    for (const Modo& m : Modos) {
        frmMain().ModoPV = m.modoPV;
        frmMain().TecladoVirtualAtivo = m.tecladoVirtual;
        CaracteristicasProducao c({""}, {"MANUAL", "SEM CEBOLA"});
        TfrmProdutos_CaracteristicasProducao_DropList d(c);
        auto* grade = d.findChild<QTableWidget*>();
        ASSERT_NE(grade, nullptr);
        EXPECT_EQ(grade->minimumHeight(), m.toque ? 395 : 200) << m.nome;
        EXPECT_EQ(d.minimumHeight() >= 525, m.toque) << m.nome;
    }
}

TEST_F(TecladoJanelas, AsJanelasDeTextoDocamOTecladoNaTelaDeToque) {
    const std::function<std::unique_ptr<QDialog>()> janelas[] = {
        [] {
            static TransferenciaMesa t(12, false);
            return std::make_unique<TfrmFOOD_TransferenciaMesa>(t);
        },
        [] {
            static RelatorioComandasCanceladas r;
            r.turnos() = {{true, "CAIXA 1", 1}};
            return std::make_unique<TfrmRelatorio_FOOD_ComandasCanceladas>(r);
        },
        [] {
            static ConsultaComanda c(false);
            return std::make_unique<TfrmFicha_Consulta>(c);
        },
        [] {
            static CaracteristicasProducao c({""}, {"MANUAL", "SEM CEBOLA", "BEM PASSADO"});
            return std::make_unique<TfrmProdutos_CaracteristicasProducao_DropList>(c);
        },
        [] {
            static Repique r(1);
            return std::make_unique<TfrmFOOD_Repique>(r);
        },
        [] {
            static DefinicoesConta c(70, QStringLiteral("12"));
            return std::make_unique<TfrmPV_DefinicoesContaClienteSelecionada>(c);
        },
    };
    for (const Modo& m : Modos) {
        frmMain().ModoPV = m.modoPV;
        frmMain().TecladoVirtualAtivo = m.tecladoVirtual;
        EXPECT_EQ(frmMain().TelaToque(), m.toque) << m.nome;
        for (const auto& crie : janelas) {
            std::unique_ptr<QDialog> d = crie();
            SCOPED_TRACE(std::string(m.nome) + " " + d->objectName().toStdString());
            confira(*d, m.toque);
            d.reset();
            EXPECT_EQ(TfrmTeclado::instancia(), nullptr) << "closed with its window";
        }
    }
}

}  // namespace
