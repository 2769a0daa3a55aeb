// The maintenance window: the technician's name, MANUTENCAO.LOG written before the repair, the
// repairs the owners install and the window that cannot be left during one.
#include "data/records/frmmanutencao_main.h"

#include "common/codec.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ManutencaoTest : public ::testing::Test {
protected:
    ManutencaoTest() : relogio_(QDateTime(QDate(2025, 3, 9), QTime(8, 7, 6))) {
        instaleRelogio(&relogio_);
        frmMain().UsuarioIdentificado = QStringLiteral("João");
    }
    ~ManutencaoTest() override {
        instaleRelogio(nullptr);
    }
    QStringList log() const {
        return Codec::deWin1252(estacao_.leia("LOG/PDV/MANUTENCAO.LOG")).split("\r\n", Qt::SkipEmptyParts);
    }
    // The operator picks an option, types a name and presses F4, then Esc.
    void processe(int indice, const QString& nome) {
        operador_.conduza(TfrmManutencao_Main::NomeForma, [=](QDialog& q) {
            auto& d = static_cast<TfrmManutencao_Main&>(q);
            d.opcao()->setCurrentIndex(indice);
            QTest::keyClicks(d.nome(), nome);
            QTest::keyClick(d.opcao(), Qt::Key_F4);
            QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        });
    }
    QStringList textos() const {
        QStringList t;
        for (const PedidoOperador& p : operador_.pedidos()) t << p.texto;
        return t;
    }

    EstacaoTemporaria estacao_;
    RelogioFixo relogio_;
    OperadorRoteirizado operador_;
    // The repairs the window's caller hands in.
    ReparosManutencao reparos_;
};

}  // namespace

TEST_F(ManutencaoTest, OptionsInCapitalsWithTheirExplanation) {
    const QStringList lista = Manutencao::ListaOpcoes();
    ASSERT_EQ(lista.size(), 7);
    EXPECT_EQ(lista[3].mid(200, 3), "010");
    EXPECT_TRUE(lista[3].startsWith(QStringLiteral("010. Recriar arquivo de controle de caixas abertos")));
    operador_.conduza(TfrmManutencao_Main::NomeForma, [](QDialog& q) {
        auto& d = static_cast<TfrmManutencao_Main&>(q);
        EXPECT_EQ(d.atencao()->text(), QStringLiteral("ATENÇÃO, JOÃO."));
        EXPECT_TRUE(d.opcao()->itemText(1).startsWith(QStringLiteral("002. RECRIAÇÃO DO ÍNDICE")));
        EXPECT_TRUE(d.hint()->text().startsWith(QStringLiteral("ESTE PROCESSO SÓ DEVE SER EXECUTADO")));
        d.opcao()->setCurrentIndex(6);
        EXPECT_EQ(d.hint()->text(),
                  QStringLiteral("RECRIAR ARQUIVOS DE CONTROLE DO LANÇAMENTO DE REDUÇÕES Z NO ARQUIVO MAGNÉTICO."));
        QTest::keyClick(d.opcao(), Qt::Key_Return);
        EXPECT_TRUE(d.nome()->hasFocus() || d.logica().foco() == 1);
        QTest::keyClick(&d, Qt::Key_F4, Qt::AltModifier);
        EXPECT_EQ(d.logica().fechado(), false);
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    TfrmManutencao_Main::ListarOpcoes(reparos_);
}

TEST_F(ManutencaoTest, ShortNameRunsNothingAndLogsNothing) {
    bool rodou = false;
    reparos_.insert(21, [&] { rodou = true; });
    processe(5, "  AB ");
    operador_.responda(mrOk);
    TfrmManutencao_Main::ListarOpcoes(reparos_);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Entre com o nome do técnico PEMU responsável pelas instruções!")});
    EXPECT_FALSE(rodou);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(ManutencaoTest, OpenShiftListHasNothingToRebuildButIsLogged) {
    processe(3, "Carlos");
    operador_.responda(mrOk);
    TfrmManutencao_Main::ListarOpcoes(reparos_);
    EXPECT_EQ(textos(), QStringList{"Processo finalizado!"});
    const QStringList l = log();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], QStringLiteral("09/03/2025 - 08:07:06  (USUÁRIO: João)  (RESPONSÁVEL PEMU: Carlos)"));
    EXPECT_EQ(l[1], "    " + Manutencao::ListaOpcoes()[3].toUpper());
}

TEST_F(ManutencaoTest, TheLogIsWrittenBeforeTheRepairAndEscapeWaitsForIt) {
    QStringList logNoReparo;
    TfrmManutencao_Main* dialogo = nullptr;
    reparos_.insert(21, [&] {
        // The operator presses Esc while the repair runs: nothing happens.
        TfrmManutencao_Main& d = *dialogo;
        logNoReparo = log();
        EXPECT_FALSE(d.btnOk()->isEnabled());
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.logica().fechado());
    });
    operador_.conduza(TfrmManutencao_Main::NomeForma, [&](QDialog& q) {
        auto& d = static_cast<TfrmManutencao_Main&>(q);
        dialogo = &d;
        d.opcao()->setCurrentIndex(5);
        QTest::keyClicks(d.nome(), "Carlos");
        QTest::keyClick(&d, Qt::Key_F4);
        EXPECT_TRUE(d.btnOk()->isEnabled());
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    operador_.responda(mrOk);
    frmMain().UsuarioIdentificado = QStringLiteral("João");
    TfrmManutencao_Main::ListarOpcoes(reparos_);
    EXPECT_EQ(logNoReparo.size(), 2);
}

TEST_F(ManutencaoTest, ZReductionIndexRunsInsideTheProcessingWindow) {
    struct Janela final : JanelaProcessamento {
        QStringList eventos;
        void abra(const QString& t, bool) override { eventos << t; }
        void feche() override { eventos << "feche"; }
        void progresso(int) override {}
        void progressoGeral(int) override {}
    } janela;
    frmMain().instaleJanelaProcessamento(&janela);
    reparos_.insert(22, [&] { janela.eventos << "reparo"; });
    processe(6, "Carlos");
    operador_.responda(mrOk);
    TfrmManutencao_Main::ListarOpcoes(reparos_);
    frmMain().instaleJanelaProcessamento(nullptr);
    EXPECT_EQ(janela.eventos, QStringList({"Processando, aguarde...", "reparo", "feche"}));
}

// An option whose repair this station lacks is told as such: never "finished", never logged as run.
TEST_F(ManutencaoTest, RepairNotInstalledIsToldAndNeitherFinishedNorLogged) {
    processe(0, "Carlos");
    operador_.responda(mrOk);
    TfrmManutencao_Main::ListarOpcoes(reparos_);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("ATENÇÃO\r\rEsta rotina de manutenção não está disponível nesta estação.")});
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(ManutencaoTest, TheUserIsTheOneOfTheOpening) {
    // A message shown meanwhile leaves another text in the dialog answer; the log keeps the user.
    reparos_.insert(20, [] { frmMain().UsuarioIdentificado = QStringLiteral("F"); });
    processe(4, "Carlos");
    operador_.responda(mrOk);
    TfrmManutencao_Main::ListarOpcoes(reparos_);
    EXPECT_TRUE(log().value(0).contains(QStringLiteral("(USUÁRIO: João)")));
}
