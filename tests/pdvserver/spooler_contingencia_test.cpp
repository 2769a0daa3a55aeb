// The manual contingency switch: the activation panel's checks in their order, the access option
// the employee needs, what the alive row carries afterwards, and the return to on-line.
#include "dfe/spooler_base.h"

#include "common/acesso_funcionarios.h"
#include "common/calendario.h"
#include "pdvserver/contingencia/contingencia_spooler.h"
#include "pdvserver/contingencia/frmcontingencia_manual.h"
#include "pdvserver/spooler_dfe.h"
#include "support/janelas.h"

#include <QLineEdit>
#include <QPushButton>
#include "dfe/spooler/spooler_servidor.h"

namespace {

// Employee 7 (code 7) may switch; employee 8 has the option refused; employee 9 has no profile.
class FuncionariosDeTeste final : public CadastroFuncionarios {
public:
    bool porIndice(int32_t indice, DadosFuncionario& f) override {
        if (indice < 7 || indice > 9) return false;
        f = DadosFuncionario{};
        f.Index = indice;
        f.Codigo = indice;
        f.CodigoPemu = 100 + indice;
        f.Nome = QStringLiteral("GERENTE %1").arg(indice);
        return true;
    }
    int32_t indicePorCodigo(int32_t codigo) override { return codigo >= 7 && codigo <= 9 ? codigo : 0; }
    BuscaFuncionario porNome(const QString&, DadosFuncionario&) override { return BuscaFuncionario::NaoEncontrado; }
    bool confiraSenha(int32_t, const QString& digitada) override {
        senhasConferidas << digitada;
        return digitada == QStringLiteral("4321");
    }
    bool flagsAcesso(int32_t indice, QString& flags) override {
        if (indice == 9) return false;
        flags = QString(QuantidadeOpcoesAcesso, QChar('0'));
        if (indice == 8) flags[OpcaoAcessoContingenciaManual - 1] = QChar('1');
        return true;
    }
    QString descricaoOpcao(int opcao) override { return QStringLiteral("OPÇÃO %1").arg(opcao); }
    QStringList senhasConferidas;
};

class SpoolerContingenciaTest : public SpoolerBase {
protected:
    void SetUp() override {
        SpoolerBase::SetUp();
        instaleCadastroFuncionarios(&funcionarios);
        estadoServidor().ConexaoInternetOK = true;
        estadoServidor().SerieNFCe = 1;
        supervisao.Crie();
        ASSERT_TRUE(supervisao.AtualizeSpoolerAlive());
        ASSERT_EQ(valor("select TP_EMIS from DFE_SPOOLERS_ALIVE"), "1");
    }
    void TearDown() override {
        instaleCadastroFuncionarios(nullptr);
        SpoolerBase::TearDown();
    }
    void abra() {
        operador.conduza(QStringLiteral("TfrmMyTimerDialog"), [](QDialog&) { return int(mrOk); });
        ASSERT_TRUE(painel.btnEntradaManualContingenciaClick());
    }
    void preencha(const QString& justificativa, int codigo, const QString& senha) {
        painel.Justificativa = justificativa;
        painel.CodUsuario = QString::number(codigo);
        painel.pnContingencia_CodUsuarioChange();
        painel.pnContingencia_CodUsuarioExit();
        painel.Senha = senha;
    }

