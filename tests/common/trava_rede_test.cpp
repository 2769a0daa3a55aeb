// Two tills on one station folder: this test program and a child process of it, each with its
// own opens and locks. Where the test runs as root, the child can be another OS user.
#include "common/trava_rede.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/lista_arquivos.h"
#include "support/estacao_temporaria.h"
#include "support/processo_filho.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The child must not run the parent's event loop: its pauses just sleep.
void pausasSemLacoDeEventos() {
    instalePausaEntreTentativas([](int ms) { ::usleep(useconds_t(ms) * 1000); });
}

// Every folder of the station open to every user, as a shared folder of the station is.
void abraParaTodos(const QString& pasta) {
    ::chmod(QFile::encodeName(pasta).constData(), 0777);
    QDirIterator it(pasta, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) ::chmod(QFile::encodeName(it.next()).constData(), 0777);
    for (QString p = QFileInfo(pasta).absolutePath(); p != "/" && p.startsWith(QDir::tempPath());
         p = QFileInfo(p).absolutePath())
        ::chmod(QFile::encodeName(p).constData(), 01777);
}

mode_t modoDe(const QString& arquivo) {
    struct stat st {};
    return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

struct Caso {
    const char* rotulo;
    bool outroUsuario;  // needs a child running as another OS user
    std::function<void(EstacaoTemporaria&)> rode;
};

QString dados(const QString& nome) { return caminho(frmMain().PastaDados, nome); }

// --- The rows -----------------------------------------------------------------------------------

void travaVistaPorArquivoDisponivel(EstacaoTemporaria&) {
    ASSERT_TRUE(frmMain().TravarArquivoControle("DESCENC"));
    ProcessoFilho outro([](ProcessoFilho& f) {
        if (ArquivoDisponivel(dados("DESCENC.CTL"))) return 1;
        f.avisePai();
        if (!f.aguardePai()) return 2;
        return ArquivoDisponivel(dados("DESCENC.CTL")) ? 0 : 3;
    });
    ASSERT_TRUE(outro.aguardeFilho());
    frmMain().LiberarArquivoControle("DESCENC");
    outro.aviseFilho();
    EXPECT_EQ(outro.espere(), 0);
}

void nomesQueSoDiferemNaCaixa(EstacaoTemporaria& estacao) {
    ASSERT_TRUE(frmMain().TravarArquivoControle("ReducaoZ"));
    ProcessoFilho outro([](ProcessoFilho&) {
        return frmMain().TravarArquivoControle("REDUCAOZ") || frmMain().TravarArquivoControle("reducaoz") ? 1 : 0;
    });
    EXPECT_EQ(outro.espere(), 0);
    frmMain().LiberarArquivoControle("reducaoZ");
    EXPECT_EQ(QDir(estacao.pasta() + "DATA").entryList({"*.CTL", "*.ctl", "*.Ctl"}, QDir::Files),
              QStringList{"REDUCAOZ.CTL"});
}

void apagadoEnquantoPresoAindaExclui(EstacaoTemporaria&) {
    ASSERT_TRUE(frmMain().TravarArquivoControle("150"));
    ProcessoFilho outro([](ProcessoFilho&) {
        instalePausaEntreTentativas([](int) {});
        if (ApagueArquivo(dados("150.CTL"))) return 1;
        ApagueArquivosMascara(dados("*.CTL"));
        if (!QFile::exists(dados("150.CTL"))) return 2;
        return frmMain().TravarArquivoControle("150") ? 3 : 0;
    });
    EXPECT_EQ(outro.espere(), 0);
    frmMain().LiberarArquivoControle("150");
    // Once free, the delete goes through.
    EXPECT_TRUE(ApagueArquivo(dados("150.CTL")));
}

void substituidoEntreAberturaETrava(EstacaoTemporaria&) {
    // The child has opened 069.CTL and not yet locked it when this till deletes the file and
    // takes the lock on a new one: the child must find that out and stay out.
    ProcessoFilho outro([](ProcessoFilho& f) {
        bool primeira = true;
        instaleEntreAberturaETravaRede([&] {
            if (!primeira) return;
            primeira = false;
            f.avisePai();
            f.aguardePai();
        });
        return frmMain().TravarArquivoControle("069") ? 1 : 0;
    });
    ASSERT_TRUE(outro.aguardeFilho());
    EXPECT_TRUE(ApagueArquivo(dados("069.CTL")));
    EXPECT_TRUE(frmMain().TravarArquivoControle("069"));
    outro.aviseFilho();
    EXPECT_EQ(outro.espere(), 0);
    frmMain().LiberarArquivoControle("069");
}

void criadaPorOutroUsuario(EstacaoTemporaria& estacao) {
    abraParaTodos(estacao.pasta());
    const mode_t mascara = ::umask(022);  // the usual umask of a station's user
    // This till creates the control file; the other user locks it.
    ASSERT_TRUE(frmMain().TravarArquivoControle("FECHAMENTO"));
    frmMain().LiberarArquivoControle("FECHAMENTO");
    EXPECT_EQ(modoDe(dados("FECHAMENTO.CTL")), mode_t(0666));
    ProcessoFilho outro(
        [](ProcessoFilho&) {
            ::umask(022);
            if (!frmMain().TravarArquivoControle("FECHAMENTO")) return 1;
            frmMain().LiberarArquivoControle("FECHAMENTO");
            // And the other way round: the other user creates one, this till locks it.
            if (!frmMain().TravarArquivoControle("SANGRIA")) return 2;
            frmMain().LiberarArquivoControle("SANGRIA");
            return 0;
        },
        true);
    EXPECT_EQ(outro.espere(), 0);
    EXPECT_EQ(modoDe(dados("SANGRIA.CTL")), mode_t(0666));
    EXPECT_TRUE(frmMain().TravarArquivoControle("SANGRIA"));
    frmMain().LiberarArquivoControle("SANGRIA");

    // A control file the other user may not write: refused, with the system's reason logged.
    estacao.escreva("DATA/PROTEGIDO.CTL", "Arquivo de controle\r\n");
    ::chmod(QFile::encodeName(dados("PROTEGIDO.CTL")).constData(), 0444);
    ProcessoFilho recusado([](ProcessoFilho&) { return frmMain().TravarArquivoControle("PROTEGIDO") ? 1 : 0; },
                           true);
    EXPECT_EQ(recusado.espere(), 0);
    ::umask(mascara);
    QByteArray log;
    for (const QString& nome : QDir(frmMain().PastaLog).entryList({"SYSTEM *.LOG"}, QDir::Files))
        log += estacao.leia("LOG/PDV/" + nome);
    EXPECT_TRUE(log.contains("PROTEGIDO") && log.contains(Codec::paraWin1252(QString::fromLocal8Bit(std::strerror(EACCES)))))
        << log.toStdString();
}

void tomadaAninhadaMantemAExterna(EstacaoTemporaria&) {
    ASSERT_TRUE(frmMain().TravarArquivoControle("CAIXA"));
    ASSERT_TRUE(frmMain().TravarArquivoControle("CAIXA"));  // nested code of the same till
    frmMain().LiberarArquivoControle("CAIXA");
    ProcessoFilho outro([](ProcessoFilho& f) {
        if (frmMain().TravarArquivoControle("CAIXA")) return 1;
        f.avisePai();
        if (!f.aguardePai()) return 2;
        return frmMain().TravarArquivoControle("CAIXA") ? 0 : 3;
    });
    ASSERT_TRUE(outro.aguardeFilho());
    frmMain().LiberarArquivoControle("CAIXA");
    outro.aviseFilho();
    EXPECT_EQ(outro.espere(), 0);
}

void esperaObtemQuandoODonoLibera(EstacaoTemporaria&) {
    ASSERT_TRUE(frmMain().TravarArquivoControle("CUPOM"));
    ProcessoFilho outro([](ProcessoFilho& f) {
        pausasSemLacoDeEventos();
        f.avisePai();
        QElapsedTimer tempo;
        tempo.start();
        const bool obtida =
            frmMain().TravarArquivoControle("CUPOM", {.pasta = {}, .aguardar = true, .motivo = nullptr});
        if (!obtida) return 1;
        return tempo.elapsed() >= 200 && tempo.elapsed() < 10000 ? 0 : 2;
    });
    ASSERT_TRUE(outro.aguardeFilho());
    QThread::msleep(500);
    frmMain().LiberarArquivoControle("CUPOM");
    EXPECT_EQ(outro.espere(), 0);

    // The check that only waits for the file to be free (the stock-count lock of the sale).
    ASSERT_TRUE(frmMain().TravarArquivoControle("150"));
    ProcessoFilho verifica([](ProcessoFilho& f) {
        pausasSemLacoDeEventos();
        f.avisePai();
        return frmMain().AguardarLiberacaoArquivoRede(dados("150.CTL")) && ArquivoDisponivel(dados("150.CTL")) ? 0 : 1;
    });
    ASSERT_TRUE(verifica.aguardeFilho());
    QThread::msleep(300);
    frmMain().LiberarArquivoControle("150");
    EXPECT_EQ(verifica.espere(), 0);

    // A holder that stays gives up the waiting one after its 300 tries.
    ASSERT_TRUE(frmMain().TravarArquivoControle("CUPOM"));
    ProcessoFilho desiste([](ProcessoFilho&) {
        int pausas = 0;
        instalePausaEntreTentativas([&](int ms) { pausas += ms == IntervaloAguardarRedeMs; });
        QString motivo;
        const bool obtida =
            frmMain().TravarArquivoControle("CUPOM", {.pasta = {}, .aguardar = true, .motivo = &motivo});
        return !obtida && pausas == TentativasAguardarRede - 1 && motivo == "em uso por outra estação" ? 0 : 1;
    });
    EXPECT_EQ(desiste.espere(), 0);
    frmMain().LiberarArquivoControle("CUPOM");
}

void pastaQueRecusaArquivosNovos(EstacaoTemporaria& estacao) {
    estacao.escreva("RO/DADOS.TXT", "antigo\r\n");
    const QString pasta = estacao.pasta() + "RO";
    abraParaTodos(estacao.pasta());
    ::chmod(QFile::encodeName(pasta + "/DADOS.TXT").constData(), 0666);
    ::chmod(QFile::encodeName(pasta).constData(), 0555);  // files may change, none be created
    ProcessoFilho outro(
        [pasta](ProcessoFilho&) {
            const QString arquivo = pasta + "/DADOS.TXT";
            if (GraveArquivoTexto(arquivo, "novo")) return 1;
            if (SaveFileFromStringList(arquivo, {"novo"})) return 2;
            try {
                ListaToArquivo(arquivo, {"novo"});
                return 3;
            } catch (const ErroArquivo& e) {
                if (!e.mensagem().startsWith("Ao transformar uma lista de texto no arquivo")) return 4;
            }
            return 0;
        },
        ProcessoFilho::podeTrocarUsuario());
    EXPECT_EQ(outro.espere(), 0);
    ::chmod(QFile::encodeName(pasta).constData(), 0755);
    EXPECT_EQ(estacao.leia("RO/DADOS.TXT"), QByteArray("antigo\r\n"));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"DADOS.TXT"});
}

