// A real browser posing as a terminal: Debian's headless chromium with a terminal's user agent
// browses the pages through our bridge stand-in.
#include "navegador_teste.h"
#include "common/verificacao.h"
#include "handheld/ponte_simulada.h"
#include "handheld/servidor_pos.h"
#include "registry/employees/funcionarios.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray SegredoNavegador = "segredo-do-navegador";

class NavegadorPOSTest : public ::testing::Test {
protected:
    void SetUp() override {
        chromium_ = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        ASSERT_FALSE(chromium_.isEmpty()) << "chromium (scripts/packages.txt) is not installed";
        CrieBancosEstacaoTeste(estacao_.pasta());
        if (HasFatalFailure()) return;
        RegFuncionario f;
        f.grave<"INDEXFIELD">(1);
        f.grave<"CODIGO">(12);
        f.grave<"CODIGOPEMU">(1012);
        f.grave<"NOME">(QStringLiteral("MARIA.ANA SILVA"));
        f.grave<"SENHA">(QString::number(ReturnCodigoSenha("4321")));
        ASSERT_EQ(GraveFuncionario(f), 0);
        ponte_ = std::make_unique<PontePOSSimulada>(QHostAddress::LocalHost, 0, SegredoNavegador);
        ASSERT_TRUE(ponte_->escute());
        ServidorPOS::Parametros p;
        p.config.EnderecoServidorPHP = ponte_->endereco();
        p.config.NomeEmpresa = QStringLiteral("POSTO DO TESTE");
        p.config.DesabilitarLoginCartao = true;
        p.bancoServidor = estacao_.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB";
        p.segredoPonte = SegredoNavegador;
        p.hostsPonte = {QHostAddress(QHostAddress::LocalHost)};
        p.endereco = QHostAddress::LocalHost;
        p.porta = 0;
        servidor_ = std::make_unique<ServidorPOS>(p);
        QString motivo;
        ASSERT_TRUE(servidor_->inicie(motivo)) << motivo.toStdString();
        ponte_->definaServidor(servidor_->porta());
    }
    void TearDown() override {
        if (servidor_) servidor_->pare();
    }

    // The page's DOM once the browser has loaded it.
    QString dom(const QString& caminho, const QString& agente) {
        return DomNavegador(perfil_.path(), agente, ponte_->endereco() + caminho, false);
    }

    QString chromium_;
    EstacaoTemporaria estacao_;
    QTemporaryDir perfil_;
    std::unique_ptr<PontePOSSimulada> ponte_;
    std::unique_ptr<ServidorPOS> servidor_;
};

TEST_F(NavegadorPOSTest, VendedorEntraEVeOMenuNoNavegadorDoTerminal) {
    const QString agente = QStringLiteral("Browser_POS-SiTef/B04.01.00/VX690/11223344/x");
    const QString login = dom("veruzid.php/req", agente);
    EXPECT_TRUE(login.contains("name=\"LOGIN\"")) << login.toStdString();
    const QString menu = dom("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321", agente);
    EXPECT_TRUE(menu.contains("MENU PRINCIPAL")) << menu.toStdString();
    EXPECT_TRUE(menu.contains("action=main_pgab\"")) << menu.toStdString();
    EXPECT_TRUE(menu.contains("Sair ANA"));
    const QString desktop = dom("veruzid.php/req", QStringLiteral("Mozilla/5.0 (X11; Linux x86_64)"));
    EXPECT_TRUE(desktop.contains("Navegacao NEGADA!")) << desktop.toStdString();
}

// From the browser's start page to the login, and from the start page's card button (a form of
// the card application's method, which a browser sends as a GET) to the simulated card reader:
// there a seller's card number, or his code and password, logs him in.
TEST_F(NavegadorPOSTest, APaginaInicialLevaAoLoginEOLeitorDeCartaoEntra) {
    const QString agente = QStringLiteral("Browser_POS-SiTef/B04.01.00/VX690/11223344/x");
    const QString inicio = DomNavegador(perfil_.path(), agente, ponte_->endereco(), true);
    EXPECT_TRUE(inicio.contains("name=\"LOGIN\"")) << inicio.toStdString();
    const QString leitor = dom("getsitef_cartao.php?", agente);
    EXPECT_TRUE(leitor.contains("value=\"LOGIN_MANUAL\"")) << leitor.toStdString();
    EXPECT_FALSE(leitor.contains("name=\"CARTAO\"")) << "without the server database there is no card reading";
    ASSERT_TRUE(ponte_->conecteSessoes(estacao_.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB"));
    EXPECT_TRUE(dom("getsitef_cartao.php?", agente).contains("name=\"CARTAO\""));
    const QString menu = dom("getsitef_cartao.php?CARTAO=9935220100000012", agente);
    EXPECT_TRUE(menu.contains("MENU PRINCIPAL")) << menu.toStdString();
    const QString digitado = dom("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321", agente);
    EXPECT_TRUE(digitado.contains("MENU PRINCIPAL")) << digitado.toStdString();
}

}  // namespace
