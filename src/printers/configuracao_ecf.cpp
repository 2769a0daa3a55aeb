#include "printers/configuracao_ecf.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"

#include <QDir>
#include <QFile>

namespace {

QString dispositivoConfigurado() {
    QStringList ini;
    if (!CarregueINI(ArquivoConfigINI(), ini)) return {};
    // LeiaINI gives values in capitals; a path keeps its case, so the line is read as written.
    bool naSecao = false;
    for (int i = 1; i < ini.size(); ++i) {
        const QString& linha = ini[i];
        if (linha.startsWith(';')) continue;
        if (linha.contains('[') && linha.contains(']')) {
            naSecao = linha.contains(SecaoConfigECF, Qt::CaseInsensitive);
            continue;
        }
        const int igual = linha.indexOf('=');
        if (!naSecao || igual <= 0 ||
            linha.left(igual).trimmed().compare(ChaveDispositivoECF, Qt::CaseInsensitive) != 0)
            continue;
        const QString valor = linha.mid(igual + 1).section(';', 0, 0).trimmed();
        return valor.compare(DispositivoSimulador, Qt::CaseInsensitive) == 0 ? QString(DispositivoSimulador) : valor;
    }
    return {};
}

}  // namespace

QString PastaECFSimulado() { return comBarra(caminho(frmMain().PastaDados, "ECF_SIMULADO")); }

bool DispositivoECFSimulado() { return dispositivoConfigurado() == DispositivoSimulador; }

QString DispositivoPortaECF(const QString& nomePorta) {
    const QString dispositivo = dispositivoConfigurado();
    if (dispositivo == DispositivoSimulador) return caminho(PastaECFSimulado(), nomePorta.toUpper());
    if (!dispositivo.isEmpty()) return dispositivo;
    const QString n = nomePorta.mid(3);
    bool ok = false;
    const int numero = n.toInt(&ok);
    return ok && numero > 0 ? QStringLiteral("/dev/ttyS%1").arg(numero - 1) : nomePorta;
}

QString PastaRetornoMP20() {
    const QString& programa = frmMain().PastaPrograma;
    return programa.isEmpty() ? comBarra(QDir::currentPath()) : programa;
}

namespace {
QString& pastaSistemaECF() {
    static QString p = QStringLiteral("/etc/pdv/");
    return p;
}
}  // namespace

QString PastaSistemaECF() { return pastaSistemaECF(); }

void definaPastaSistemaECF(const QString& pasta) { pastaSistemaECF() = comBarra(pasta); }

QString PastaIniBemaFI32() {
    const QString programa = frmMain().PastaPrograma;
    if (QFile::exists(encontreArquivo(programa, QStringLiteral("BEMAFI32.INI")))) return comBarra(programa);
    if (QFile::exists(encontreArquivo(PastaSistemaECF(), QStringLiteral("BEMAFI32.INI")))) return PastaSistemaECF();
    return {};
}

QString PastaSaidaBemaFI32(const QString& pastaIni) {
    QStringList ini;
    QString pasta;
    if (!pastaIni.isEmpty() && CarregueINI(encontreArquivo(pastaIni, QStringLiteral("BemaFI32.ini")), ini))
        pasta = LeiaINIOriginal(QStringLiteral("Sistema"), QStringLiteral("Path"), ini).trimmed();
    return comBarra(pasta.isEmpty() ? frmMain().PastaDados : pasta);
}
