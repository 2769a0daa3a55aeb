#include "printers/simulador/servidor_pty.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/processos.h"
#include "printers/protocolo_mp20.h"
#include "printers/simulador/balanca_simulada.h"
#include "printers/simulador/leitora_cmc7_simulada.h"
#include "printers/simulador/mp20_simulado.h"
#include "printers/termica_simulada.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Bytes of a frame that stop arriving for this long are dropped: the next frame starts clean.
constexpr int SilencioMs = 300;

void escrevaTudo(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype falta = bytes.size();
    while (falta > 0) {
        const ssize_t n = ::write(fd, p, size_t(falta));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        falta -= n;
    }
}

// An answer in pieces of a few bytes, each after a pause (none: all at once).
void escrevaAosPedacos(int fd, const QByteArray& bytes, int pausaMs) {
    if (pausaMs <= 0) return escrevaTudo(fd, bytes);
    constexpr int Pedaco = 3;
    for (qsizetype i = 0; i < bytes.size(); i += Pedaco) {
        if (i > 0) ::usleep(useconds_t(pausaMs) * 1000);
        escrevaTudo(fd, bytes.mid(i, Pedaco));
    }
}

// The noise the fault switches put on the line before an answer.
QByteArray ruidoAntes(const QString& ruido, const QByteArray& resposta) {
    if (ruido == QLatin1String("STX")) return QByteArray(1, ProtocoloMP20::STX);
    if (ruido == QLatin1String("NAK")) return QByteArray(1, ProtocoloMP20::NAK);
    if (ruido == QLatin1String("CORTE")) return resposta.left(resposta.size() / 2);
    return {};
}

// A cheque printer's pass as its journal shows it: ESC as "<ESC>", other control bytes as <hh>.
QString passeImpressoraCheques(const QByteArray& bytes) {
    QString t;
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u == 0x1B) t += QStringLiteral("<ESC>");
        else if (u < 0x20) t += QStringLiteral("<%1>").arg(u, 2, 16, QLatin1Char('0'));
        else t += Codec::deByte(u);
    }
    return t;
}

}  // namespace

ServidorPty::ServidorPty(TipoImpressoraSimulada tipo, const QString& pasta, const QString& link)
    : tipo_(tipo), pasta_(comBarra(pasta)), link_(link) {}

ServidorPty::~ServidorPty() {
    for (int fd : {mestre_, escravo_, sinais_, trava_})
        if (fd >= 0) ::close(fd);
}