void leitorNuncaVeArquivoAusente(EstacaoTemporaria& estacao) {
    const QString arquivo = estacao.pasta() + "LISTA.TXT";
    ASSERT_TRUE(GraveArquivoTexto(arquivo, "linha 0"));
    ProcessoFilho escritor([arquivo](ProcessoFilho& f) {
        f.avisePai();
        for (int i = 1; i <= 300; ++i)
            if (!GraveArquivoTexto(arquivo, QStringLiteral("linha %1").arg(i))) return 1;
        return 0;
    });
    ASSERT_TRUE(escritor.aguardeFilho());
    int leituras = 0, falhas = 0, vazias = 0;
    for (;;) {
        QStringList linhas;
        if (!CarregueArquivoTexto(arquivo, linhas)) ++falhas;
        else if (linhas.isEmpty() || !linhas.first().startsWith("linha ")) ++vazias;
        try {
            if (!ArquivoToLista(arquivo).value(0).startsWith("linha ")) ++vazias;
        } catch (const ErroArquivo&) {
            ++falhas;
        }
        if (!LeiaLinhaArquivo(arquivo, 1).startsWith("linha ")) ++vazias;
        ++leituras;
        if (leituras % 20 == 0 && !escritor.ativo()) break;
    }
    EXPECT_EQ(escritor.espere(), 0);
    EXPECT_EQ(falhas, 0) << leituras << " reads";
    EXPECT_EQ(vazias, 0) << leituras << " reads";
    EXPECT_EQ(LeiaLinhaArquivo(arquivo, 1), "linha 300");
}

