// The update killed anywhere (a real process, SIGKILL, as a power cut would) and then run again
// leaves the station exactly as a run that was never stopped: every table is put in place whole
// and a second run of the same export redoes what the first had not finished.
#include "common/lista_controle.h"
#include "customers/registry/precos_clientes.h"
#include "exchange/atualizacao_dados.h"
#include "exchange/escritor_exportacao.h"
#include "exchange/execucao_pendente.h"
#include "exchange/sincronia_exportacao.h"
#include "exchange/retaguarda_referencias.h"
#include "exportacao_teste.h"
#include "payment/faturas/recebimento_faturas.h"
#include "support/processo_filho.h"

#include <QThread>

namespace {

// The update that tells the parent when it reaches its n-th change of screen, and waits there.
class AtualizacaoParada final : public AtualizacaoDados {
public:
    AtualizacaoParada(ProcessoFilho& filho, int parada) : filho_(filho), parada_(parada) {
        aoMudar = [this] {
            if (++mudancas_ != parada_) return;
            filho_.avisePai();
            for (;;) QThread::sleep(1);
        };
    }

private:
    ProcessoFilho& filho_;
    int parada_, mudancas_ = 0;
};

class Queda : public EstacaoExportacao {
protected:
    void SetUp() override {
        EstacaoExportacao::SetUp();
        ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
        // The check-lined tables and the customers' side files come too.
        CadastrosRetaguarda c = LeiaCadastrosEstacao();
        QStringList tipo1 = LinhaClienteNovo(778, 778, "CLIENTE FROTA", "11144477735");
        tipo1[19] = "1";
        tipo1[24] = "150,00";
        tipo1[25] = "2,50";
        tipo1[32] = "3;4";
        c.clientes.linhas << LinhaClienteNovo(777, 777, "CLIENTE RETAGUARDA", "52998224725") << tipo1;
        ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(c.clientes));
        ReferenciasRetaguarda r = LeiaReferenciasEstacao();
        r.fechamento = {{"5", "12", "3,000", "S"}, {"1001"}};
        r.fidelidade << QStringList{"900", "1", "1,50", "0,50"};
        r.faturas << LinhaFaturaNova(4, 202677, 777, 45000, 45020, "95,30")
                  << LinhaFaturaNova(5, 202678, 778, 45001, 45021, "12,00");
        ASSERT_TRUE(GraveReferencias(exportacao, r));
        // Invoice 4 was paid at the till before this export: the update keeps its payment.
        RegFatura paga;
        paga.grave<"CHAVE">(4);
        paga.grave<"CLIENTE_CODPEMU">(777);
        paga.grave<"PAGAMENTO">(45010);
        estacao.escreva("DATA/W6169069.DAT", QByteArray(paga.dados(), RegFatura::Tamanho));
        ASSERT_TRUE(QFile::exists(dados("W6169069.DAT")));
        inicial = todos();
    }
    // The data files; a check-lined list by its lines, since its check lines are drawn at random
    // each time it is written.
    static QMap<QString, QByteArray> retrato() {
        QMap<QString, QByteArray> r = RetratoDados(frmMain().PastaDados);
        QStringList mp;
        if (r.contains("CLIENTES_GRUPO_PRECOSMP.DAT") &&
            CarregueListaComControle(ArquivoClientesGrupoPrecosMP(), mp, ParametroGruposPrecoMP1, ParametroGruposPrecoMP2))
            r["CLIENTES_GRUPO_PRECOSMP.DAT"] = mp.join('\n').toUtf8();
        return r;
    }
    // Every file of the station (data, settings), so each run starts from the same one.
    QMap<QString, QByteArray> todos() const {
        QMap<QString, QByteArray> a;
        QDirIterator i(estacao.pasta(), QDir::Files, QDirIterator::Subdirectories);
        while (i.hasNext()) {
            const QString nome = i.next();
            QFile f(nome);
            if (f.open(QIODevice::ReadOnly)) a.insert(QDir(estacao.pasta()).relativeFilePath(nome), f.readAll());
        }
        return a;
    }
    void restaure() {
        QDir(frmMain().PastaDados).removeRecursively();
        QFile::remove(ArquivoSystemIni());
        for (auto i = inicial.cbegin(); i != inicial.cend(); ++i) estacao.escreva(i.key(), i.value());
        QDir().mkpath(frmMain().PastaTemp);
    }
    // The update run whole in this process; the number of changes of screen it made, and the step
    // label at each.
    int atualize(QStringList* etapas = nullptr) {
        AtualizacaoDados a;
        int mudancas = 0;
        a.aoMudar = [&] {
            ++mudancas;
            if (etapas) *etapas << a.atual();
        };
        a.definaPasta(exportacao);
        EXPECT_TRUE(a.inicie());
        return mudancas;
    }
    QMap<QString, QByteArray> inicial;
};