bool ServidorPty::inicie(QString& erro) {
    QDir().mkpath(pasta_);
    // One program per printer: a second one on the same folder would split its state.
    trava_ = ::open(QFile::encodeName(caminho(pasta_, "SIMULADOR.LCK")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (trava_ < 0 || ::flock(trava_, LOCK_EX | LOCK_NB) != 0) {
        erro = QStringLiteral("a impressora simulada desta pasta já está em execução");
        return false;
    }
    mestre_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (mestre_ < 0 || ::grantpt(mestre_) != 0 || ::unlockpt(mestre_) != 0) {
        erro = QStringLiteral("pseudo-terminal indisponível");
        return false;
    }
    const QByteArray nome = ::ptsname(mestre_);
    // The program holds the slave open itself, so the till may close and open its side again
    // without the line hanging up.
    escravo_ = ::open(nome.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (escravo_ < 0) {
        erro = QStringLiteral("pseudo-terminal indisponível");
        return false;
    }
    for (int fd : {mestre_, escravo_}) {
        termios t{};
        if (::tcgetattr(fd, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(fd, TCSANOW, &t);
        }
    }
    sigset_t conjunto;
    sigemptyset(&conjunto);
    sigaddset(&conjunto, SIGTERM);
    sigaddset(&conjunto, SIGINT);
    sigaddset(&conjunto, SIGHUP);
    ::sigprocmask(SIG_BLOCK, &conjunto, nullptr);
    sinais_ = ::signalfd(-1, &conjunto, SFD_CLOEXEC);
    QFile::remove(link_);
    if (!QFile::link(QString::fromLocal8Bit(nome), link_)) {
        erro = "não foi possível criar " + link_;
        return false;
    }
    GraveArquivoProcesso(caminho(pasta_, "SIMULADOR.PID"));
    return true;
}

int ServidorPty::execute() {
    std::unique_ptr<ECFSimulado> fiscal;
    std::unique_ptr<ImpressoraTermicaSimulada> termica;
    if (tipo_ == TipoImpressoraSimulada::Fiscal) fiscal = std::make_unique<ECFSimulado>(pasta_);
    else if (tipo_ == TipoImpressoraSimulada::Termica) termica = std::make_unique<ImpressoraTermicaSimulada>(caminho(pasta_, "JORNAL.TXT"));
    std::unique_ptr<LeitoraCMC7Simulada> leitora;
    if (tipo_ == TipoImpressoraSimulada::LeitoraCheques) leitora = std::make_unique<LeitoraCMC7Simulada>(pasta_);
    ProtocoloMP20::LeitorQuadros leitor;
    QByteArray passeCheque;
    const auto anotePasseCheque = [&] {
        if (passeCheque.isEmpty()) return;
        QFile jornal(caminho(pasta_, "JORNAL.TXT"));
        if (jornal.open(QIODevice::Append)) jornal.write(Codec::paraWin1252(passeImpressoraCheques(passeCheque)) + "\r\n");
        passeCheque.clear();
    };
    bool pendente = false;
    const auto atenda = [&](const QByteArray& recebidos) {
        if (tipo_ == TipoImpressoraSimulada::Balanca) {
            int atraso = 0;
            const QByteArray resposta = RespondaBalancaSimulada(pasta_, recebidos, &atraso);
            if (atraso > 0) ::usleep(useconds_t(atraso) * 1000);
            escrevaTudo(mestre_, resposta);
            return;
        }
        if (termica) {
            termica->receba(recebidos);
            return;
        }
        if (tipo_ == TipoImpressoraSimulada::Cheques) {
            // A pass ends with the face's amount ("ESC v digits $") or the back's last bytes.
            for (const char b : recebidos) {
                passeCheque += b;
                if (passeCheque.endsWith("\x12\x1bS\x1bl") || (b == '$' && passeCheque.contains("\x1bv")))
                    anotePasseCheque();
            }
            return;
        }
        if (leitora) {
            // Each ENQ feeds the next cheque waiting: its line and a carriage return, or nothing
            // when none waits or it jammed.
            for (qsizetype i = 0; i < recebidos.count(EnqLeitoraCMC7); ++i) {
                const QString linha = leitora->proximaLinha();
                if (!linha.isEmpty()) escrevaTudo(mestre_, Codec::paraWin1252(linha) + '\r');
            }
            return;
        }
        leitor.acrescente(recebidos);
        pendente = true;
        ProtocoloMP20::Quadro q;
        while (leitor.extraia(q)) {
            if (q.tipo != ProtocoloMP20::Quadro::Conteudo) continue;
            if (!q.integro) {
                escrevaTudo(mestre_, QByteArray(1, ProtocoloMP20::NAK));
                continue;
            }
            ProtocoloMP20::Comando comando;
            if (!ProtocoloMP20::leiaComando(q.conteudo, comando)) {
                escrevaTudo(mestre_, QByteArray(1, ProtocoloMP20::NAK));
                continue;
            }
            const RespostaMP20Simulada r = ExecuteComandoMP20(*fiscal, comando.texto);
            if (fiscal->atrasoResposta() > 0) ::usleep(useconds_t(fiscal->atrasoResposta()) * 1000);
            if (r.falha == FalhaComandoECF::SemResposta) continue;
            if (r.falha == FalhaComandoECF::NAK) {
                fiscal->consumaNAK();
                escrevaTudo(mestre_, QByteArray(1, ProtocoloMP20::NAK));
                continue;
            }
            const ConfiguracaoFalhasECF& f = fiscal->falhas();
            const QByteArray resposta = ProtocoloMP20::resposta(
                comando.referencia, ProtocoloMP20::numeroComando(comando.texto), r.st1, r.st2, r.dados);
            escrevaAosPedacos(mestre_, ruidoAntes(f.ruido, resposta) + resposta, f.pausaPedacosMs);
            if (f.repeticaoMs > 0) {
                ::usleep(useconds_t(f.repeticaoMs) * 1000);
                escrevaTudo(mestre_, resposta);
            }
        }
    };
    char bytes[4096];
    for (;;) {
        pollfd fds[2] = {{mestre_, POLLIN, 0}, {sinais_, POLLIN, 0}};
        const int n = ::poll(fds, 2, SilencioMs);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        if (fds[1].revents & POLLIN) {
            // Asked to stop: what the till already sent is still taken.
            for (pollfd p{mestre_, POLLIN, 0}; ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);) {
                const ssize_t lidos = ::read(mestre_, bytes, sizeof bytes);
                if (lidos <= 0) break;
                atenda(QByteArray(bytes, lidos));
            }
            break;
        }
        if (n == 0) {
            // Silence: a frame cut in the middle will never end; a receipt line is complete.
            if (pendente) leitor.limpe();
            if (termica) termica->conclua();
            anotePasseCheque();
            pendente = false;
            continue;
        }
        if (!(fds[0].revents & POLLIN)) continue;
        const ssize_t lidos = ::read(mestre_, bytes, sizeof bytes);
        if (lidos > 0) atenda(QByteArray(bytes, lidos));
    }
    if (termica) termica->conclua();
    anotePasseCheque();
    QFile::remove(link_);
    QFile::remove(caminho(pasta_, "SIMULADOR.PID"));
    return 0;
}