void morteNoMeioDaGravacao(EstacaoTemporaria& estacao) {
    const QString arquivo = estacao.pasta() + "GRANDE.TXT";
    const QString a(200000, u'a'), b(200000, u'b');
    const QByteArray conteudoA = Codec::paraWin1252(a) + "\r\n", conteudoB = Codec::paraWin1252(b) + "\r\n";
    ASSERT_TRUE(GraveArquivoTexto(arquivo, a));
    std::mt19937 sorteio(7);
    for (int vez = 0; vez < 15; ++vez) {
        ProcessoFilho escritor([&](ProcessoFilho& f) {
            f.avisePai();
            for (int i = 0;; ++i) GraveArquivoTexto(arquivo, i % 2 ? a : b);
            return 0;
        });
        ASSERT_TRUE(escritor.aguardeFilho());
        QThread::usleep(std::uniform_int_distribution<int>(0, 20000)(sorteio));
        escritor.mate();
        const QByteArray agora = estacao.leia("GRANDE.TXT");
        ASSERT_TRUE(agora == conteudoA || agora == conteudoB) << "after kill " << vez << ": " << agora.size() << " bytes";
    }
    // The next write clears what the killed writers left beside the file.
    ASSERT_TRUE(GraveArquivoTexto(arquivo, a));
    EXPECT_EQ(QDir(estacao.pasta()).entryList({"GRANDE.TXT*"}, QDir::Files), QStringList{"GRANDE.TXT"});
}

