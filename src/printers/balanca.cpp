#include "printers/balanca.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/valores.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char BalancaENQ = 0x05, BalancaSTX = 0x02, BalancaETX = 0x03;

int tempoLimiteBalancaMs = 500;
int velocidadeBalanca = 0;  // 0: the port as it is

struct EstadoLeituraBalanca {
    int ultimoRetorno = 0;
    // The device of a question the scale left unanswered: its answer may still come.
    QByteArray semResposta;
};
EstadoLeituraBalanca& estadoLeituraBalanca() {
    static EstadoLeituraBalanca e;
    return e;
}

bool logBalancaLigado() { return QFileInfo::exists(caminho(frmMain().PastaPrograma, "LOGLEITURABALANCA.ON")); }

void registreBalanca(bool ligado, const QString& texto) {
    if (ligado) frmMain().GravarLogNomeado(QStringLiteral("Leitura_Balanca"), texto);
}

speed_t velocidadeTermiosBalanca(int v) {
    switch (v) {
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 115200: return B115200;
    default: return B9600;
    }
}

// Where the first whole frame (STX, six characters, ETX) begins in what came; -1 when none did. A
// cut frame before it is no part of it.
qsizetype quadroInteiroBalanca(const QByteArray& recebidos) {
    for (qsizetype i = recebidos.indexOf(BalancaSTX); i >= 0 && i + 7 < recebidos.size();
         i = recebidos.indexOf(BalancaSTX, i + 1)) {
        const QByteArray seis = recebidos.mid(i + 1, 6);
        if (recebidos[i + 7] == BalancaETX && !seis.contains(BalancaSTX) && !seis.contains(BalancaETX)) return i;
    }
    return -1;
}

