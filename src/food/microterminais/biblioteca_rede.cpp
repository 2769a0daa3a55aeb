#include "food/microterminais/biblioteca_rede.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/processos.h"
#include "common/relogio.h"
#include "common/valores.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <deque>

namespace {

// One line from the bus is bounded: a longer one is dropped whole, up to its end, and the link
// stays. Keys wait for their terminal up to a bound; a terminal nobody serves does not grow it.
constexpr int MaximoLinha = 512;
constexpr size_t MaximoTeclasFila = 64;
// What a terminal's display was told since it was last cleared, replayed on a bus that came back.
constexpr int MaximoComandosTela = 256;

int conecte(uint16_t porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    sockaddr_in e{};
    e.sin_family = AF_INET;
    e.sin_port = htons(porta);
    e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&e), sizeof e) != 0) {
        ::close(s);
        return -1;
    }
    const int um = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
    return s;
}

// The bus link: what the two families' functions share. Used from the main thread at the start
// and from the service thread afterwards, one at a time. Once started, a link that drops is made
// again by the next call whose time has come, waiting longer after each failure (up to a bound),
// and the displays get back what they showed.
class LigacaoBarramento {
public:
    explicit LigacaoBarramento(uint16_t porta) : porta_(porta) {}
    ~LigacaoBarramento() { desligue(); }

    bool inicie() {
        desligue();
        iniciada_ = abra();
        esperaMs_ = EsperaInicialReligarBarramentoMs;
        telas_.clear();
        return iniciada_;
    }
    void comando(uint8_t terminal, const QByteArray& linha, bool limpa) {
        const bool ligada = religue();
        QList<QByteArray>& tela = telas_[terminal];
        if (limpa) tela.clear();
        if (tela.size() < MaximoComandosTela) tela.append(linha);
        if (ligada) envie(linha);
    }
    uint8_t tecla(uint8_t terminal) {
        if (religue()) leiaDisponivel(0);
        std::deque<uint8_t>& fila = teclas_[terminal];
        if (fila.empty()) return 0;
        const uint8_t c = fila.front();
        fila.pop_front();
        return c;
    }
    void feche() {
        iniciada_ = false;
        envie(QByteArrayLiteral("FECHE"));
        desligue();
    }

private:
    bool abra() {
        abrindo_ = true;
        const bool ok = inicieConexao();
        abrindo_ = false;
        return ok;
    }
    bool inicieConexao() {
        s_ = conecte(porta_);
        if (s_ < 0) return false;
        if (!envie(QByteArrayLiteral("INICIO"))) return false;
        // The answer comes before any key: wait for it a short while.
        for (int i = 0; i < 50 && s_ >= 0; ++i) {
            leiaDisponivel(100);
            if (!resposta_.isEmpty()) break;
        }
        const bool ok = resposta_ == "OK";
        resposta_.clear();
        if (!ok) desligue();
        return ok;
    }
    // Whether the link is up, made again when it dropped and the wait is over.
    bool religue() {
        if (s_ >= 0) return true;
        if (!iniciada_ || relogio().milissegundos() < proximaTentativa_) return false;
        const QString nome = QStringLiteral("Barramento dos microterminais (porta ") + QString::number(porta_) + QLatin1Char(')');
        if (!abra()) {
            frmMain().SystemLog(nome + QStringLiteral(" indisponível; nova tentativa em ") +
                                QString::number(esperaMs_ / 1000.0, 'f', 1) + QStringLiteral(" s"));
            proximaTentativa_ = relogio().milissegundos() + esperaMs_;
            esperaMs_ = std::min(esperaMs_ * 2, EsperaMaximaReligarBarramentoMs);
            return false;
        }
        frmMain().SystemLog(nome + QStringLiteral(" religado"));
        esperaMs_ = EsperaInicialReligarBarramentoMs;
        for (auto it = telas_.cbegin(); it != telas_.cend() && s_ >= 0; ++it)
            for (const QByteArray& linha : it.value()) envie(linha);
        return s_ >= 0;
    }
    bool envie(QByteArray linha) {
        if (s_ < 0) return false;
        linha.append('\n');
        if (::send(s_, linha.constData(), size_t(linha.size()), MSG_NOSIGNAL) != linha.size()) {
            caiu();
            return false;
        }
        return true;
    }
    void leiaDisponivel(int esperaMs) {
        if (s_ < 0) return;
        pollfd p{s_, POLLIN, 0};
        if (::poll(&p, 1, esperaMs) <= 0) return;
        char buf[4096];
        const ssize_t n = ::recv(s_, buf, sizeof buf, MSG_DONTWAIT);
        if (n <= 0) {
            caiu();
            return;
        }
        entrada_.append(buf, int(n));
        int fim;
        while ((fim = entrada_.indexOf('\n')) >= 0) {
            if (!descartando_) trate(entrada_.left(fim).trimmed());
            descartando_ = false;
            entrada_.remove(0, fim + 1);
        }
        if (entrada_.size() > MaximoLinha) {
            if (!descartando_)
                frmMain().SystemLog(QStringLiteral("Barramento dos microterminais: linha maior que ") +
                                    QString::number(MaximoLinha) + QStringLiteral(" bytes descartada"));
            descartando_ = true;
            entrada_.clear();
        }
    }
    void trate(const QByteArray& linha) {
        const QList<QByteArray> p = linha.split(' ');
        if (p.size() == 3 && p[0] == "TECLA") {
            bool okT = false, okC = false;
            const int t = p[1].toInt(&okT), c = p[2].toInt(&okC);
            if (okT && okC && t >= 0 && t <= 255 && c > 0 && c <= 255) {
                std::deque<uint8_t>& fila = teclas_[uint8_t(t)];
                if (fila.size() < MaximoTeclasFila) fila.push_back(uint8_t(c));
            }
        } else if (p.size() == 1 && (p[0] == "OK" || p[0] == "RECUSADO")) {
            resposta_ = p[0];
        }
    }
    // The peer closed or failed: the next call after the wait makes the link again.
    void caiu() {
        const bool estava = s_ >= 0;
        desligue();
        if (!estava || !iniciada_ || abrindo_) return;
        frmMain().SystemLog(QStringLiteral("Barramento dos microterminais (porta ") + QString::number(porta_) +
                            QStringLiteral(") perdido"));
        proximaTentativa_ = relogio().milissegundos() + esperaMs_;
    }
    void desligue() {
        if (s_ >= 0) ::close(s_);
        s_ = -1;
        entrada_.clear();
        descartando_ = false;
    }

