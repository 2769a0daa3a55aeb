#include "printers/dispositivos_nf.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/mensagens.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <memory>

namespace {

QString& corrente() {
    static QString nome;
    return nome;
}

class HprtDispositivo final : public BibliotecaHprt {
public:
    bool temFuncao(const char*) const override { return true; }
    int PrtPrinterCreatorW(void*& impressora, const QString& modelo) override {
        impressora = modelo == "I9" ? this : nullptr;
        return impressora ? 0 : -1;
    }
    int PrtPortOpenW(void*, const QString& porta) override {
        saida_.reset();
        if (porta == "USB") return 0;
        auto saida = std::make_unique<SaidaImpressoraNF>(DispositivoImpressoraNF(porta));
        if (!saida->aberta()) return -1;
        saida_ = std::move(saida);
        return 0;
    }
    int PrtPortClose(void*) override {
        saida_.reset();
        return 0;
    }
    int PrtFeedLine(void*, int linhas) override { return envie(QByteArray(qMax(0, linhas), '\n')); }
    int PrtCutPaper(void*, int, int) override { return envie(QByteArray("\x1D\x56\x00", 3)); }
    int PrtPrintTextW(void*, const QString& texto, int, int estilo, int) override {
        QByteArray b;
        if (estilo == 2) b += "\x1B\x45\x01";
        b += Codec::paraWin1252(texto);
        if (estilo == 2) b += QByteArray("\x1B\x45\x00", 3);
        return envie(b + '\n');
    }

private:
    // The port stays open from the library's open to its close, every write within its time limit.
    int envie(const QByteArray& bytes) { return saida_ && saida_->envie(bytes) ? 0 : -1; }
    std::unique_ptr<SaidaImpressoraNF> saida_;
};

struct Hprt {
    BibliotecaHprt* instalada = nullptr;
    bool ausente = false;
    HprtDispositivo padrao;
};

Hprt& hprt() {
    static Hprt h;
    return h;
}

}  // namespace

QString PastaImpressoraNFSimulada() { return comBarra(caminho(frmMain().PastaDados, "IMPRESSORA_NF_SIMULADA")); }

QString PortaImpressoraNFSimulada() { return caminho(PastaImpressoraNFSimulada(), "PORTA"); }

QList<ImpressoraInstalada> ImpressorasInstaladas() {
    QList<ImpressoraInstalada> lista;
    QFile f(encontreArquivo(frmMain().PastaPrograma, "IMPRESSORAS.INI"));
    if (!f.open(QIODevice::ReadOnly)) return lista;
    for (const QByteArray& bruta : f.readAll().split('\n')) {
        const QString linha = Codec::deWin1252(bruta).trimmed();
        const int igual = linha.indexOf('=');
        if (linha.startsWith(';') || linha.startsWith('[') || igual <= 0) continue;
        QString dispositivo = linha.mid(igual + 1).trimmed();
        if (dispositivo.compare(QLatin1String(DispositivoImpressoraNFSimulada), Qt::CaseInsensitive) == 0)
            dispositivo = PortaImpressoraNFSimulada();
        lista << ImpressoraInstalada{linha.left(igual).trimmed(), dispositivo};
    }
    return lista;
}

QString ImpressoraCorrente() {
    if (!corrente().isEmpty()) return corrente();
    const QList<ImpressoraInstalada> lista = ImpressorasInstaladas();
    return lista.isEmpty() ? QString() : lista.first().nome;
}

void DefinaImpressoraCorrente(const QString& nome) { corrente() = nome; }

QString DispositivoImpressoraNF(const QString& nomeOuPorta) {
    for (const ImpressoraInstalada& i : ImpressorasInstaladas())
        if (i.nome.compare(nomeOuPorta, Qt::CaseInsensitive) == 0) return i.dispositivo;
    if (nomeOuPorta.startsWith("COM", Qt::CaseInsensitive)) {
        bool ok = false;
        const int n = nomeOuPorta.mid(3).toInt(&ok);
        if (ok && n > 0) return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    return {};
}

int& TempoLimiteImpressoraNFMs() {
    static int ms = 10000;
    return ms;
}

SaidaImpressoraNF::SaidaImpressoraNF(const QString& dispositivo) : dispositivo_(dispositivo) {
    if (dispositivo.isEmpty()) return;
    const QByteArray nome = QFile::encodeName(dispositivo);
    // A plain file (made when missing) is appended to; a port is never waited on, not even to open.
    const QFileInfo info(dispositivo);
    fd_ = !info.exists() || info.isFile() ? ::open(nome.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)
                                          : ::open(nome.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

SaidaImpressoraNF::~SaidaImpressoraNF() {
    if (fd_ >= 0) ::close(fd_);
}

bool SaidaImpressoraNF::envie(const QByteArray& bytes) {
    if (fd_ < 0 || falhou_) return false;
    QElapsedTimer t;
    t.start();
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n > 0) {
            feito += n;
            recebidos_ += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        const qint64 resta = TempoLimiteImpressoraNFMs() - t.elapsed();
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && resta > 0) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, int(resta)) >= 0 || errno == EINTR) continue;
        }
        falhou_ = true;
        AviseImpressoraNFNaoRecebeu(dispositivo_, recebidos_);
        return false;
    }
    return true;
}

bool EnvieDocumentoRaw(const QString& impressora, const QByteArray& bytes) {
    SaidaImpressoraNF saida(DispositivoImpressoraNF(impressora));
    return saida.envie(bytes);
}

void AviseImpressoraNFNaoRecebeu(const QString& impressora, qint64 recebidos) {
    if (recebidos <= 0) {
        frmMain().SystemLog(QStringLiteral("Impressora não fiscal não recebeu o comprovante: ") + impressora);
        MostreErro(QStringLiteral("ATENÇÃO\r\rA impressora não recebeu o comprovante: nada foi impresso.\rVerifique se "
                                  "ela está ligada, conectada e com papel, e imprima novamente."));
        return;
    }
    // What it took may be on the paper: a reprint would double it unless the operator looks first.
    frmMain().SystemLog(QStringLiteral("Impressora não fiscal parou no meio do comprovante, depois de receber %1 bytes: %2")
                            .arg(recebidos)
                            .arg(impressora));
    MostreErro(QStringLiteral("ATENÇÃO\r\rA impressora não recebeu o comprovante inteiro: parou depois de receber %1 "
                              "bytes, e o que ela imprimiu saiu cortado.\rVerifique se ela está ligada, conectada e com "
                              "papel, e confira o que saiu antes de imprimir novamente.")
                   .arg(recebidos));
}

BibliotecaHprt* bibliotecaHprt() {
    Hprt& h = hprt();
    if (h.ausente) return nullptr;
    return h.instalada ? h.instalada : &h.padrao;
}

void instaleBibliotecaHprt(BibliotecaHprt* biblioteca) { hprt().instalada = biblioteca; }
void definaBibliotecaHprtAusente(bool ausente) { hprt().ausente = ausente; }