class PortaBalanca {
public:
    explicit PortaBalanca(int porta) {
        nome_ = QFile::encodeName(DispositivoPortaBalanca(porta));
        const QByteArray& nome = nome_;
        fd_ = ::open(nome.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return;
        termios t{};
        if (::tcgetattr(fd_, &t) == 0) {
            ::cfmakeraw(&t);
            if (velocidadeBalanca > 0) {
                ::cfsetispeed(&t, velocidadeTermiosBalanca(velocidadeBalanca));
                ::cfsetospeed(&t, velocidadeTermiosBalanca(velocidadeBalanca));
            }
            ::tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~PortaBalanca() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool aberta() const { return fd_ >= 0; }

    // ENQ, then this question's answer: what came, and the six characters of the frame taken
    // (empty when none was).
    QByteArray pergunte(QByteArray& seis) {
        seis.clear();
        // The frame carries nothing that ties it to its question: a late answer to an earlier one
        // must not pass for this one's. Left unanswered, that question's answer is let come first
        // (within one time limit) and dropped; whatever else waits is flushed.
        QByteArray& semResposta = estadoLeituraBalanca().semResposta;
        if (semResposta == nome_) escoe();
        ::tcflush(fd_, TCIFLUSH);
        for (char lixo[64]; ::read(fd_, lixo, sizeof lixo) > 0;) {}
        if (::write(fd_, &BalancaENQ, 1) != 1) return {};
        const QByteArray recebidos = leiaResposta(seis);
        if (seis.isEmpty()) semResposta = nome_;
        else semResposta.clear();
        return recebidos;
    }

private:
    // The time one frame takes on the line, never less than the slice a USB adapter hands its
    // bytes over in.
    int tempoQuadroMs() const {
        termios t{};
        const speed_t v = ::tcgetattr(fd_, &t) == 0 ? ::cfgetispeed(&t) : B9600;
        const int bps = v == B2400 ? 2400 : v == B4800 ? 4800 : v == B19200 ? 19200 : v == B38400 ? 38400 : v == B115200 ? 115200 : 9600;
        return qMax(20, (8 * 10 * 1000 + bps - 1) / bps);
    }

    // Even after the flush the line may still hold a copy of an earlier answer, and this
    // question's answer comes right behind it. So a frame is taken only when the next one agrees
    // with it, or when the line has then stayed quiet for a frame's time: the last frame is this
    // question's answer.
    QByteArray leiaResposta(QByteArray& seis) {
        const int quadroMs = tempoQuadroMs();
        QByteArray recebidos, candidato;
        qsizetype usados = 0;
        qint64 fimCandidato = 0;
        QElapsedTimer t;
        t.start();
        for (;;) {
            qint64 espera = tempoLimiteBalancaMs - t.elapsed();
            if (!candidato.isEmpty()) {
                const qint64 quieto = quadroMs - (t.elapsed() - fimCandidato);
                if (quieto <= 0) {
                    seis = candidato;
                    return recebidos;
                }
                espera = qMin(espera, quieto);
            }
            if (espera <= 0) return recebidos;
            pollfd p{fd_, POLLIN, 0};
            const int n = ::poll(&p, 1, int(espera));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return recebidos;
            if (n == 0) continue;
            char bytes[64];
            const ssize_t lidos = ::read(fd_, bytes, sizeof bytes);
            if (lidos <= 0) continue;
            recebidos.append(bytes, lidos);
            for (qsizetype i; (i = quadroInteiroBalanca(recebidos.mid(usados))) >= 0;) {
                const QByteArray quadro = recebidos.mid(usados + i + 1, 6);
                usados += i + 8;
                if (!candidato.isEmpty() && quadro == candidato) {
                    seis = quadro;
                    return recebidos;
                }
                candidato = quadro;
                fimCandidato = t.elapsed();
            }
        }
    }

    // What comes until a whole frame has or the time runs out, dropped: the line is only drained.
    void escoe() {
        QByteArray recebidos;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < tempoLimiteBalancaMs) {
            pollfd p{fd_, POLLIN, 0};
            const int n = ::poll(&p, 1, int(tempoLimiteBalancaMs - t.elapsed()));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            char bytes[64];
            const ssize_t lidos = ::read(fd_, bytes, sizeof bytes);
            if (lidos <= 0) continue;
            recebidos.append(bytes, lidos);
            if (quadroInteiroBalanca(recebidos) >= 0) break;
        }
    }

    QByteArray nome_;
    int fd_ = -1;
};

// The reply of one question: the frame's six characters, or the code of what went wrong.
int leiaQuadroBalanca(PortaBalanca& porta, Valor& peso) {
    QByteArray seis;
    const QByteArray recebidos = porta.pergunte(seis);
    if (recebidos.isEmpty()) return RetornoBalanca::ErroComunicacao;
    // Bytes but no frame taken: a line that carries noise, never a weight.
    if (seis.isEmpty()) return RetornoBalanca::ErroExecucao;
    return InterpreteRespostaBalanca(seis, peso);
}

QString dispositivoBalancaConfigurado() {
    QStringList ini;
    if (!CarregueINI(ArquivoConfigINI(), ini)) return {};
    return LeiaINIOriginal(SecaoConfigBalanca, ChaveDispositivoBalanca, ini).trimmed();
}

}  // namespace

int InterpreteRespostaBalanca(const QByteArray& resposta, Valor& peso) {
    peso = Valor();
    if (resposta.size() != 6) return RetornoBalanca::ErroExecucao;
    if (resposta == "IIIIII") return RetornoBalanca::PesoInstavel;
    if (resposta == "SSSSSS") return RetornoBalanca::PesoExcedido;
    if (resposta == "NNNNNN") return RetornoBalanca::PesoNegativo;
    // Only six digits are a weight: a reply with a stray character in it is garbage, not a
    // smaller number.
    for (char c : resposta)
        if (c < '0' || c > '9') return RetornoBalanca::ErroExecucao;
    peso = Valor::deInteiro(resposta.toLongLong()).divididoPor(Valor::deInteiro(1000));
    return RetornoBalanca::Sucesso;
}

QString PastaBalancaSimulada() { return comBarra(caminho(frmMain().PastaDados, "BALANCA_SIMULADA")); }

QString DispositivoPortaBalanca(int porta) {
    const QString dispositivo = dispositivoBalancaConfigurado();
    if (dispositivo.compare(QLatin1String("SIMULADOR"), Qt::CaseInsensitive) == 0)
        return caminho(PastaBalancaSimulada(), "COM" + QString::number(porta));
    if (!dispositivo.isEmpty()) return dispositivo;
    return porta > 0 ? QStringLiteral("/dev/ttyS%1").arg(porta - 1) : QString();
}

void DefinaTempoLimiteBalanca(int milissegundos) { tempoLimiteBalancaMs = milissegundos > 0 ? milissegundos : 500; }

int ConfiguraBaudRateBalanca(int velocidade) {
    if (velocidade <= 0) return RetornoBalanca::ErroParametros;
    velocidadeBalanca = velocidade;
    return RetornoBalanca::Sucesso;
}

int LeituraBalanca(int porta, int modelo, Valor& peso) {
    const bool log = logBalancaLigado();
    int& ultimo = estadoLeituraBalanca().ultimoRetorno;
    // The Toledo reading logs its own entry.
    if (modelo != 5)
        registreBalanca(log, QStringLiteral("Executando método LeituraBalanca, porta: %1. Modelo da balanca: %2")
                                 .arg(porta)
                                 .arg(modelo));
    peso = Valor();
    if (porta <= 0) return ultimo = RetornoBalanca::ErroParametros;
    if (modelo != 5) {
        PortaBalanca p(porta);
        ultimo = p.aberta() ? leiaQuadroBalanca(p, peso) : RetornoBalanca::ErroComunicacao;
        return ultimo;
    }
    const QString prefixo = QStringLiteral("Executando método LeituraBalanca_ToledoPrix3FIT");
    ultimo = 0;
    registreBalanca(log, prefixo + ", porta: " + QString::number(porta));
    PortaBalanca p(porta);
    ultimo = p.aberta() ? 1 : 0;
    registreBalanca(log, prefixo + ", chamada \"AbrePorta\". Valor iRetorno: " + QString::number(ultimo));
    if (ultimo == 1) {
        ultimo = leiaQuadroBalanca(p, peso);
        registreBalanca(log, prefixo + ", chamada \"PegaPeso\". Valor iRetorno: " + QString::number(ultimo));
        if (ultimo == 1) registreBalanca(log, prefixo + ", chamada \"FechaPorta\". Valor iRetorno: 1");
    }
    registreBalanca(log, prefixo + ". Saída do método LeituraBalanca_ToledoPrix3FIT. Valor iRetorno: " + QString::number(ultimo) +
                      ". Peso: " + ValorToTexto3Dec(peso));
    return ultimo;
}
