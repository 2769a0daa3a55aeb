#include "printers/dispositivos_nf.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"

#include <QFile>
#include <QFileInfo>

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
        if (porta == "USB") {
            dispositivo_.clear();
            return 0;
        }
        dispositivo_ = DispositivoImpressoraNF(porta);
        if (dispositivo_.isEmpty()) return -1;
        QFile f(dispositivo_);
        if (!AbraDispositivoImpressoraNF(f)) return -1;
        return 0;
    }
    int PrtPortClose(void*) override {
        dispositivo_.clear();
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
    int envie(const QByteArray& bytes) {
        if (dispositivo_.isEmpty()) return -1;
        QFile f(dispositivo_);
        if (!AbraDispositivoImpressoraNF(f)) return -1;
        return f.write(bytes) == bytes.size() ? 0 : -1;
    }
    QString dispositivo_;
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

bool AbraDispositivoImpressoraNF(QFile& f) {
    // A serial port or terminal cannot be positioned: asked to append, Qt warns on every open.
    const bool arquivo = QFileInfo(f.fileName()).isFile();
    return f.open(arquivo ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly);
}

bool EnvieDocumentoRaw(const QString& impressora, const QByteArray& bytes) {
    const QString dispositivo = DispositivoImpressoraNF(impressora);
    if (dispositivo.isEmpty()) return false;
    QFile f(dispositivo);
    if (!AbraDispositivoImpressoraNF(f)) return false;
    return f.write(bytes) == bytes.size();
}

BibliotecaHprt* bibliotecaHprt() {
    Hprt& h = hprt();
    if (h.ausente) return nullptr;
    return h.instalada ? h.instalada : &h.padrao;
}

void instaleBibliotecaHprt(BibliotecaHprt* biblioteca) { hprt().instalada = biblioteca; }
void definaBibliotecaHprtAusente(bool ausente) { hprt().ausente = ausente; }
