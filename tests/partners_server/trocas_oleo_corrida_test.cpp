// Two tills ringing up the same oil-change order at the same moment, each a process of its own on
// the oil-change database of a real Firebird server: one rings it up and claims it, the other is
// told which till has it and enters nothing. Each till is this test program started with
// PDV_TESTE_OLEO_PASTA (the shared station folder), PDV_TESTE_OLEO_BANCO and PDV_TESTE_OLEO_PDV;
// it says it is ready with PRONTO_<till> and rings when LARGADA appears in the station folder.
#include "partners/orcamentos/trocas_oleo.h"

#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/operador.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "data_server/servidor_teste.h"
#include "registry/caches_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "support/caixa_em_corrida.h"
#include "support/estacao_temporaria.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The sale as the screen takes it: an item takes a moment to go in.
class VendaLenta final : public VendaItensExternos {
public:
    bool registreItem(const ItemExterno& item) override {
        QThread::msleep(40);
        itens << item;
        return true;
    }
    bool canceleUltimoItem() override {
        if (itens.isEmpty()) return false;
        itens.removeLast();
        return true;
    }
    void definaRegistrando(bool) override {}
    bool vendaAbastecimentos(const QList<AbastecimentoOrcado>&, int64_t) override { return false; }
    bool clienteIdentificado() const override { return true; }
    void identifiqueClientePorPlaca(const QString&) override {}
    QList<ItemExterno> itens;
};

void configureBancoOleo(const QString& banco) {
    // "<host>/<port>:<folder>" of the test server, with its password.
    const QStringList partes = banco.split(u'|');
    EstadoMain& e = frmMain();
    e.BancoOleo = ConfigBancoDados();
    e.BancoOleo.Maquina = QStringLiteral("127.0.0.1");
    e.BancoOleo.Porta = partes.value(0).toInt();
    e.BancoOleo.Path = partes.value(1);
    e.BancoOleo.Senha = partes.value(2);
    e.Config.OleoAtivo = true;
}

// One till; its exit code: 0 rang the order up, 1 refused with nothing entered, others failures.
int rodeCaixa(const QString& pasta, const QString& banco, int pdv) {
    static OperadorAusente operador;
    instaleOperador(&operador);
    EstadoMain& e = frmMain();
    e.definaPastas(pasta);
    e.NumeroPDV = pdv;
    configureBancoOleo(banco);
    if (!BD().FB_CONNECT_OLEO(false)) return 3;
    CarregueCachesCadastros();
    QList<TrocaOleo> trocas;
    if (!LeiaTrocasOleo(1, trocas) || trocas.size() != 1) return 4;
    QFile pronto(pasta + "PRONTO_" + QString::number(pdv));
    if (!pronto.open(QIODevice::WriteOnly) || !EspereArquivo(pasta + "LARGADA")) return 2;
    VendaLenta venda;
    const bool vendeu = VendaTrocaOleo(venda, trocas[0]);
    std::printf("itens %d\n", int(venda.itens.size()));
    TBD::libere();
    if (vendeu) return venda.itens.size() == 3 ? 0 : 5;
    return venda.itens.isEmpty() ? 1 : 6;
}

}  // namespace

// One till: only in the processes the test below starts.
TEST(TrocasOleoCorrida, DISABLED_Caixa) {
    const QString pasta = qEnvironmentVariable("PDV_TESTE_OLEO_PASTA");
    if (pasta.isEmpty()) GTEST_SKIP();
    std::exit(rodeCaixa(pasta, qEnvironmentVariable("PDV_TESTE_OLEO_BANCO"), qEnvironmentVariableIntValue("PDV_TESTE_OLEO_PDV")));
}