TEST_F(Queda, KilledAtAnyStepThenRunAgainEqualsARunNeverStopped) {
    QStringList etapas;
    const int mudancas = atualize(&etapas);
    const QMap<QString, QByteArray> esperado = retrato();
    ASSERT_GT(mudancas, 20);
    RegFatura paga;
    ASSERT_GE(esperado.value("W6169069.DAT").size(), RegFatura::Tamanho);
    std::copy_n(esperado.value("W6169069.DAT").constData(), RegFatura::Tamanho, paga.dados());
    EXPECT_EQ(paga.leia<"PAGAMENTO">(), 45010);
    for (const char* f : {"FECHINV.PEMU", "W6169150.DAT", "W6169069.DAT", "W6169069.IDX", "W6169069.CLI",
                          "CLIENTES_VFINFO.DAT", "CLIENTES_GRUPO_PRECOSMP.DAT"})
        EXPECT_TRUE(esperado.contains(f)) << f;
    // Every step's start, and points inside the steps; each of the check-lined tables' steps and
    // the change after it, and the last changes, where the reference tables are.
    QList<int> paradas;
    for (int n = 1; n <= mudancas; n += (n < 12 ? 1 : 7)) paradas << n;
    for (const char* etapa : {"Cadastro de Clientes", "Fechamento de caixa", "Programa de fidelidade", "Faturas pendentes"}) {
        const qsizetype i = etapas.indexOf(QString::fromUtf8(etapa));
        ASSERT_GE(i, 0) << etapa;
        paradas << int(i) + 1 << int(i) + 2;
    }
    for (int n = mudancas - 3; n <= mudancas; ++n) paradas << n;
    std::sort(paradas.begin(), paradas.end());
    paradas.erase(std::unique(paradas.begin(), paradas.end()), paradas.end());
    for (int parada : paradas) {
        restaure();
        {
            ProcessoFilho filho([&](ProcessoFilho& f) {
                AtualizacaoParada a(f, parada);
                a.definaPasta(exportacao);
                a.inicie();
                return 0;
            });
            ASSERT_TRUE(filho.aguardeFilho()) << "parada " << parada;
            filho.mate();
        }
        atualize();
        EXPECT_EQ(Diferencas(esperado, retrato()), QStringList()) << "parada " << parada;
    }
}

// The unattended update consumes ATUALIZA.CAD before it runs. Killed anywhere after that, the
// till's next look finishes the export: the station equals a run never stopped. A run stopped
// again in its second attempt is given up with a message.
TEST_F(Queda, AnUnattendedUpdateKilledAtAnyStepIsFinishedAtTheNextStart) {
    const QString share = frmMain().PastaShare;
    QDir().mkpath(share);
    for (const QString& nome : QDir(exportacao).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(exportacao + nome, caminho(share, nome))) << nome.toStdString();
    QFile::remove(caminho(share, "ATUALIZA.CAD"));
    ASSERT_TRUE(GraveManifestoExportacao(share, "ATUALIZA.CAD", QDir(share).entryList({"*.PEMU"}, QDir::Files)));
    ASSERT_TRUE(ValideManifestoExportacao(share, "ATUALIZA.CAD"));
    inicial = todos();
    // The run whole, in this process.
    int mudancas = 0;
    ASSERT_TRUE(AtualizeCadastrosPorMarcador(
        {}, ExecucaoSincroniaPadrao(LeiaManifesto(share, "ATUALIZA.CAD"), [&] { ++mudancas; })));
    const QMap<QString, QByteArray> esperado = retrato();
    ASSERT_GT(mudancas, 20);
    EXPECT_FALSE(QFile::exists(ArquivoNotaExecucao("ATUALIZA.CAD")));
    // A child stopped at its n-th change of screen (0: as soon as the marker went).
    const auto pare = [&](int parada) {
        ProcessoFilho filho([&](ProcessoFilho& f) {
            int n = 0;
            const auto conte = [&] {
                if (n++ != parada) return;
                f.avisePai();
                for (;;) QThread::sleep(1);
            };
            const ExecucaoSincronia padrao = ExecucaoSincroniaPadrao(LeiaManifesto(share, "ATUALIZA.CAD"), conte);
            AtualizeCadastrosPorMarcador({}, [&](const QString& origem) {
                conte();
                return padrao(origem);
            });
            f.avisePai();
            return 0;
        });
        EXPECT_TRUE(filho.aguardeFilho()) << "parada " << parada;
        filho.mate();
    };
    QList<int> paradas{0};
    for (int n = 1; n <= mudancas; n += (n < 8 ? 1 : 9)) paradas << n;
    paradas << mudancas;
    for (int parada : paradas) {
        restaure();
        pare(parada);
        EXPECT_FALSE(QFile::exists(caminho(share, "ATUALIZA.CAD"))) << "parada " << parada;
        EXPECT_TRUE(QFile::exists(ArquivoNotaExecucao("ATUALIZA.CAD"))) << "parada " << parada;
        EXPECT_TRUE(AtualizeCadastrosPorMarcador()) << "parada " << parada;
        EXPECT_EQ(Diferencas(esperado, retrato()), QStringList()) << "parada " << parada;
        EXPECT_FALSE(QFile::exists(ArquivoNotaExecucao("ATUALIZA.CAD"))) << "parada " << parada;
    }

    // Stopped in the first run and again in the second: the third look gives it up.
    restaure();
    pare(3);
    {
        ProcessoFilho filho([&](ProcessoFilho& f) {
            AtualizeCadastrosPorMarcador({}, [&](const QString&) {
                f.avisePai();
                for (;;) QThread::sleep(1);
                return true;
            });
            return 0;
        });
        ASSERT_TRUE(filho.aguardeFilho());
        filho.mate();
    }
    operador.responda(mrOk);
    EXPECT_FALSE(AtualizeCadastrosPorMarcador());
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_TRUE(operador.pedidos().last().texto.contains("abandonada")) << operador.pedidos().last().texto.toStdString();
    EXPECT_FALSE(QFile::exists(ArquivoNotaExecucao("ATUALIZA.CAD")));
    EXPECT_FALSE(AtualizeCadastrosPorMarcador()) << "nothing left to take";
}

}  // namespace