    uint16_t porta_;
    int s_ = -1;
    bool iniciada_ = false, abrindo_ = false, descartando_ = false;
    qint64 proximaTentativa_ = 0;
    int esperaMs_ = EsperaInicialReligarBarramentoMs;
    QByteArray entrada_, resposta_;
    QHash<uint8_t, std::deque<uint8_t>> teclas_;
    QHash<uint8_t, QList<QByteArray>> telas_;
};

QByteArray num(int n) { return QByteArray::number(n); }

class WTechLptRede final : public BibliotecaWTechLpt {
public:
    explicit WTechLptRede(uint16_t porta) : l_(porta) {}
    int32_t ConfigLpt(uint16_t, uint16_t) override { return l_.inicie() ? 1 : 0; }
    void Dll_Clear(uint8_t t) override { l_.comando(t, "LIMPE " + num(t), true); }
    void Dll_PosCur(uint8_t t, uint8_t l, uint8_t c) override { l_.comando(t, "CURSOR " + num(t) + ' ' + num(l) + ' ' + num(c), false); }
    void Dll_Display(uint8_t t, const QByteArray& texto) override { l_.comando(t, "TEXTO " + num(t) + ' ' + texto.toHex(), false); }
    void Dll_Echo(uint8_t t, uint8_t c) override { l_.comando(t, "ECO " + num(t) + ' ' + num(c), false); }
    uint8_t Dll_Get(uint8_t t) override { return l_.tecla(t); }
    void Dll_Close() override { l_.feche(); }

private:
    LigacaoBarramento l_;
};

