// The exports taken without the operator: the manifests' digests are those `md5sum` gives, a
// half-copied export or cloud package waits for the next look, a package is taken once, and two
// tills that find one package at the same moment import it once.
#include "cash/exportacao/historico_caixas.h"
#include "common/arquivo_texto.h"
#include "common/atualizacao_dados.h"
#include "common/campos.h"
#include "common/trava_rede.h"
#include "exchange/escritor_exportacao.h"
#include "exchange/manifesto_exportacao.h"
#include "exchange/retaguarda_simulada.h"
#include "exchange/sincronia_exportacao.h"
#include "exportacao_teste.h"
#include "registry/clientes/clientes.h"
#include "registry/produtos/produtos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <semaphore>
#include <thread>

namespace {

QByteArray Bytes(int tamanho, quint32 semente) {
    QByteArray b(tamanho, Qt::Uninitialized);
    QRandomGenerator g(semente);
    for (char& c : b) c = char(g.bounded(256));
    return b;
}

void Grave(const QString& arquivo, const QByteArray& bytes) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The digests of the files as the system's md5sum prints them, upper-cased.
QMap<QString, QString> DigestosMd5sum(const QString& pasta, const QStringList& nomes) {
    QProcess p;
    p.setWorkingDirectory(pasta);
    p.start(QStringLiteral("md5sum"), nomes);
    p.waitForFinished(30000);
    QMap<QString, QString> d;
    for (const QString& linha : QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        d.insert(linha.section(' ', -1).remove('*'), linha.section(' ', 0, 0).toUpper());
    return d;
}

class Sincronia : public EstacaoExportacao {
protected:
    void SetUp() override {
        EstacaoExportacao::SetUp();
        configExportacaoCaixa() = {};
        share = frmMain().PastaShare;
    }
    void TearDown() override { configExportacaoCaixa() = {}; }
    // The back office's export: the files, then the manifest listing each with its digest.
    void exporteComManifesto(const QString& pasta, const QString& manifesto, const QMap<QString, QByteArray>& arquivos) {
        QStringList linhas;
        for (auto i = arquivos.cbegin(); i != arquivos.cend(); ++i) {
            Grave(pasta + i.key(), i.value());
            linhas << i.key() + DelimitadorCampos + DigestoArquivo(pasta + i.key());
        }
        linhas << "FIM";
        ASSERT_TRUE(GraveArquivoTexto(pasta + manifesto, linhas.join("\r\n")));
    }
    QString ligueNuvem() {
        const QString nuvem = estacao.pasta() + "Dropbox";
        QDir().mkpath(nuvem);
        configExportacaoCaixa().SincronizarPastaNuvem = true;
        configExportacaoCaixa().PastaNuvem = nuvem;
        const QString share = PastaSincronizacaoCaixas();
        QDir().mkpath(share);
        return share;
    }
    ExecucaoSincronia conte() {
        return [this](const QString& origem) {
            origens << origem;
            return true;
        };
    }
    QString share;
    QStringList origens;
};

}  // namespace

TEST_F(Sincronia, TheDigestsAreThoseMd5sumGives) {
    const QMap<QString, QByteArray> arquivos{{"EMPRESA.PEMU", "empresa\r\n"},
                                             {"PRODUTOS.PEMU", Bytes(300000, 1)},
                                             {"CLIENTES.PEMU", Bytes(4097, 2)},
                                             {"FUNC.PEMU", QByteArray()}};
    for (auto i = arquivos.cbegin(); i != arquivos.cend(); ++i) Grave(exportacao + i.key(), i.value());
    const QMap<QString, QString> md5sum = DigestosMd5sum(exportacao, arquivos.keys());
    ASSERT_EQ(md5sum.size(), arquivos.size());
    QStringList linhas;
    for (auto i = md5sum.cbegin(); i != md5sum.cend(); ++i) {
        EXPECT_EQ(DigestoArquivo(exportacao + i.key()), i.value()) << i.key().toStdString();
        linhas << i.key() + DelimitadorCampos + i.value();
    }
    // The back office's manifest written from md5sum's digests passes, ours is the same text.
    ASSERT_TRUE(GraveArquivoTexto(exportacao + "ATUALIZA.CAD", (linhas + QStringList{"FIM"}).join("\r\n")));
    EXPECT_TRUE(ValideManifestoExportacao(exportacao, "ATUALIZA.CAD"));
    QStringList dosOutros, nossos;
    ASSERT_TRUE(CarregueArquivoTexto(exportacao + "ATUALIZA.CAD", dosOutros));
    ASSERT_TRUE(GraveManifestoExportacao(exportacao, "ATUALIZA.CAD", md5sum.keys()));
    ASSERT_TRUE(CarregueArquivoTexto(exportacao + "ATUALIZA.CAD", nossos));
    EXPECT_EQ(nossos, dosOutros);
    // One byte changed in a file after the manifest: refused.
    QByteArray mudado = arquivos["PRODUTOS.PEMU"];
    mudado[150000] = char(mudado[150000] ^ 1);
    Grave(exportacao + "PRODUTOS.PEMU", mudado);
    EXPECT_FALSE(ValideManifestoExportacao(exportacao, "ATUALIZA.CAD"));
}

TEST_F(Sincronia, AHalfCopiedExportInTheShareFolderWaitsAndIsTakenOnceWhole) {
    ASSERT_TRUE(QFile::exists(dados("PRODUTOS.DAT")));
    const QByteArray produtos = Bytes(200000, 3);
    exporteComManifesto(share, "ATUALIZA.CAD", {{"EMPRESA.PEMU", "empresa\r\n"}, {"PRODUTOS.PEMU", produtos}});
    // The copy of the product file is still arriving.
    Grave(share + "PRODUTOS.PEMU", produtos.left(produtos.size() / 2));
    SincronizeEntreVendas({}, conte());
    EXPECT_TRUE(origens.isEmpty());
    EXPECT_TRUE(QFile::exists(share + "ATUALIZA.CAD")) << "the marker waits for the next look";
    // Another till holds the update: the export waits for it.
    Grave(share + "PRODUTOS.PEMU", produtos);
    ComAtualizacaoEmOutroTerminal([&] { SincronizeEntreVendas({}, conte()); });
    EXPECT_TRUE(origens.isEmpty());
    EXPECT_TRUE(QFile::exists(share + "ATUALIZA.CAD"));
    QStringList atividade;
    SincronizeEntreVendas([&](bool em) { atividade << (em ? "inicio" : "fim"); }, conte());
    EXPECT_EQ(origens, QStringList{share});
    EXPECT_EQ(atividade, (QStringList{"inicio", "fim"}));
    EXPECT_FALSE(QFile::exists(share + "ATUALIZA.CAD"));
    SincronizeEntreVendas({}, conte());
    EXPECT_EQ(origens.size(), 1) << "the export is taken once";
}

// While an update runs, every other till sees it and who runs it through the one lock the sales
// screen, the register list and the closing ask; once it ends, and with a marker an updater that
// died left behind, nobody is held.
TEST_F(Sincronia, WhileAnUpdateRunsEveryOtherTillSeesItAndWhoRunsIt) {
    exporteComManifesto(share, "ATUALIZA.CAD", {{"EMPRESA.PEMU", "empresa\r\n"}});
    const QString maquina = frmMain().NomeMaquina;
    frmMain().NomeMaquina = QStringLiteral("PDV07");
    bool vista = false;
    QString terminal;
    const bool rodou = AtualizeCadastrosPorMarcador({}, [&](const QString&) {
        // Another till: a thread of its own, as the lock tells threads apart as it does stations.
        std::thread outra([&] { vista = AtualizacaoDadosEmAndamento(&terminal); });
        outra.join();
        return true;
    });
    EXPECT_TRUE(rodou);
    EXPECT_TRUE(vista);
    EXPECT_EQ(terminal, "PDV07");
    std::thread depois([&] { vista = AtualizacaoDadosEmAndamento(); });
    depois.join();
    EXPECT_FALSE(vista);
    EXPECT_FALSE(QFile::exists(dados(ArquivoMarcaAtualizacaoDados)));
    Grave(dados(ArquivoMarcaAtualizacaoDados), "PDV09\r\n");
    EXPECT_FALSE(AtualizacaoDadosEmAndamento());
    frmMain().NomeMaquina = maquina;
}

TEST_F(Sincronia, NothingIsTakenBeforeTheStationHasItsProductFile) {
    exporteComManifesto(share, "ATUALIZA.CAD", {{"EMPRESA.PEMU", "empresa\r\n"}});
    QFile::remove(dados("PRODUTOS.DAT"));
    SincronizeEntreVendas({}, conte());
    EXPECT_TRUE(origens.isEmpty());
    EXPECT_TRUE(QFile::exists(share + "ATUALIZA.CAD"));
}

TEST_F(Sincronia, ACloudPackageIsTakenOnceWholeWithItsReceipt) {
    const QString nuvem = ligueNuvem();
    ASSERT_FALSE(nuvem.isEmpty());
    frmMain().NumeroPDV = 3;
    frmMain().NumeroSerieECF = "BE0123456789";
    const QByteArray produtos = Bytes(100000, 4);
    const struct {
        const char* caso;
        std::function<void()> prepare;
        bool toma;
    } casos[] = {
        {"no package", [] {}, false},
        {"a product file half copied",
         [&] {
             exporteComManifesto(nuvem, "DROPBOX.CAD", {{"EMPRESA.PEMU", "empresa\r\n"}, {"PRODUTOS.PEMU", produtos}});
             Grave(nuvem + "PRODUTOS.PEMU", produtos.left(1000));
         },
         false},
        {"a manifest still arriving",
         [&] {
             Grave(nuvem + "PRODUTOS.PEMU", produtos);
             QFile f(nuvem + "DROPBOX.CAD");
             f.open(QIODevice::ReadOnly);
             const QByteArray t = f.readAll();
             f.close();
             Grave(nuvem + "DROPBOX.CAD", t.left(t.indexOf("FIM")));
         },
         false},
        {"a manifest listing nothing", [&] { Grave(nuvem + "DROPBOX.CAD", "FIM\r\n"); }, false},
        {"whole",
         [&] { exporteComManifesto(nuvem, "DROPBOX.CAD", {{"EMPRESA.PEMU", "empresa\r\n"}, {"PRODUTOS.PEMU", produtos}}); },
         true},
        {"the same package again", [] {}, false},
    };
    for (const auto& c : casos) {
        origens.clear();
        c.prepare();
        EXPECT_TRUE(SincronizeDadosExportados(conte())) << c.caso;
        EXPECT_EQ(origens, c.toma ? QStringList{nuvem} : QStringList{}) << c.caso;
    }
    QStringList recibo;
    ASSERT_TRUE(CarregueArquivoTexto(nuvem + "DROPBOX.OK", recibo));
    ASSERT_EQ(recibo.size(), 6);
    EXPECT_EQ(recibo[0], DigestoArquivo(nuvem + "DROPBOX.CAD"));
    EXPECT_EQ(recibo[1], "DATA_HORA=15/03/2024 10:30:00");
    EXPECT_TRUE(recibo[2].startsWith("MAQUINA="));
    EXPECT_EQ(recibo[3], "NUMERO_ECF=3");
    EXPECT_EQ(recibo[4], "ECF=BE0123456789");
    EXPECT_EQ(recibo[5], "FIM");
    EXPECT_EQ(frmMain().PastaShare, share) << "the share folder is put back";
}

TEST_F(Sincronia, AMissingCloudFolderSwitchesTheCloudExchangeOff) {
    ligueNuvem();
    operador.responda(1);
    configExportacaoCaixa().PastaNuvem = estacao.pasta() + "SemDropbox";
    EXPECT_FALSE(SincronizeDadosExportados(conte()));
    EXPECT_FALSE(configExportacaoCaixa().SincronizarPastaNuvem);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_TRUE(operador.pedidos()[0].texto.contains("NÃO existe"));
    EXPECT_TRUE(origens.isEmpty());
}

TEST_F(Sincronia, TwoTillsFindingOnePackageAtOnceImportItOnce) {
    const QString nuvem = ligueNuvem();
    // Large files keep the digests long enough for the tills to meet inside the check.
    exporteComManifesto(nuvem, "DROPBOX.CAD",
                        {{"EMPRESA.PEMU", "empresa\r\n"}, {"PRODUTOS.PEMU", Bytes(8 << 20, 5)}, {"CLIENTES.PEMU", Bytes(8 << 20, 6)}});
    const QString diario = estacao.pasta() + "IMPORTACOES.TXT", largada = estacao.pasta() + "LARGADA";
    constexpr int Tills = 4;
    QProcess tills[Tills];
    for (int i = 0; i < Tills; ++i) {
        tills[i].setProcessChannelMode(QProcess::ForwardedChannels);
        tills[i].start(PDV_PACOTE_FILHO, {estacao.pasta(), configExportacaoCaixa().PastaNuvem, diario, largada, QString::number(i + 1), frmMain().CNPJ});
        ASSERT_TRUE(tills[i].waitForStarted());
    }
    QThread::msleep(300);
    Grave(largada, "ja");
    for (QProcess& t : tills) {
        ASSERT_TRUE(t.waitForFinished(60000));
        EXPECT_EQ(t.exitCode(), 0);
    }
    QStringList importacoes;
    CarregueArquivoTexto(diario, importacoes);
    EXPECT_EQ(importacoes.size(), 1) << importacoes.join(' ').toStdString();
    EXPECT_TRUE(QFile::exists(nuvem + "DROPBOX.OK"));
}

// Tills that looked at one position and wait at the lock: while they wait another till takes the
// position and the back office begins the next one, its marker written before its file is whole.
// None of them takes the half-written position; once it is whole, one of them takes it once.
TEST_F(Sincronia, TillsWaitingAtTheLockTakeNoPositionTakenMeanwhileAndTheNextOneOnce) {
    PosicaoRetaguarda p;
    p.data = "15/03/2024";
    p.produtos << QStringList{"1001", "10,00", "12,00"};
    ASSERT_TRUE(GraveExportacaoPosicao(share, p, {}));
    const QString diario = estacao.pasta() + "POSICOES.TXT", janela = estacao.pasta() + "JANELA.TXT";
    constexpr int Tills = 3;
    const auto rodada = [&](const QString& largada, const QString& solta, const std::function<void()>& naJanela) {
        QProcess tills[Tills];
        for (int i = 0; i < Tills; ++i) {
            tills[i].setProcessChannelMode(QProcess::ForwardedChannels);
            tills[i].start(PDV_PACOTE_FILHO, {estacao.pasta(), "-", diario, largada, QString::number(i + 1), frmMain().CNPJ,
                                              "posicao", janela, solta});
            ASSERT_TRUE(tills[i].waitForStarted());
        }
        Grave(largada, "ja");
        QStringList prontos;
        for (int espera = 0; espera < 3000 && prontos.size() < Tills; ++espera) {
            QThread::msleep(10);
            prontos.clear();
            CarregueArquivoTexto(janela, prontos);
        }
        ASSERT_EQ(prontos.size(), Tills) << "every till past its look";
        naJanela();
        Grave(solta, "ja");
        for (QProcess& t : tills) {
            ASSERT_TRUE(t.waitForFinished(60000));
            EXPECT_EQ(t.exitCode(), 0);
        }
        QFile::remove(janela);
    };
    QByteArray proxima;
    rodada(estacao.pasta() + "LARGADA1", estacao.pasta() + "SOLTA1", [&] {
        // Another till took the position; the back office writes the next one, marker first.
        ASSERT_TRUE(QFile::remove(share + "ATUALIZA.POS"));
        p.produtos = {{"1001", "20,00", "22,00"}, {"1002", "5,00", "5,00"}};
        ASSERT_TRUE(GraveExportacaoPosicao(share, p, {}));
        QFile f(share + "POSICAO.PEMU");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        proxima = f.readAll();
        f.close();
        Grave(share + "POSICAO.PEMU", proxima.left(proxima.size() / 2));
    });
    QStringList importacoes;
    CarregueArquivoTexto(diario, importacoes);
    EXPECT_TRUE(importacoes.isEmpty()) << importacoes.join(' ').toStdString();
    EXPECT_TRUE(QFile::exists(share + "ATUALIZA.POS")) << "the next position's marker waits for its file";

    Grave(share + "POSICAO.PEMU", proxima);
    rodada(estacao.pasta() + "LARGADA2", estacao.pasta() + "SOLTA2", [] {});
    CarregueArquivoTexto(diario, importacoes);
    EXPECT_EQ(importacoes.size(), 1) << importacoes.join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(share + "ATUALIZA.POS"));
}

