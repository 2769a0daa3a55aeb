// Two tills, each a process of its own with its own database and coupon files, selling fuel from
// the same nozzle of the shared data folder at the same moment: every litre each sale stores
// reaches the nozzle's totalizer and its tank's stock. Each till is this test program started
// with PDV_TESTE_VENDAS_DADOS (the shared data folder), PDV_TESTE_VENDAS_CAIXA (its own folder)
// and PDV_TESTE_VENDAS_ID, running only its till test; it says it is ready with PRONTO_<id> in the
// data folder and sells when LARGADA appears there.
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/valores.h"
#include "coupon/estado_cupom.h"
#include "coupon/grava_cupom.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/schema/bdversion.h"
#include "printers/estado_impressora_fiscal.h"
#include "registry/caches_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"
#include "sales/tela_vendas.h"
#include "sales/venda_teste.h"
#include "support/caixa_em_corrida.h"
#include "support/estacao_temporaria.h"
#include "support/etapas_gravacao_teste.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr int VendasPorCaixa = 12;

int rodeCaixa(const QString& dados, const QString& propria, int id) {
    static OperadorAusente operador;
    instaleOperador(&operador);
    EstadoMain& e = frmMain();
    e.definaPastas(propria);
    e.PastaDados = comBarra(dados);
    QDir().mkpath(e.PastaPDV);
    QDir().mkpath(e.PastaLog);
    e.NumeroPDV = id + 1;
    e.PortaECF = 0;
    e.ModeloECF = 0;
    e.BancoServer = ConfigBancoDados();
    e.BancoServer.Path = comBarra(propria) + "SERVIDOR/";
    QDir().mkpath(e.BancoServer.Path);
    Conexao c;
    c.BancoDados = e.BancoServer.Path + "PEMUPDV_SERVER.FDB";
    if (!c.crieBanco() || !BD().FB_IniciarBancoSERVER()) return 3;
    if (!CrieTabelasCupomServidor()) return 4;
    CarregueCachesCadastros();
    estadoCupom() = EstadoCupom();
    estadoImpressoraFiscal() = EstadoImpressoraFiscal();
    TelaVendas tela;
    TurnoVenda turno;
    turno.Chave = AbraTurnoServidor();
    if (turno.Chave <= 0) return 8;
    turno.Bicos = QStringLiteral("[1]");
    tela.definaTurno(turno);
    tela.FormCreate();
    if (tela.FormShow() != ResultadoAbertura::Pronta) return 5;

    QFile pronto(e.PastaDados + "PRONTO_" + QString::number(id));
    if (!pronto.open(QIODevice::WriteOnly) || !EspereArquivo(e.PastaDados + "LARGADA")) return 2;
    for (int i = 0; i < VendasPorCaixa; ++i) {
        tela.digite("1");
        tela.Enter();
        tela.digite("10");
        tela.Enter();
        tela.Enter();
        if (tela.lista().ReturnLinhaUltimoItem() != 1) return 6;
        RegCupom reg;
        EtapasGravacaoTeste semCaixa;
        if (SaveCupom(semCaixa, tela.documento(), &tela, false, false, ModoGravacao::Completo, reg) <= 0) return 7;
        tela.PrepareNovaVenda();
    }
    TBD::libere();
    return 0;
}

}  // namespace

// One till: only in the processes the test below starts.
TEST(CaixasSimultaneos, DISABLED_Caixa) {
    const QByteArray dados = qgetenv("PDV_TESTE_VENDAS_DADOS");
    if (dados.isEmpty()) GTEST_SKIP();
    std::exit(rodeCaixa(QString::fromLocal8Bit(dados), qEnvironmentVariable("PDV_TESTE_VENDAS_CAIXA"),
                        qEnvironmentVariableIntValue("PDV_TESTE_VENDAS_ID")));
}

TEST(CaixasSimultaneos, TwoTillsSellingFromOneNozzleLoseNoLitre) {
    EstacaoTemporaria estacao;
    ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
    RegBico bico;
    ASSERT_TRUE(ReturnBico_ByIndex(1, bico));
    const Valor encerrante = bico.leia<"EncerranteAtual">();
    CarregueTanquesLMC();
    Valor estoque;
    ASSERT_TRUE(ReturnEstoqueTanque(1, estoque));

    QList<QProcess*> caixas;
    for (int i = 0; i < 2; ++i) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PDV_TESTE_VENDAS_DADOS", frmMain().PastaDados);
        env.insert("PDV_TESTE_VENDAS_CAIXA", estacao.pasta() + "CAIXA" + QString::number(i));
        env.insert("PDV_TESTE_VENDAS_ID", QString::number(i));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=CaixasSimultaneos.DISABLED_Caixa"});
        caixas << p;
    }
    for (QProcess* p : caixas) ASSERT_TRUE(p->waitForStarted());
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(EspereArquivo(frmMain().PastaDados + "PRONTO_" + QString::number(i)));
    QFile largada(frmMain().PastaDados + "LARGADA");
    ASSERT_TRUE(largada.open(QIODevice::WriteOnly));
    for (QProcess* p : caixas) {
        EXPECT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        delete p;
    }
    // 10,00 at 5,899 is 1,696 litres a sale.
    const Valor vendido = TextoToValor3Dec("1,696").vezes(Valor::deInteiro(2 * VendasPorCaixa));
    ASSERT_TRUE(ReturnBico_ByIndex(1, bico));
    EXPECT_EQ(bico.leia<"EncerranteAtual">(), encerrante + vendido);
    EXPECT_TRUE(CheckSumBicoValido(bico));
    Valor depois;
    ASSERT_TRUE(ReturnEstoqueTanque(1, depois));
    EXPECT_EQ(depois, estoque - vendido);
}