    FuncionariosDeTeste funcionarios;
    SupervisaoSpooler supervisao;
    PainelContingenciaManual painel{supervisao};
};

const QString Justificativa15 = QStringLiteral("  QUEDA DA REDE!!  ");  // 15 characters once trimmed

TEST_F(SpoolerContingenciaTest, AnAuthorisedEmployeeEntersContingency) {
    abra();
    EXPECT_TRUE(estadoServidor().PainelModalAberto) << "the timers stand still";
    preencha(Justificativa15, 7, "4321");
    EXPECT_EQ(painel.CodUsuario, "007");
    EXPECT_EQ(painel.NomeUsuario, "GERENTE 7");
    ASSERT_TRUE(painel.pnContingencia_AtivarClick());
    EXPECT_EQ(valor("select TP_EMIS || ' ' || CONTINGENCIA_JUSTIFICATIVA from DFE_SPOOLERS_ALIVE"), "9 QUEDA DA REDE!!");
    EXPECT_FALSE(painel.PainelVisivel);
    EXPECT_FALSE(estadoServidor().PainelModalAberto);
    EXPECT_TRUE(supervisao.ContingenciaManual);
    EXPECT_EQ(painel.LegendaBotao, "Desativar modo de CONTINGÊNCIA");
    EXPECT_TRUE(painel.Senha.isEmpty()) << "the typed password is not kept";

    // An hour later, with the internet up, the row update returns to on-line by itself.
    relogio.avance(59 * 60 * 1000);
    supervisao.AtualizeSpoolerAlive();
    EXPECT_EQ(valor("select TP_EMIS from DFE_SPOOLERS_ALIVE"), "9");
    relogio.avance(60 * 1000);
    supervisao.AtualizeSpoolerAlive();
    EXPECT_EQ(valor("select TP_EMIS from DFE_SPOOLERS_ALIVE"), "1");
}

// Each check fails with its message and the panel stays open on the field to correct.
TEST_F(SpoolerContingenciaTest, TheActivationChecksInTheirOrder) {
    const struct {
        const char* justificativa;
        int codigo;
        const char* senha;
        const char* mensagem;
        PainelContingenciaManual::Campo foco;
    } casos[] = {
        {"  QUEDA DA REDE!  ", 7, "4321", "Informe uma justificativa com pelo menos 15 carateres",
         PainelContingenciaManual::Campo::Justificativa},
        {"QUEDA DA REDE!!", 0, "4321", "Informe o funcionário responsável", PainelContingenciaManual::Campo::Codigo},
        {"QUEDA DA REDE!!", 7, "   ", "Informe a senha", PainelContingenciaManual::Campo::Senha},
        {"QUEDA DA REDE!!", 7, "1234", "Senha inválida!", PainelContingenciaManual::Campo::Senha},
        {"QUEDA DA REDE!!", 8, "4321", "ACESSO NÃO AUTORIZADO A ESTA OPÇÃO!", PainelContingenciaManual::Campo::Codigo},
        {"QUEDA DA REDE!!", 9, "4321", "Configurações de acesso do \"perfil do usuário\" NÃO definidas",
         PainelContingenciaManual::Campo::Codigo},
    };
    abra();
    for (const auto& c : casos) {
        preencha(QString::fromUtf8(c.justificativa), c.codigo, QString::fromUtf8(c.senha));
        operador.responda(mrOk);
        EXPECT_FALSE(painel.pnContingencia_AtivarClick()) << c.mensagem;
        ASSERT_FALSE(operador.pedidos().isEmpty());
        EXPECT_TRUE(operador.pedidos().last().texto.startsWith(QString::fromUtf8(c.mensagem)))
            << operador.pedidos().last().texto.toStdString();
        EXPECT_EQ(painel.Foco, c.foco) << c.mensagem;
        EXPECT_TRUE(painel.PainelVisivel);
    }
    EXPECT_EQ(valor("select TP_EMIS from DFE_SPOOLERS_ALIVE"), "1");
}

TEST_F(SpoolerContingenciaTest, AnUnknownCodeIsRefusedAtOnce) {
    abra();
    painel.CodUsuario = "55";
    operador.responda(mrOk);
    EXPECT_FALSE(painel.pnContingencia_CodUsuarioExit());
    EXPECT_EQ(operador.pedidos().last().texto, "Código inválido!");
    EXPECT_EQ(painel.CodigoPemuResponsavel, 0);
}

TEST_F(SpoolerContingenciaTest, SaoPauloCannotOpenThePanel) {
    frmMain().UF = QStringLiteral("SP");
    operador.conduza(QStringLiteral("TfrmMyTimerDialog"), [](QDialog&) { return int(mrOk); });
    EXPECT_FALSE(painel.btnEntradaManualContingenciaClick());
    EXPECT_FALSE(painel.PainelVisivel);
    frmMain().UF.clear();
}

// The notice's "x": without internet only a new check; with it, a confirmed return to on-line.
TEST_F(SpoolerContingenciaTest, TheManualReturnToOnLine) {
    abra();
    preencha(Justificativa15, 7, "4321");
    ASSERT_TRUE(painel.pnContingencia_AtivarClick());

    estadoServidor().ConexaoInternetOK = false;
    estadoServidor().ProximaChecagemInternet = Valor::deInteiro(999999999);
    operador.responda(mrOk);
    painel.pnOperandoEmContingencia_btnCloseClick();
    EXPECT_EQ(valor("select TP_EMIS from DFE_SPOOLERS_ALIVE"), "9");
    EXPECT_LE(estadoServidor().ProximaChecagemInternet, ReturnSegundosMonotonicos()) << "the check is due";

    estadoServidor().ConexaoInternetOK = true;
    operador.responda(mrNo);
    painel.pnOperandoEmContingencia_btnCloseClick();
    EXPECT_EQ(valor("select TP_EMIS from DFE_SPOOLERS_ALIVE"), "9");

    operador.responda(mrYes);
    painel.pnOperandoEmContingencia_btnCloseClick();
    EXPECT_EQ(valor("select TP_EMIS || '|' || coalesce(CONTINGENCIA_JUSTIFICATIVA, 'null') from DFE_SPOOLERS_ALIVE"), "1|null");
    EXPECT_FALSE(supervisao.ContingenciaManual);
    EXPECT_EQ(painel.LegendaBotao, "Ativar modo de CONTINGÊNCIA");
}

// The form copies what is typed into the rules; its controls all sit in its layout.
TEST_F(SpoolerContingenciaTest, TheFormActivatesThroughTheRules) {
    operador.conduza(QStringLiteral("TfrmMyTimerDialog"), [](QDialog&) { return int(mrOk); });
    operador.conduza(QStringLiteral("TfrmContingenciaManual"), [](QDialog& forma) {
        EXPECT_TRUE(ControlesForaDeLayout(&forma).isEmpty());
        DimensioneJanela(&forma, QSize(800, 600));
        EXPECT_TRUE(ControlesForaDaJanela(&forma).isEmpty());
        auto campo = [&](const char* nome) { return forma.findChild<QLineEdit*>(QString::fromLatin1(nome)); };
        campo("pnContingencia_Justificativa")->setText(QStringLiteral("QUEDA DA REDE!!"));
        campo("pnContingencia_CodUsuario")->setText(QStringLiteral("7"));
        emit campo("pnContingencia_CodUsuario")->editingFinished();
        EXPECT_EQ(campo("pnContingencia_CodUsuario")->text(), "007");
        campo("pnContingencia_Senha")->setText(QStringLiteral("4321"));
        forma.findChild<QPushButton*>(QStringLiteral("pnContingencia_Ativar"))->click();
        return forma.result();
    });
    TfrmContingenciaManual::Exiba(painel);
    EXPECT_EQ(valor("select TP_EMIS from DFE_SPOOLERS_ALIVE"), "9");
    EXPECT_FALSE(estadoServidor().PainelModalAberto);
}

}  // namespace