void temporarioDeGravacaoViva(EstacaoTemporaria& estacao) {
    const QString arquivo = estacao.pasta() + "X.TXT";
    estacao.escreva("X.TXT.1111beef.tmp~", "abandonado");
    estacao.escreva("X.TXT.0000abcd.tmp~", "em gravação");
    estacao.escreva("X.TXT.nao-e-meu.tmp~", "outro");
    ProcessoFilho escritor([&](ProcessoFilho& f) {
        const int fd = ::open(QFile::encodeName(estacao.pasta() + "X.TXT.0000abcd.tmp~").constData(), O_RDWR);
        if (!TomeTravaExclusiva(fd)) return 1;
        f.avisePai();
        f.aguardePai();
        return 0;
    });
    ASSERT_TRUE(escritor.aguardeFilho());
    ASSERT_TRUE(GraveArquivoTexto(arquivo, "novo"));
    escritor.aviseFilho();
    EXPECT_EQ(escritor.espere(), 0);
    EXPECT_EQ(QDir(estacao.pasta()).entryList({"X.TXT*"}, QDir::Files),
              (QStringList{"X.TXT", "X.TXT.0000abcd.tmp~", "X.TXT.nao-e-meu.tmp~"}));
}

}  // namespace

TEST(TravaRede, TwoTillsOnOneStationFolder) {
    const Caso casos[] = {
        {"a lock held is reported busy by ArquivoDisponivel", false, travaVistaPorArquivoDisponivel},
        {"names differing only in case exclude each other", false, nomesQueSoDiferemNaCaixa},
        {"a control file deleted while held still excludes", false, apagadoEnquantoPresoAindaExclui},
        {"a control file replaced between open and lock", false, substituidoEntreAberturaETrava},
        {"a lock created by another user works", true, criadaPorOutroUsuario},
        {"nested take and release keep the outer hold", false, tomadaAninhadaMantemAExterna},
        {"a bounded wait gets the lock the holder releases", false, esperaObtemQuandoODonoLibera},
        {"a rewrite in a folder that refuses new files", false, pastaQueRecusaArquivosNovos},
        {"a reader looping while a writer rewrites", false, leitorNuncaVeArquivoAusente},
        {"a writer killed in the middle of a rewrite", false, morteNoMeioDaGravacao},
        {"temporary files of live and dead writers", false, temporarioDeGravacaoViva},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rotulo);
        if (c.outroUsuario && !ProcessoFilho::podeTrocarUsuario()) {
            std::printf("[ SKIPPED  ] %s: a second OS user needs the test to run as root\n", c.rotulo);
            continue;
        }
        EstacaoTemporaria estacao;
        c.rode(estacao);
    }
}

TEST(TravaRede, ThreadsTakingLocksAtOnce) {
    EstacaoTemporaria estacao;
    constexpr int Threads = 8, Voltas = 300;
    int contador = 0;  // changed only under the lock "COMUM"
    std::atomic<int> falhas{0};
    QList<QThread*> threads;
    for (int t = 0; t < Threads; ++t) {
        threads << QThread::create([&, t] {
            const QString propria = QStringLiteral("T%1").arg(t);
            for (int v = 0; v < Voltas; ++v) {
                if (!frmMain().TravarArquivoControle(propria) || !frmMain().TravarArquivoControle(propria))
                    ++falhas;
                while (!frmMain().TravarArquivoControle("COMUM")) QThread::yieldCurrentThread();
                const int lido = contador;
                QThread::yieldCurrentThread();
                contador = lido + 1;
                frmMain().LiberarArquivoControle("COMUM");
                frmMain().LiberarArquivoControle(propria);
                frmMain().LiberarArquivoControle(propria);
            }
        });
        threads.last()->start();
    }
    for (QThread* t : threads) {
        EXPECT_TRUE(t->wait(60000));
        delete t;
    }
    EXPECT_EQ(falhas, 0);
    EXPECT_EQ(contador, Threads * Voltas);  // threads exclude each other as stations do
    EXPECT_TRUE(ArquivoDisponivel(frmMain().PastaDados + "COMUM.CTL"));
}

