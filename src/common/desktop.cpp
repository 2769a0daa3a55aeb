#include "common/desktop.h"

#include "common/caminhos.h"
#include "common/operador.h"
#include "common/relogio.h"
#include "common/texto.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

struct EstadoTeclado {
    bool numLock = false, capsLock = false, scrollLock = false;
};

EstadoTeclado& teclado() {
    static EstadoTeclado estado;
    return estado;
}

QClipboard* areaTransferencia() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

}  // namespace

void DefinaNumLock(bool ligado) { teclado().numLock = ligado; }
void DefinaCapsLock(bool ligado) { teclado().capsLock = ligado; }
void DefinaScrollLock(bool ligado) { teclado().scrollLock = ligado; }
bool NumLockLigado() { return teclado().numLock; }
bool CapsLockLigado() { return teclado().capsLock; }
bool ScrollLockLigado() { return teclado().scrollLock; }

void BloqueieTeclasSistema(bool) {}
void ExibaBotaoIniciar(int) {}

void CopieParaClipboard(const QString& texto) {
    QClipboard* area = areaTransferencia();
    if (!area) return;
    if (texto.isEmpty()) area->clear();
    else area->setText(texto);
}

QString ReturnTextoClipboard() {
    QClipboard* area = areaTransferencia();
    return area ? area->text() : QString();
}

QString ReturnNomeComputador() { return UpperCaseAcentuado(QSysInfo::machineHostName()); }

bool NomeComputadorAntigoAusente() { return true; }

QString ReturnUsuarioWindows() {
    for (const char* variavel : {"USER", "USERNAME", "LOGNAME"}) {
        const QString nome = qEnvironmentVariable(variavel);
        if (!nome.isEmpty()) return UpperCaseAcentuado(nome);
    }
    return {};
}

bool ExisteParametro(const QStringList& parametros, const QString& texto) {
    const QString procurado = UpperCaseAcentuado(TireEspacos(texto));
    if (procurado.isEmpty()) return false;
    return std::any_of(parametros.begin(), parametros.end(), [&](const QString& p) {
        return UpperCaseAcentuado(TireEspacos(p)).startsWith(procurado);
    });
}

bool ExisteParametro(const QString& texto) {
    if (!QCoreApplication::instance()) return false;
    QStringList parametros;
    // The station folder comes on the command line too; "/pdv/..." is not the switch /PDV.
    for (const QString& p : QCoreApplication::arguments().mid(1))
        if (!QFileInfo(p).isDir()) parametros.append(p);
    return ExisteParametro(parametros, texto);
}

bool SelecionePasta(const QString& inicio, QString& escolhida) {
    const QString anterior = QDir::currentPath();
    const QString partida =
        !inicio.isEmpty() && QFileInfo(inicio).isDir() ? inicio : QDir::currentPath();
    QFileDialog dialogo(nullptr, QString(), partida);
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOption(QFileDialog::ShowDirsOnly, true);
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    const int resultado = operador().exibaModal(dialogo, QStringLiteral("QFileDialog"));
    const QStringList escolhidas = dialogo.selectedFiles();
    const bool escolheu = resultado == mrOk && !escolhidas.isEmpty();
    escolhida = escolheu ? comBarra(escolhidas.first()) : inicio;
    QDir::setCurrent(anterior);
    return escolheu;
}

void AguardeMilissegundos(int milissegundos) {
    if (milissegundos <= 0) return;
    // Ends when the program's clock or real time has moved that far: a clock that a test holds
    // still never hangs a wait, and one it moves ends it early.
    const qint64 fim = relogio().milissegundos() + milissegundos;
    QElapsedTimer real;
    real.start();
    const auto falta = [&] {
        return std::min(fim - relogio().milissegundos(), qint64(milissegundos) - real.elapsed());
    };
    if (!QCoreApplication::instance()) {
        while (falta() > 0) QThread::msleep(1);
        return;
    }
    // Short slices of a local loop: the program's timers and events run meanwhile.
    QEventLoop laco;
    QTimer fatia;
    fatia.setSingleShot(true);
    QObject::connect(&fatia, &QTimer::timeout, &laco, &QEventLoop::quit);
    for (qint64 resta; (resta = falta()) > 0;) {
        fatia.start(int(std::min<qint64>(resta, 10)));
        laco.exec();
    }
}

void IIfVariant(bool condicao, const QVariant& seVerdadeiro, const QVariant& seFalso,
                QVariant& alvo) {
    alvo = condicao ? seVerdadeiro : seFalso;
}