class WiCommRede final : public BibliotecaWiComm {
public:
    explicit WiCommRede(uint16_t porta) : l_(porta) {}
    bool exporta(const char*) const override { return true; }
    int32_t ConfigWi(uint16_t, uint16_t) override { return l_.inicie() ? 1 : 0; }
    void WiApagarTela(uint8_t t) override { l_.comando(t, "LIMPE " + num(t), true); }
    void WiPosicao(uint8_t t, uint8_t l, uint8_t c) override { l_.comando(t, "CURSOR " + num(t) + ' ' + num(l) + ' ' + num(c), false); }
    void WiExibirTexto(uint8_t t, const QByteArray& texto) override { l_.comando(t, "TEXTO " + num(t) + ' ' + texto.toHex(), false); }
    void WiExibirCaracter(uint8_t t, uint8_t c) override { l_.comando(t, "ECO " + num(t) + ' ' + num(c), false); }
    uint8_t WiGet(uint8_t t) override { return l_.tecla(t); }
    void WiClose() override { l_.feche(); }

private:
    LigacaoBarramento l_;
};

std::unique_ptr<QProcess>& programa() {
    static std::unique_ptr<QProcess> p;
    return p;
}

bool escutando(uint16_t porta) {
    const int s = conecte(porta);
    if (s < 0) return false;
    ::close(s);
    return true;
}

// The simulator with its panel, when the settings ask for it and nothing listens yet.
void inicieProgramaSeNecessario(const QStringList& ini, uint16_t porta, int terminais) {
    if (LeiaINI(QStringLiteral("Simulador"), QStringLiteral("Painel"), ini) != u"SIM" || escutando(porta)) return;
    std::unique_ptr<QProcess>& p = programa();
    if (p && p->state() != QProcess::NotRunning) return;
    p = std::make_unique<QProcess>();
    PrepareProcessoFilho(*p);
    p->setProgram(caminho(QCoreApplication::applicationDirPath(), QLatin1String(ProgramaMicroterminais)));
    p->setArguments({QString::number(porta), caminho(frmMain().PastaDados, QStringLiteral("MICROTERMINAIS_SIMULADOS")),
                     QString::number(qMax(1, terminais))});
    p->start();
    // It prints its port once it listens.
    if (p->waitForStarted(5000) && p->waitForReadyRead(10000)) return;
    frmMain().SystemLog(QStringLiteral("Microterminais simulados não iniciados: ") + p->errorString());
    EncerreProcesso(*p);
    p.reset();
}

uint16_t portaDoSimulador(const QString& pasta, const char* arquivo, const char* secaoQuantidade, const char* chaveQuantidade) {
    QStringList ini;
    const QString nome = encontreArquivo(pasta, QLatin1String(arquivo));
    if (!QFileInfo::exists(nome) || !CarregueINI(nome, ini)) return 0;
    const int porta = TextoToInteiro(LeiaINI(QStringLiteral("Simulador"), QStringLiteral("Porta"), ini));
    if (porta <= 0 || porta > 65535) return 0;
    inicieProgramaSeNecessario(ini, uint16_t(porta),
                               TextoToInteiro(LeiaINI(QLatin1String(secaoQuantidade), QLatin1String(chaveQuantidade), ini)));
    return uint16_t(porta);
}

}  // namespace

std::unique_ptr<BibliotecaWTechLpt> AbraWTechLptRede(const QString& pastaPrograma) {
    const uint16_t porta = portaDoSimulador(pastaPrograma, "TVT100.ini", "ListaTerminal", "NTerminais");
    return porta ? std::make_unique<WTechLptRede>(porta) : nullptr;
}

std::unique_ptr<BibliotecaWiComm> CarregueWiCommRede(const QString& pastaPrograma, const QString& nome) {
    if (nome.compare(QLatin1String(ArquivoWiComm), Qt::CaseInsensitive) != 0) return nullptr;
    const uint16_t porta = portaDoSimulador(pastaPrograma, "WiComm.ini", "RelacaoTerminais", "NTerm");
    return porta ? std::make_unique<WiCommRede>(porta) : nullptr;
}

void PareProgramaMicroterminais() {
    std::unique_ptr<QProcess>& p = programa();
    if (!p) return;
    EncerreProcesso(*p);
    p.reset();
}
