// Noise on the serial line of the MP-20 FI: a stray byte, a cut frame or a stray NAK around the
// printer's answer loses no answer and never makes the library send a command twice, unless the
// printer refused the frame.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "printers/configuracao_ecf.h"
#include "printers/mp20fi.h"
#include "printers/protocolo_mp20.h"

#include <QFile>

#include <atomic>
#include <functional>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using ProtocoloMP20::NAK;
using ProtocoloMP20::STX;

const QByteArray Comando = "\x1B|30|\x1B";
const QByteArray Dados = "000123";

// The bytes the printer writes for the frame of a reference.
using Bytes = std::function<QByteArray(const QByteArray& referencia)>;

// This frame's answer, or the part of it from de, ate bytes long (all when -1).
Bytes resposta(qsizetype de = 0, qsizetype ate = -1) {
    return [=](const QByteArray& ref) { return ProtocoloMP20::resposta(ref, "30", 0, 0, Dados).mid(de, ate); };
}
// Fixed bytes.
Bytes bytes(const QByteArray& b) {
    return [=](const QByteArray&) { return b; };
}
// An answer that is not this frame's: another reference or another command's number.
Bytes alheia(const QByteArray& referencia, const QByteArray& numero, const QByteArray& dados) {
    return [=](const QByteArray& ref) {
        return ProtocoloMP20::resposta(referencia.isEmpty() ? ref : referencia, numero, 0, 0, dados);
    };
}
Bytes juntos(std::initializer_list<Bytes> partes) {
    std::vector<Bytes> v(partes);
    return [=](const QByteArray& ref) {
        QByteArray r;
        for (const Bytes& b : v) r += b(ref);
        return r;
    };
}

// Bytes the printer writes, after a pause.
struct Trecho {
    int pausaMs;
    Bytes bytes;
};

struct Caso {
    const char* nome;
    // What the printer answers to the first, the second ... command (the last one for the rest).
    std::vector<std::vector<Trecho>> respostas;
    int resultado;  // of FormataTX
    int envios;     // commands the printer received
    int limiteMs = 0;  // the library's limit where the case gives one
};

