// The check sum of the serial printer's reply frame: a reply whose sum does not match what it
// carries is never taken as the printer's answer, by the frame reader nor by the library that
// sends the command and writes the reply files the printer layer reads.
#include "common/caminhos.h"
#include "printers/configuracao_ecf.h"
#include "printers/mp20fi.h"
#include "printers/protocolo_mp20.h"
#include "support/estacao_temporaria.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using ProtocoloMP20::Quadro;

// A reply frame (ACK STX NL NH R1-R4 C1 C2 ST1 ST2 data CL CH) to the frame of that reference.
QByteArray respostaA(const QByteArray& referencia, const QByteArray& dados) {
    return ProtocoloMP20::resposta(referencia, "30", 0, 0, dados);
}

// The last two bytes are the sum, low byte first.
void someNaSoma(QByteArray& r, int baixo, int alto) {
    r[r.size() - 2] = char(uint8_t(r[r.size() - 2]) + baixo);
    r[r.size() - 1] = char(uint8_t(r[r.size() - 1]) + alto);
}

struct CasoSoma {
    const char* nome;
    QByteArray dados;
    std::function<void(QByteArray&)> altere;  // none: the reply as the printer sent it
    bool integro;
    // The reply to the frame of that reference, as the line carries it.
    QByteArray resposta(const QByteArray& referencia = "0001") const {
        QByteArray r = respostaA(referencia, dados);
        if (altere) altere(r);
        return r;
    }
};

// 300 bytes of 0xFF sum past 65 535: the sum is kept modulo 65 536.
const QByteArray Longos(300, '\xFF');

std::vector<CasoSoma> casosSoma() {
    return {
        {"the sum as sent", "123456", {}, true},
        {"a sum past 65535, modulo 65536", Longos, {}, true},
        {"low byte one more", "123456", [](QByteArray& r) { someNaSoma(r, 1, 0); }, false},
        {"low byte one less", "123456", [](QByteArray& r) { someNaSoma(r, -1, 0); }, false},
        {"high byte one more", "123456", [](QByteArray& r) { someNaSoma(r, 0, 1); }, false},
        {"the two bytes swapped", "123456", [](QByteArray& r) { std::swap(r[r.size() - 2], r[r.size() - 1]); }, false},
        {"the sum of a long reply not cut to 16 bits but to 8", Longos, [](QByteArray& r) { r[r.size() - 1] = 0; }, false},
        {"a data byte changed on the line", "123456", [](QByteArray& r) { r[12] = '9'; }, false},
        {"a status byte changed on the line", "123456", [](QByteArray& r) { r[10] = 0x01; }, false},
        {"a reference digit changed on the line", "123456", [](QByteArray& r) { r[5] = r[5] == '7' ? '8' : '7'; }, false},
    };
}

TEST(SomaQuadro, AReplyIsWholeOnlyWhenItsSumMatchesWhatItCarries) {
    for (const CasoSoma& c : casosSoma()) {
        SCOPED_TRACE(c.nome);
        ProtocoloMP20::LeitorQuadros leitor;
        const QByteArray resposta = c.resposta();
        leitor.acrescente(resposta);
        Quadro q;
        ASSERT_TRUE(leitor.extraia(q));
        EXPECT_EQ(q.tipo, Quadro::Conteudo);
        EXPECT_EQ(q.integro, c.integro);
        EXPECT_EQ(q.conteudo, resposta.mid(4, resposta.size() - 6)) << "the frame as it came";
        // What the reader hands out after a broken frame is never that frame taken as whole.
        while (leitor.extraia(q)) EXPECT_FALSE(q.integro && q.tipo == Quadro::Conteudo) << q.conteudo.toHex().constData();
    }
}

