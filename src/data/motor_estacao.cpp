#include "data/motor_estacao.h"

#include "data/servidor_estacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <firebird/Interface.h>

namespace {

// The installed engine's root, found beside the client library without starting the engine: once
// started, it keeps the root it found, and the station's own could no longer be chosen.
QString raizMotorInstalado() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&fb_get_master_interface), &info) && info.dli_fname) {
        const QString pastaBiblioteca = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
        for (const QString& raiz : {pastaBiblioteca + QStringLiteral("/firebird/3.0"), pastaBiblioteca + QStringLiteral("/..")})
            if (QFileInfo::exists(raiz + QStringLiteral("/plugins")) && QFileInfo::exists(raiz + QStringLiteral("/intl/libfbintl.so")))
                return QDir(raiz).canonicalPath();
    }
    for (const char* raiz : {"/usr/lib/x86_64-linux-gnu/firebird/3.0", "/opt/firebird"})
        if (QFileInfo::exists(QString::fromLatin1(raiz) + QStringLiteral("/plugins"))) return QString::fromLatin1(raiz);
    return {};
}

bool ligueNoMotor(const QString& origem, const QString& destino) {
    if (QFileInfo(destino).isSymLink() || QFileInfo::exists(destino)) return true;
    return QFile::link(origem, destino);
}

// The character sets are looked up beside the library's real path: a link to it loses WIN1252.
bool copieParaMotor(const QString& origem, const QString& destino) {
    if (QFileInfo::exists(destino)) return true;
    const QString parcial = destino + QStringLiteral(".parcial");
    QFile::remove(parcial);
    return QFile::copy(QFileInfo(origem).canonicalFilePath(), parcial) && QFile::rename(parcial, destino);
}

}  // namespace

QString PastaMotorEstacao(const QString& pastaEstacao) {
    return QDir(pastaEstacao).absoluteFilePath(QStringLiteral("FIREBIRD"));
}

bool DisponhaMotorInstalado(const QString& pasta, QString* erro) {
    const QString raiz = raizMotorInstalado();
    auto falhe = [&](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    if (raiz.isEmpty()) return falhe(QStringLiteral("the installed Firebird engine was not found"));
    if (!QDir().mkpath(pasta + QStringLiteral("/intl"))) return falhe(QStringLiteral("cannot create ") + pasta);
    const bool pronto =
        ligueNoMotor(raiz + QStringLiteral("/plugins"), pasta + QStringLiteral("/plugins")) &&
        ligueNoMotor(raiz + QStringLiteral("/firebird.msg"), pasta + QStringLiteral("/firebird.msg")) &&
        ligueNoMotor(raiz + QStringLiteral("/plugins.conf"), pasta + QStringLiteral("/plugins.conf")) &&
        copieParaMotor(raiz + QStringLiteral("/intl/libfbintl.so"), pasta + QStringLiteral("/intl/libfbintl.so")) &&
        copieParaMotor(raiz + QStringLiteral("/intl/fbintl.conf"), pasta + QStringLiteral("/intl/fbintl.conf"));
    if (!pronto) return falhe(QStringLiteral("cannot lay out the engine in ") + pasta);
    return true;
}

bool PrepareMotorCompartilhado(const QString& pastaEstacao, QString* erro) {
    const QString pasta = PastaMotorEstacao(pastaEstacao);
    auto falhe = [&](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    if (!DisponhaMotorInstalado(pasta, erro) || !PrepareServidorEstacao(pastaEstacao, erro)) return false;
    // Written last: without it the folder is not taken for an engine.
    const QString conf = pasta + QStringLiteral("/firebird.conf");
    if (QFileInfo::exists(conf)) return true;
    QFile arquivo(conf);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write("ServerMode = SuperClassic\n") < 0 || !arquivo.flush())
        return falhe(QStringLiteral("cannot write ") + conf);
    return true;
}

bool UseMotorDaEstacao(const QString& pastaEstacao) {
    if (!qEnvironmentVariableIsEmpty("FIREBIRD")) return false;
    const QString pasta = PastaMotorEstacao(pastaEstacao);
    if (!QFileInfo::exists(pasta + QStringLiteral("/firebird.conf"))) return false;
    return qputenv("FIREBIRD", QFile::encodeName(pasta));
}