// The demo's back office drops its export into the share folder: taken at the next idle tick, and
// its new product sells; the same export with a file still arriving is left for later.
TEST_F(Sincronia, TheDemoExportDroppedInTheShareFolderIsTakenBetweenSales) {
    ASSERT_TRUE(GereExportacaoCadastrosDemo(share, QString()));
    QFile produtos(share + "PRODUTOS.PEMU");
    ASSERT_TRUE(produtos.open(QIODevice::ReadOnly));
    const QByteArray inteiro = produtos.readAll();
    produtos.close();
    // The copy stopped at a line's end before the new product: whole lines, only fewer.
    const qsizetype novo = inteiro.indexOf("REFRIGERANTE RETAGUARDA");
    ASSERT_GT(novo, 0);
    Grave(share + "PRODUTOS.PEMU", inteiro.left(inteiro.lastIndexOf("\r\n", novo) + 2));
    SincronizeEntreVendas();
    RegProduto p;
    EXPECT_FALSE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(7890000099991), p)) << "half copied";
    EXPECT_TRUE(QFile::exists(share + "ATUALIZA.CAD"));
    Grave(share + "PRODUTOS.PEMU", inteiro);
    SincronizeEntreVendas();
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(7890000099991), p));
    EXPECT_EQ(p.leia<"DESCRICAO">(), "REFRIGERANTE RETAGUARDA 600ML");
    EXPECT_FALSE(QFile::exists(share + "ATUALIZA.CAD"));
    EXPECT_EQ(frmMain().PastaShare, share);
}

