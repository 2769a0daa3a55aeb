// Failures of the printer as the layer reports them, a till that dies in the middle of a coupon,
// and noise on the serial line.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/mp20fi.h"
#include "printers/protocolo_mp20.h"
#include "printers/simulador/mp20_simulado.h"
#include "printers/termica_simulada.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

const QString TituloErro = QStringLiteral("ERRO COMUNICAÇÃO");
const QString TextoErro11 = QStringLiteral("COMANDO NÃO EXECUTADO\rErro de comunicação com a Impressora Fiscal!");
const QString NaoExecutado =
    QStringLiteral("COMANDO NÃO EXECUTADO!\rVerifique se o ECF está ligado e on-line e tente novamente!\r");

class Falhas : public EcfTeste {
protected:
    uint16_t abra() { return ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_); }
};

TEST_P(Falhas, NoDeviceAnswersThatThePortDidNotOpen) {
    if (serial()) programa_->pare();
    else definaBemaFI32Ausente(true);
    EXPECT_EQ(abra(), ResultadoECF::PortaNaoAberta);
    EspereAviso(operador_, TituloErro,
                QStringLiteral("Erro ao abrir porta de comunicação!\rVerifique suas configurações no Sistema Operacional."));
    ImpFiscal_MostraErro(ResultadoECF::PortaNaoAberta);
    definaBemaFI32Ausente(false);
}

TEST_P(Falhas, AnErrorReplyIsACommandNotDone) {
    falhas({.erro = true});
    if (serial()) {
        EXPECT_EQ(abra(), ResultadoECF::ErroComunicacao);
        EXPECT_EQ(arquivoRetorno("BEMATECH_ULTIMORETORNO.TXT"), "COMANDO NAO EXECUTADO\r\n");
        EspereAviso(operador_, TituloErro, TextoErro11);
        ImpFiscal_MostraErro(ResultadoECF::ErroComunicacao);
    } else {
        // -27: the status is shown at once, and again by the check of a result without message.
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ", NaoExecutado);
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ", NaoExecutado);
        EXPECT_EQ(abra(), ResultadoECF::ParametroInvalido);
    }
    EXPECT_EQ(estado().Documento, DocumentoECF::Livre);
}

TEST_P(Falhas, AFrameRefusedOnceIsSentAgainAndTwiceIsAFailure) {
    falhas({.nak = 1});
    if (serial()) {
        EXPECT_EQ(abra(), 0);
        EXPECT_EQ(comandos().count("<ESC>|00|<ESC>"), 2);
        EXPECT_EQ(estado().Documento, DocumentoECF::Cupom);
    } else {
        // The library read NAK once: the status read again shows the command refused.
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ", NaoExecutado);
        EXPECT_EQ(abra(), ResultadoECF::ParametroInvalido);
        EXPECT_EQ(estado().Documento, DocumentoECF::Livre);
    }
}

TEST_P(Falhas, NakTwiceIsReportedAsTheLayerSays) {
    falhas({.nak = 2});
    if (serial()) {
        EXPECT_EQ(abra(), ResultadoECF::ErroComunicacao);
    } else {
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ", QStringLiteral("A Impressora FISCAL retornou \"NAK\". Comando NÃO EXECUTADO!"));
        EXPECT_EQ(abra(), ResultadoECF::ParametroInvalido);
    }
    EXPECT_EQ(estado().Documento, DocumentoECF::Livre);
}

TEST_P(Falhas, PaperOutStopsPrintingAndShowsInTheStatus) {
    falhas({.fimPapel = true});
    if (serial()) {
        EXPECT_EQ(abra(), ResultadoECF::ErroComunicacao);
        EXPECT_EQ(arquivoRetorno("BEMATECH_ULTIMORETORNO.TXT"), "FIM DE PAPEL, COMANDO NAO EXECUTADO\r\n");
        EXPECT_EQ(ImpFiscal_VerificaEstado(1, retorno_), ResultadoECF::ErroComunicacao);
        EXPECT_EQ(retorno_, "FIM DE PAPEL");
    } else {
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ",
                    QStringLiteral("** FIM DE BOBINA ** FAÇA A SUBSTITUIÇÃO IMEDIATAMENTE!\r") + NaoExecutado);
        EXPECT_EQ(abra(), ResultadoECF::ParametroInvalido);
        EXPECT_EQ(ImpFiscal_VerificaEstado(1, retorno_), 0);
        EXPECT_EQ(retorno_, "FIM DE PAPEL. ");
    }
    EXPECT_EQ(estado().COO, 0);
}