TEST(TravaRede, FileSystemOfTheDataFolderIsLogged) {
    EstacaoTemporaria estacao;
    EXPECT_FALSE(TipoSistemaArquivos(estacao.pasta()).isEmpty());
    EXPECT_EQ(TipoSistemaArquivos("/proc"), "0x9fa0");
    RegistreSistemaArquivosDados();
    QByteArray log;
    for (const QString& nome : QDir(frmMain().PastaLog).entryList({"SYSTEM *.LOG"}, QDir::Files))
        log += estacao.leia("LOG/PDV/" + nome);
    EXPECT_TRUE(log.contains("Pasta de dados " + QFile::encodeName(frmMain().PastaDados) +
                             ": sistema de arquivos " + TipoSistemaArquivos(estacao.pasta()).toLatin1()))
        << log.toStdString();
}

// A control file reached through a link to its folder is the same lock: the second take by the
// thread counts as nested, and the file is free only after both releases.
TEST(TravaRede, LinkToTheFolderIsTheSameLock) {
    EstacaoTemporaria estacao;
    const QString link = estacao.pasta() + "/ATALHO";
    ASSERT_TRUE(QFile::link(frmMain().PastaDados, link));
    for (int vez = 0; vez < 2; ++vez) {  // the second time with the folder's names already known
        OpcoesTravaRede pelaLigacao;
        pelaLigacao.pasta = link;
        ASSERT_TRUE(frmMain().TravarArquivoControle("CUPOM", pelaLigacao));
        ASSERT_TRUE(frmMain().TravarArquivoControle("CUPOM"));
        frmMain().LiberarArquivoControle("CUPOM", link);
        EXPECT_FALSE(ArquivoDisponivel(frmMain().PastaDados + "CUPOM.CTL"));
        frmMain().LiberarArquivoControle("CUPOM");
        EXPECT_TRUE(ArquivoDisponivel(frmMain().PastaDados + "CUPOM.CTL"));
    }
}

// The look that keeps its open between calls answers as a take would: free, held by another
// open, free again, replaced by a file another open holds, held by this thread.
TEST(TravaRede, TheLookAtALockSeesEveryHolder) {
    EstacaoTemporaria estacao;
    const QByteArray nome = QFile::encodeName(ArquivoControle("150"));
    EXPECT_TRUE(TravaRedeLivre("150"));
    EXPECT_TRUE(TravaRedeLivre("150"));
    const int outra = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(outra, 0);
    ASSERT_TRUE(TomeTravaExclusiva(outra));
    QString motivo;
    OpcoesTravaRede umaVez;
    umaVez.motivo = &motivo;
    EXPECT_FALSE(TravaRedeLivre("150", umaVez));
    EXPECT_EQ(motivo, QStringLiteral("em uso por outra estação"));
    ::close(outra);
    EXPECT_TRUE(TravaRedeLivre("150", umaVez));
    EXPECT_TRUE(motivo.isEmpty());
    // Another till deletes the file and makes it again under its lock.
    ASSERT_EQ(::unlink(nome.constData()), 0);
    const int nova = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(nova, 0);
    ASSERT_TRUE(TomeTravaExclusiva(nova));
    EXPECT_FALSE(TravaRedeLivre("150", umaVez)) << "the kept open is of the deleted file";
    ::close(nova);
    EXPECT_TRUE(TravaRedeLivre("150", umaVez));
    {
        TravaArquivoControle minha("150");
        ASSERT_TRUE(minha.obtida());
        EXPECT_TRUE(TravaRedeLivre("150", umaVez)) << "this thread's own hold";
        bool deOutraThread = true;
        QThread* t = QThread::create([&] { deOutraThread = TravaRedeLivre("150", umaVez); });
        t->start();
        t->wait();
        delete t;
        EXPECT_FALSE(deOutraThread) << "another thread's hold excludes like a station's";
    }
    EXPECT_TRUE(TravaRedeLivre("150", umaVez));
}