TEST(TrocasOleoCorrida, DoisCaixasNaMesmaTrocaUmVende) {
    if (!ServidorDeTeste::disponivel()) GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
    ServidorDeTeste servidor;
    ASSERT_NO_FATAL_FAILURE(servidor.prepare());
    EstacaoTemporaria estacao;
    ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
    Conexao oleo;
    oleo.BancoDados = QStringLiteral("127.0.0.1/%1:%2PEMUDB_OLEO.FDB").arg(servidor.porta).arg(servidor.pastaBanco);
    oleo.Senha = servidor.senha;
    ASSERT_TRUE(oleo.crieBanco()) << oleo.erro().texto().toStdString();
    ASSERT_TRUE(CrieTabelasTrocaOleo(oleo));
    {
        Transacao t(&oleo);
        Consulta q(&oleo, &t);
        for (const QString& sql :
             {QStringLiteral("INSERT INTO ORCAMENTO (INDEXFIELD, PLACA, VALOR_TOTAL, INDEXFIELD_PEMU_OPERADOR, NOME_OPERADOR) "
                             "VALUES (1, 'ABC1D23', 45, 3, 'MECANICO')"),
              QStringLiteral("INSERT INTO ORCAMENTO_ITENS (INDEXFIELD, NUM_ITEM, PRECO_UNITARIO, QUANTIDADE, TOTAL_ITEM, CODIGO_PISTA) "
                             "VALUES (1, 1, 10, 1, 10, 5)"),
              QStringLiteral("INSERT INTO ORCAMENTO_ITENS (INDEXFIELD, NUM_ITEM, PRECO_UNITARIO, QUANTIDADE, TOTAL_ITEM, CODIGO_PISTA) "
                             "VALUES (1, 2, 15, 1, 15, 6)"),
              QStringLiteral("INSERT INTO ORCAMENTO_ITENS (INDEXFIELD, NUM_ITEM, PRECO_UNITARIO, QUANTIDADE, TOTAL_ITEM, CODIGO_PISTA) "
                             "VALUES (1, 3, 20, 1, 20, 7)")}) {
            q.definaSQL(sql);
            ASSERT_TRUE(q.execute()) << sql.toStdString();
        }
        ASSERT_TRUE(t.confirme());
    }
    oleo.desconecte();

    QProcess caixas[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PDV_TESTE_OLEO_PASTA", estacao.pasta());
        env.insert("PDV_TESTE_OLEO_BANCO", QStringLiteral("%1|%2|%3").arg(servidor.porta).arg(servidor.pastaBanco, servidor.senha));
        env.insert("PDV_TESTE_OLEO_PDV", QString::number(i + 1));
        caixas[i].setProcessEnvironment(env);
        caixas[i].start(QCoreApplication::applicationFilePath(),
                        {"--gtest_also_run_disabled_tests", "--gtest_filter=TrocasOleoCorrida.DISABLED_Caixa"});
    }
    for (QProcess& c : caixas) ASSERT_TRUE(c.waitForStarted());
    for (int i = 1; i <= 2; ++i) ASSERT_TRUE(EspereArquivo(estacao.pasta() + "PRONTO_" + QString::number(i)));
    QFile largada(estacao.pasta() + "LARGADA");
    ASSERT_TRUE(largada.open(QIODevice::WriteOnly));
    int vendas = 0, recusas = 0;
    QString recusa;
    for (QProcess& c : caixas) {
        ASSERT_TRUE(c.waitForFinished(120000));
        ASSERT_EQ(c.exitStatus(), QProcess::NormalExit);
        const QString erro = QString::fromLocal8Bit(c.readAllStandardError());
        if (c.exitCode() == 0) ++vendas;
        else if (c.exitCode() == 1) {
            ++recusas;
            recusa = erro;
        } else
            ADD_FAILURE() << "till ended with " << c.exitCode() << ": " << erro.toStdString();
    }
    EXPECT_EQ(vendas, 1);
    EXPECT_EQ(recusas, 1);
    EXPECT_TRUE(recusa.contains(QStringLiteral("está sendo recebida pelo PDV"))) << recusa.toStdString();

    // The one claim left is the winner's.
    ASSERT_TRUE(oleo.conecte());
    Consulta q(&oleo);
    q.definaSQL(QStringLiteral("SELECT COUNT(*) AS N FROM ORCAMENTO_PROCESSANDO WHERE INDEXFIELD = 1"));
    ASSERT_TRUE(q.abra());
    EXPECT_EQ(q.campo("N").inteiro(), 1);
    q.feche();
    oleo.desconecte();
}