// A file beside the export that its manifest does not list (the next export's customers, written
// before its manifest) is not read by this run: it stays in the share folder for the export that
// lists it, and the system log names it. What the manifest lists is taken.
TEST_F(Sincronia, AFileTheManifestDoesNotListIsLeftAndLogged) {
    ASSERT_TRUE(GereExportacaoCadastrosDemo(share, QString()));
    QStringList manifesto;
    ASSERT_TRUE(CarregueArquivoTexto(share + "ATUALIZA.CAD", manifesto));
    ASSERT_TRUE(manifesto.removeIf([](const QString& l) { return l.startsWith("CLIENTES.PEMU"); }) == 1);
    ASSERT_TRUE(GraveArquivoTexto(share + "ATUALIZA.CAD", manifesto.join("\r\n")));
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    c.clientes.linhas << LinhaClienteNovo(888, 888, "CLIENTE EXPORTACAO SEGUINTE", "11144477735");
    ASSERT_TRUE(EscritorExportacao(share).graveTabela(c.clientes));
    QFile clientes(share + "CLIENTES.PEMU");
    ASSERT_TRUE(clientes.open(QIODevice::ReadOnly));
    const QByteArray seguinte = clientes.readAll();
    clientes.close();

    SincronizeEntreVendas();
    RegProduto p;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(7890000099991), p)) << "the listed files are taken";
    QFile dadosClientes(dados("CLIENTES.DAT"));
    ASSERT_TRUE(dadosClientes.open(QIODevice::ReadOnly));
    const QByteArray registros = dadosClientes.readAll();
    EXPECT_FALSE(registros.contains("CLIENTE EXPORTACAO SEGUINTE"));
    ASSERT_TRUE(clientes.open(QIODevice::ReadOnly));
    EXPECT_EQ(clientes.readAll(), seguinte) << "left where it is";
    QStringList log;
    CarregueArquivoTexto(caminho(frmMain().PastaLog, "SYSTEM 03-2024.LOG"), log);
    EXPECT_TRUE(log.join('\n').contains("CLIENTES.PEMU não consta do manifesto ATUALIZA.CAD")) << log.join('\n').toStdString();
    EXPECT_EQ(frmMain().PastaShare, share);
}