// Noise that reads as a two-byte frame whose sum happens to match (STX, length 2, then ACK and the
// answer's STX as its "content" and the answer's length as its "sum") is no frame: no answer or
// command is shorter than an answer's header, and the answer behind it is read whole.
TEST(SomaQuadro, NoiseShorterThanAnyFrameDoesNotSwallowTheAnswerBehindIt) {
    const QByteArray soStatus = respostaA("0007", {});
    ASSERT_EQ(soStatus.left(3), QByteArray("\x06\x02\x08", 3));
    ProtocoloMP20::LeitorQuadros leitor;
    leitor.acrescente(QByteArray("\x02\x02\x00", 3) + soStatus);
    Quadro q;
    bool achou = false;
    while (leitor.extraia(q))
        if (q.tipo == Quadro::Conteudo && q.integro) {
            EXPECT_FALSE(achou) << "one frame only";
            achou = true;
            EXPECT_EQ(q.conteudo, soStatus.mid(4, soStatus.size() - 6));
        }
    EXPECT_TRUE(achou) << "the answer behind the noise";
    // A frame of its own that short, its sum right, is dropped too.
    ProtocoloMP20::LeitorQuadros curto;
    curto.acrescente(ProtocoloMP20::quadro("0001ab") + soStatus);
    ASSERT_TRUE(curto.extraia(q));
    EXPECT_TRUE(q.tipo == Quadro::Conteudo && q.integro);
    EXPECT_EQ(q.conteudo, soStatus.mid(4, soStatus.size() - 6));
}

// The library on a line where the printer answers every command frame with the reply of the case,
// under the frame's reference.
class LinhaECF {
public:
    explicit LinhaECF(EstacaoTemporaria& estacao) {
        mestre_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (mestre_ < 0 || ::grantpt(mestre_) != 0 || ::unlockpt(mestre_) != 0) return;
        termios t{};
        ::tcgetattr(mestre_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(mestre_, TCSANOW, &t);
        estacao.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nDispositivo=" +
                                          QByteArray(::ptsname(mestre_)) + "\r\n");
        impressora_ = std::thread([this] {
            char lido[512];
            ProtocoloMP20::LeitorQuadros leitor;
            while (!fim_) {
                pollfd p{mestre_, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0) continue;
                const ssize_t n = ::read(mestre_, lido, sizeof lido);
                if (n <= 0) continue;
                leitor.acrescente(QByteArray(lido, n));
                Quadro q;
                ProtocoloMP20::Comando comando;
                while (leitor.extraia(q)) {
                    if (q.tipo != Quadro::Conteudo || !ProtocoloMP20::leiaComando(q.conteudo, comando)) continue;
                    const QByteArray r = resposta(comando.referencia);
                    if (::write(mestre_, r.constData(), size_t(r.size())) < 0) return;
                }
            }
        });
    }
    ~LinhaECF() {
        fim_ = true;
        if (impressora_.joinable()) impressora_.join();
        if (mestre_ >= 0) ::close(mestre_);
    }
    bool aberta() const { return mestre_ >= 0; }
    void responda(const CasoSoma& c) {
        std::lock_guard<std::mutex> trava(mutex_);
        caso_ = c;
    }

private:
    QByteArray resposta(const QByteArray& referencia) {
        std::lock_guard<std::mutex> trava(mutex_);
        return caso_.resposta(referencia);
    }
    std::mutex mutex_;
    CasoSoma caso_{};
    int mestre_ = -1;
    std::atomic<bool> fim_{false};
    std::thread impressora_;
};

TEST(SomaQuadro, TheLibraryTakesAReplyWithAWrongSumAsNoAnswerAndWritesNoReplyFile) {
    EstacaoTemporaria estacao;
    LinhaECF linha(estacao);
    ASSERT_TRUE(linha.aberta());
    MP20FISerial biblioteca;
    // Long enough for a whole reply on a busy machine; a broken one waits it out.
    MP20FISerial::definaTempoLimite(1500);
    ASSERT_EQ(biblioteca.IniPortaStr("COM1"), 1);
    const QString status = caminho(PastaRetornoMP20(), "STATUS.RET");
    const QString dados = caminho(PastaRetornoMP20(), "MP20FI.RET");
    for (const CasoSoma& c : casosSoma()) {
        SCOPED_TRACE(c.nome);
        QFile::remove(status);
        QFile::remove(dados);
        linha.responda(c);
        // A whole reply is the printer's answer (0); a broken one is a failed communication (1).
        EXPECT_EQ(biblioteca.FormataTX("\x1B|30|\x1B"), c.integro ? 0 : 1);
        EXPECT_EQ(QFile::exists(status), c.integro);
        EXPECT_EQ(QFile::exists(dados), c.integro);
    }
    biblioteca.FechaPorta();
    MP20FISerial::definaTempoLimite(5000);
}

}  // namespace
