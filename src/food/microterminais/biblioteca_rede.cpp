#include "food/microterminais/biblioteca_rede.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/processos.h"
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

#include <deque>

namespace {

// One command line and its answer are bounded: a peer that sends more is dropped.
constexpr int MaximoLinha = 512;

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
// and from the service thread afterwards, one at a time.
class LigacaoBarramento {
public:
    explicit LigacaoBarramento(uint16_t porta) : porta_(porta) {}
    ~LigacaoBarramento() { desligue(); }

    bool inicie() {
        desligue();
        s_ = conecte(porta_);
        if (s_ < 0) return false;
        if (!envie(QByteArrayLiteral("INICIO"))) return false;
        // The answer comes before any key: wait for it a short while.
        for (int i = 0; i < 50; ++i) {
            leiaDisponivel(100);
            if (!resposta_.isEmpty()) break;
        }
        const bool ok = resposta_ == "OK";
        resposta_.clear();
        if (!ok) desligue();
        return ok;
    }
    void comando(const QByteArray& linha) { envie(linha); }
    uint8_t tecla(uint8_t terminal) {
        leiaDisponivel(0);
        std::deque<uint8_t>& fila = teclas_[terminal];
        if (fila.empty()) return 0;
        const uint8_t c = fila.front();
        fila.pop_front();
        return c;
    }
    void feche() {
        envie(QByteArrayLiteral("FECHE"));
        desligue();
    }

private:
    bool envie(QByteArray linha) {
        if (s_ < 0) return false;
        linha.append('\n');
        if (::send(s_, linha.constData(), size_t(linha.size()), MSG_NOSIGNAL) != linha.size()) {
            desligue();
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
            desligue();
            return;
        }
        entrada_.append(buf, int(n));
        int fim;
        while ((fim = entrada_.indexOf('\n')) >= 0) {
            trate(entrada_.left(fim).trimmed());
            entrada_.remove(0, fim + 1);
        }
        if (entrada_.size() > MaximoLinha) desligue();
    }
    void trate(const QByteArray& linha) {
        const QList<QByteArray> p = linha.split(' ');
        if (p.size() == 3 && p[0] == "TECLA") {
            bool okT = false, okC = false;
            const int t = p[1].toInt(&okT), c = p[2].toInt(&okC);
            if (okT && okC && t >= 0 && t <= 255 && c > 0 && c <= 255) teclas_[uint8_t(t)].push_back(uint8_t(c));
        } else if (p.size() == 1 && (p[0] == "OK" || p[0] == "RECUSADO")) {
            resposta_ = p[0];
        }
    }
    void desligue() {
        if (s_ >= 0) ::close(s_);
        s_ = -1;
        entrada_.clear();
    }

    uint16_t porta_;
    int s_ = -1;
    QByteArray entrada_, resposta_;
    QHash<uint8_t, std::deque<uint8_t>> teclas_;
};

QByteArray num(int n) { return QByteArray::number(n); }

class WTechLptRede final : public BibliotecaWTechLpt {
public:
    explicit WTechLptRede(uint16_t porta) : l_(porta) {}
    int32_t ConfigLpt(uint16_t, uint16_t) override { return l_.inicie() ? 1 : 0; }
    void Dll_Clear(uint8_t t) override { l_.comando("LIMPE " + num(t)); }
    void Dll_PosCur(uint8_t t, uint8_t l, uint8_t c) override { l_.comando("CURSOR " + num(t) + ' ' + num(l) + ' ' + num(c)); }
    void Dll_Display(uint8_t t, const QByteArray& texto) override { l_.comando("TEXTO " + num(t) + ' ' + texto.toHex()); }
    void Dll_Echo(uint8_t t, uint8_t c) override { l_.comando("ECO " + num(t) + ' ' + num(c)); }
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
    void WiApagarTela(uint8_t t) override { l_.comando("LIMPE " + num(t)); }
    void WiPosicao(uint8_t t, uint8_t l, uint8_t c) override { l_.comando("CURSOR " + num(t) + ' ' + num(l) + ' ' + num(c)); }
    void WiExibirTexto(uint8_t t, const QByteArray& texto) override { l_.comando("TEXTO " + num(t) + ' ' + texto.toHex()); }
    void WiExibirCaracter(uint8_t t, uint8_t c) override { l_.comando("ECO " + num(t) + ' ' + num(c)); }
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