TEST_P(Falhas, NearTheEndOfThePaperIsNoError) {
    falhas({.poucoPapel = true});
    EXPECT_EQ(abra(), 0);
    if (!serial()) {
        EXPECT_EQ(ImpFiscal_VerificaEstado(1, retorno_), 0);
        EXPECT_EQ(retorno_, "POUCO PAPEL. CUPOM FISCAL ABERTO. ");
    }
}

TEST_P(Falhas, APrinterThatDoesNotAnswerTimesOut) {
    falhas({.semResposta = true});
    QElapsedTimer t;
    t.start();
    if (serial()) {
        EXPECT_EQ(abra(), ResultadoECF::ErroComunicacao);
        EXPECT_LT(t.elapsed(), 3000);
    } else {
        EspereAviso(operador_, "BEMATECH", QStringLiteral("(Bematech) Erro de Comunicação!"));
        EXPECT_EQ(abra(), ResultadoECF::ErroComunicacao);
    }
}

TEST_P(Falhas, ASlowPrinterStillAnswers) {
    falhas({.atrasoMs = 30});
    EXPECT_EQ(abra(), 0);
    EXPECT_EQ(estado().Documento, DocumentoECF::Cupom);
}

TEST_P(Falhas, TheNthCommandFails) {
    falhas({.falharNoComando = 1});
    if (serial()) {
        EXPECT_EQ(abra(), ResultadoECF::ErroComunicacao);
    } else {
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ", NaoExecutado);
        EspereAviso(operador_, "(BEMATECH MP2000 TH) ", NaoExecutado);
        EXPECT_EQ(abra(), ResultadoECF::ParametroInvalido);
    }
    EXPECT_EQ(estado().Documento, DocumentoECF::Livre);
    // Only that one: the next command goes through.
    EXPECT_EQ(abra(), 0);
    EXPECT_EQ(estado().Documento, DocumentoECF::Cupom);
}

class FalhasMFD : public EcfTeste {
protected:
    FalhasMFD() : EcfTeste(11) {}
};

TEST_F(FalhasMFD, TheLibraryRaisingGivesTwenty) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    falhas({.excecao = true});
    EXPECT_EQ(ImpFiscal_CancelaItemAnterior(1, retorno_), ResultadoECF::ExcecaoBiblioteca);
    EspereAviso(operador_, TituloErro, QStringLiteral("(ECF-ERRO) Erro 20! Comando NÃO executado!"));
    ImpFiscal_MostraErro(ResultadoECF::ExcecaoBiblioteca);
}

TEST_F(FalhasMFD, AStateReadAnsweredWithNakIsShownAndReadsAsClosed) {
    ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
    falhas({.nak = 1});
    EspereAviso(operador_, "BEMATECH", QStringLiteral("(BEMATECH) A Impressora retornou NAK. Comando NÃO EXECUTADO!"));
    bool aberto = true;
    EXPECT_EQ(ImpFiscal_CupomFiscalAberto(1, aberto), 0);
    EXPECT_FALSE(aberto);
}