// The receipt says the package was taken before it runs; a run stopped midway (a till killed) is
// finished at this till's next look, once, and a run stopped again is given up with a message.
TEST_F(Sincronia, ACloudPackageWhoseRunStoppedIsFinishedAtTheNextLook) {
    const QString nuvem = ligueNuvem();
    ASSERT_FALSE(nuvem.isEmpty());
    struct Parada {};
    const auto pare = [](const QString&) -> bool { throw Parada{}; };
    for (const bool desiste : {false, true}) {
        SCOPED_TRACE(desiste ? "stopped twice" : "stopped once");
        origens.clear();
        exporteComManifesto(nuvem, "DROPBOX.CAD",
                            {{"EMPRESA.PEMU", desiste ? "outra\r\n" : "empresa\r\n"}, {"PRODUTOS.PEMU", Bytes(5000, 7)}});
        EXPECT_THROW(SincronizeDadosExportados(pare), Parada);
        ASSERT_TRUE(QFile::exists(nuvem + "DROPBOX.OK")) << "taken: no other till runs it";
        if (desiste) {
            EXPECT_THROW(SincronizeDadosExportados(pare), Parada);
            operador.responda(mrOk);
            EXPECT_TRUE(SincronizeDadosExportados(conte()));
            EXPECT_TRUE(origens.isEmpty());
            ASSERT_FALSE(operador.pedidos().isEmpty());
            EXPECT_TRUE(operador.pedidos().last().texto.contains("abandonada"));
        } else {
            EXPECT_TRUE(SincronizeDadosExportados(conte()));
            EXPECT_EQ(origens, QStringList{nuvem});
        }
        origens.clear();
        EXPECT_TRUE(SincronizeDadosExportados(conte()));
        EXPECT_TRUE(origens.isEmpty()) << "nothing left to take";
    }
    frmMain().ProcessandoFechar();
}