// A printer on a pseudo-terminal that answers each whole command frame as the case says.
class ImpressoraRoteirizada {
public:
    explicit ImpressoraRoteirizada(const Caso& caso) : caso_(caso) {
        mestre_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (mestre_ < 0 || ::grantpt(mestre_) != 0 || ::unlockpt(mestre_) != 0) return;
        termios t{};
        ::tcgetattr(mestre_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(mestre_, TCSANOW, &t);
        dispositivo_ = QByteArray(::ptsname(mestre_));
        linha_ = std::thread([this] { sirva(); });
    }
    ~ImpressoraRoteirizada() {
        fim_ = true;
        if (linha_.joinable()) linha_.join();
        if (mestre_ >= 0) ::close(mestre_);
    }
    const QByteArray& dispositivo() const { return dispositivo_; }
    int recebidos() const { return recebidos_; }

private:
    void sirva() {
        ProtocoloMP20::LeitorQuadros leitor;
        char lido[256];
        while (!fim_) {
            pollfd p{mestre_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            const ssize_t n = ::read(mestre_, lido, sizeof lido);
            if (n <= 0) continue;
            leitor.acrescente(QByteArray(lido, n));
            ProtocoloMP20::Quadro q;
            while (leitor.extraia(q)) {
                ProtocoloMP20::Comando comando;
                if (q.tipo != ProtocoloMP20::Quadro::Conteudo || !q.integro ||
                    !ProtocoloMP20::leiaComando(q.conteudo, comando) || comando.texto != Comando)
                    continue;
                const size_t i = std::min(size_t(recebidos_++), caso_.respostas.size() - 1);
                for (const Trecho& t : caso_.respostas[i]) {
                    if (t.pausaMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(t.pausaMs));
                    const QByteArray b = t.bytes(comando.referencia);
                    if (::write(mestre_, b.constData(), size_t(b.size())) < 0) return;
                }
            }
        }
    }

    const Caso& caso_;
    int mestre_ = -1;
    QByteArray dispositivo_;
    std::thread linha_;
    std::atomic<bool> fim_{false};
    std::atomic<int> recebidos_{0};
};

TEST(LinhaSerial, NoiseAroundTheAnswerLosesNothingAndACommandIsSentAgainOnlyWhenRefused) {
    const QByteArray nak(1, NAK), stx(1, STX);
    const Bytes danificada = [](const QByteArray& ref) {
        QByteArray r = ProtocoloMP20::resposta(ref, "30", 0, 0, Dados);
        r.back() = char(r.back() ^ 1);
        return r;
    };
    const Caso casos[] = {
        {"resposta limpa", {{{0, resposta()}}}, 0, 1},
        {"STX solto antes", {{{0, juntos({bytes(stx), resposta()})}}}, 0, 1},
        {"STX solto, resposta depois", {{{0, bytes(stx)}, {150, resposta()}}}, 0, 1},
        {"quadro cortado antes", {{{0, juntos({resposta(0, 5), resposta()})}}}, 0, 1},
        {"quadro cortado longo antes", {{{0, juntos({bytes(stx + "\xFF\x7F" + "abc"), resposta()})}}}, 0, 1},
        {"NAK de ruido antes", {{{0, juntos({bytes(nak), resposta()})}}}, 0, 1},
        {"NAK de ruido, resposta lenta", {{{0, bytes(nak)}, {200, resposta()}}}, 0, 1},
        {"resposta com pausa no meio", {{{0, resposta(0, 6)}, {40, resposta(6)}}}, 0, 1},
        // The limit is the answer's: pauses longer than any gap between bytes are no end.
        {"resposta em pedacos lentos",
         {{{0, resposta(0, 4)}, {250, resposta(4, 4)}, {250, resposta(8, 4)}, {250, resposta(12)}}}, 0, 1},
        {"STX solto, resposta em pedacos lentos", {{{0, bytes(stx)}, {250, resposta(0, 7)}, {250, resposta(7)}}}, 0, 1},
        // What another frame left on the line is passed over; this frame's answer after it is taken.
        {"resposta atrasada de outro quadro antes", {{{0, juntos({alheia("9999", "30", "000999"), resposta()})}}}, 0, 1},
        {"resposta de outro comando antes", {{{0, juntos({alheia({}, "35", "000000000001234567"), resposta()})}}}, 0, 1},
        {"so a resposta de outro quadro", {{{0, alheia("9999", "30", "000999")}}}, 1, 1, 400},
        {"so a resposta de outro comando", {{{0, alheia({}, "35", "000000000001234567")}}}, 1, 1, 400},
        {"quadro recusado uma vez", {{{0, bytes(nak)}}, {{0, resposta()}}}, 0, 2},
        {"quadro recusado duas vezes", {{{0, bytes(nak)}}}, 1, 2},
        {"NAK e ruido sem resposta", {{{0, bytes(nak + "x@")}}}, 1, 1},
        {"resposta danificada", {{{0, danificada}}}, 1, 1},
        {"nada", {{}}, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EstacaoTemporaria estacao;
        ImpressoraRoteirizada impressora(c);
        ASSERT_FALSE(impressora.dispositivo().isEmpty());
        estacao.escreva("CONFIG.INI",
                        "[Impressora Fiscal - Configuracoes]\r\nDispositivo=" + impressora.dispositivo() + "\r\n");
        MP20FISerial biblioteca;
        // The line's own limit: far above a busy machine's slowest answer where the first frame is
        // answered; where the case waits the limit out (a refused frame, a silence), a short one.
        MP20FISerial::definaTempoLimite(c.limiteMs ? c.limiteMs : c.resultado == 0 && c.envios == 1 ? 60000 : 5000);
        ASSERT_EQ(biblioteca.IniPortaStr("COM1"), 1);
        EXPECT_EQ(biblioteca.FormataTX(QString::fromLatin1(Comando)), c.resultado);
        EXPECT_EQ(impressora.recebidos(), c.envios);
        QFile f(caminho(PastaRetornoMP20(), "MP20FI.RET"));
        if (c.resultado == 0) {
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), Dados + "\r\n");
        } else {
            EXPECT_FALSE(f.exists()) << "no answer leaves no reply file";
        }
        biblioteca.FechaPorta();
    }
}

// The simulated printer puts noise before every answer: each command is executed once and the
// layer reports no error.
class RuidoLinha : public EcfTeste {
protected:
    RuidoLinha() : EcfTeste(1) {}
};

TEST_F(RuidoLinha, ASaleWithNoiseBeforeEveryAnswerSellsEachItemOnce) {
    for (const char* ruido : {"STX", "NAK", "CORTE"}) {
        SCOPED_TRACE(ruido);
        falhas({.ruido = ruido});
        jornalNovo();
        ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_), 0);
        ASSERT_EQ(ImpFiscal_VendeItem(1, "55", "PAO", "01", "3", "0,50", "UN", "0,00", "0,00", 0, retorno_), 0);
        const QStringList comandos = jornalNovo().filter(QRegularExpression("^CMD <ESC>\\|(00|09)\\|"));
        EXPECT_EQ(comandos.size(), 2) << comandos.join('\n').toStdString();
        EXPECT_EQ(estado().Itens.size(), 1);
        falhas({});
        ASSERT_EQ(ImpFiscal_CancelaCupom(1, false, retorno_), 0);
    }
}

}  // namespace