// The till sells two items and is killed; started again, it finds the coupon open in the
// printer, with its items, and cancels it.
TEST_P(Falhas, ATillKilledMidCouponFindsTheOpenCouponAtRestart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test again from its start, with a station of its own: it takes the
    // parent's from the environment, and removes its own before it dies.
    const bool pai = qEnvironmentVariableIsEmpty("PDV_TESTE_PASTA");
    if (pai) qputenv("PDV_TESTE_PASTA", estacao_.pasta().toLocal8Bit());
    EXPECT_EXIT(
        {
            QDir(estacao_.pasta()).removeRecursively();
            frmMain().definaPastas(qEnvironmentVariable("PDV_TESTE_PASTA"));
            DescarteBemaFI32Simulada();
            QString r;
            if (ImpFiscal_AbreCupom(1, {}, {}, {}, r) == 0 &&
                ImpFiscal_VendeItemDepartamento(1, "1", "A", "01", "2", false, "3,00", "UN", "0,00", false, "0,00",
                                                "0,00", 0, r) == 0 &&
                ImpFiscal_VendeItemDepartamento(1, "2", "B", "02", "1", false, "4,00", "UN", "0,00", false, "0,00",
                                                "0,00", 0, r) == 0)
                ::raise(SIGKILL);
            ::_exit(1);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    if (pai) qunsetenv("PDV_TESTE_PASTA");
    DescarteBemaFI32Simulada();
    bool aberto = false;
    ASSERT_EQ(ImpFiscal_CupomFiscalAberto(1, aberto), 0);
    EXPECT_TRUE(aberto);
    QString subtotal;
    ASSERT_EQ(ImpFiscal_SubTotal(1, subtotal), 0);
    EXPECT_EQ(subtotal, "10,00");
    ASSERT_EQ(ImpFiscal_CancelaCupom(1, true, retorno_), 0);
    ASSERT_EQ(ImpFiscal_CupomFiscalAberto(1, aberto), 0);
    EXPECT_FALSE(aberto);
}

INSTANTIATE_TEST_SUITE_P(Modelos, Falhas, ::testing::Values(uint16_t(1), uint16_t(11)),
                         [](const auto& info) { return info.param == 1 ? "MP20" : "MFD"; });

// --- Noise ---------------------------------------------------------------------------------------

TEST(RuidoSerial, TheFrameReaderSkipsNoiseAndKeepsTheFramesAroundIt) {
    std::mt19937 gerador(20240517);
    std::uniform_int_distribution<int> byte(0, 255), tamanho(0, 200);
    int recebidos = 0, enviados = 0;
    ProtocoloMP20::LeitorQuadros leitor;
    for (int rodada = 0; rodada < 2000; ++rodada) {
        QByteArray ruido(tamanho(gerador), Qt::Uninitialized);
        for (char& c : ruido) c = char(byte(gerador));
        // A command as the library frames it: its reference, then the text.
        const QByteArray comando = "0001\x1B|30|\x1B";
        // Noise, a cut frame, then a whole one: the reader never crashes nor grows unbounded.
        QByteArray fluxo = ruido + ProtocoloMP20::quadro(comando).left(tamanho(gerador) % 6);
        leitor.acrescente(fluxo);
        ProtocoloMP20::Quadro q;
        while (leitor.extraia(q))
            if (q.integro && q.conteudo == comando) ++recebidos;
        leitor.limpe();
        leitor.acrescente(ProtocoloMP20::quadro(comando));
        ++enviados;
        while (leitor.extraia(q))
            if (q.integro && q.conteudo == comando) ++recebidos;
    }
    EXPECT_GE(recebidos, enviados);
}

TEST(RuidoSerial, ThePrinterSurvivesRandomCommands) {
    EstacaoTemporaria estacao;
    RelogioFixo relogio(QDateTime(QDate(2025, 6, 2), QTime(9, 0)));
    instaleRelogio(&relogio);
    std::mt19937 gerador(7);
    std::uniform_int_distribution<int> byte(0, 255), campos(0, 8), largura(0, 20), numero(0, 99);
    ECFSimulado ecf(estacao.pasta() + "ECF");
    for (int i = 0; i < 1500; ++i) {
        QByteArray c = "\x1B|" + QByteArray::number(numero(gerador)).rightJustified(2, '0') + '|';
        for (int f = campos(gerador); f > 0; --f) {
            QByteArray campo(largura(gerador), Qt::Uninitialized);
            for (char& x : campo) x = char(byte(gerador) % 3 == 0 ? '0' + byte(gerador) % 10 : byte(gerador));
            c += campo + '|';
        }
        if (byte(gerador) % 7) c += '\x1B';
        const RespostaMP20Simulada r = ExecuteComandoMP20(ecf, c);
        ASSERT_EQ(r.falha, FalhaComandoECF::Nenhuma);
    }
    // What it keeps is read back as it was.
    const EstadoECFSimulado antes = ecf.dados();
    const EstadoECFSimulado depois = ECFSimulado(estacao.pasta() + "ECF").dados();
    EXPECT_EQ(antes.COO, depois.COO);
    EXPECT_EQ(antes.GrandeTotal, depois.GrandeTotal);
    EXPECT_EQ(antes.Itens.size(), depois.Itens.size());
    instaleRelogio(nullptr);
}

TEST(RuidoSerial, TheReceiptRendererTakesAnyBytes) {
    std::mt19937 gerador(99);
    std::uniform_int_distribution<int> byte(0, 255), tamanho(0, 400);
    for (int i = 0; i < 3000; ++i) {
        QByteArray b(tamanho(gerador), Qt::Uninitialized);
        for (char& c : b) c = char(byte(gerador) % 4 == 0 ? "\x1B\x1D\x10\x0A"[byte(gerador) % 4] : byte(gerador));
        LeitorESCPOS::renderize(b);
    }
    EXPECT_EQ(LeitorESCPOS::renderize(QByteArray("ab\x1B\x45\x01" "cd\x1B\x45\x00\n\x1D\x56\x00", 14)),
              (QStringList{"**abcd**", "[CORTE]"}));
}

// The library facing a line that answers noise: every command ends with a code, never a crash.
TEST(RuidoSerial, TheLibraryReadsNoiseFromTheLine) {
    EstacaoTemporaria estacao;
    const int mestre = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    ASSERT_EQ(::grantpt(mestre), 0);
    ASSERT_EQ(::unlockpt(mestre), 0);
    termios t{};
    ::tcgetattr(mestre, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(mestre, TCSANOW, &t);
    estacao.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nDispositivo=" +
                                      QByteArray(::ptsname(mestre)) + "\r\n");
    std::atomic<bool> fim{false};
    std::thread impressora([&] {
        std::mt19937 gerador(4242);
        std::uniform_int_distribution<int> byte(0, 255), tamanho(0, 80), escolha(0, 3);
        ProtocoloMP20::LeitorQuadros leitor;
        char lido[512];
        while (!fim) {
            pollfd p{mestre, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::read(mestre, lido, sizeof lido);
            if (n <= 0) continue;
            // The reference of the last whole command frame read.
            leitor.acrescente(QByteArray(lido, n));
            ProtocoloMP20::Quadro q;
            ProtocoloMP20::Comando comando;
            while (leitor.extraia(q))
                if (q.tipo == ProtocoloMP20::Quadro::Conteudo) ProtocoloMP20::leiaComando(q.conteudo, comando);
            const QByteArray resposta = ProtocoloMP20::resposta(comando.referencia, "30", 0, 0, "123");
            QByteArray r(tamanho(gerador), Qt::Uninitialized);
            for (char& c : r) c = char(byte(gerador));
            switch (escolha(gerador)) {
            case 0: r += resposta; break;          // noise, then an answer
            case 1: r += resposta.chopped(1); break;  // a cut answer
            case 2: r.prepend(ProtocoloMP20::ACK); break;
            default: break;
            }
            if (::write(mestre, r.constData(), size_t(r.size())) < 0) break;
        }
    });
    MP20FISerial biblioteca;
    MP20FISerial::definaTempoLimite(20);
    ASSERT_EQ(biblioteca.IniPortaStr("COM1"), 1);
    int respostas = 0;
    for (int i = 0; i < 60; ++i) {
        const int r = biblioteca.FormataTX("\x1B|30|\x1B");
        EXPECT_TRUE(r == 0 || r == 1 || r == -2 || r == -3) << r;
        respostas += r == 0;
    }
    EXPECT_GT(respostas, 0);
    biblioteca.FechaPorta();
    fim = true;
    impressora.join();
    ::close(mestre);
}

}  // namespace
