// The simulated EssoCARD terminal software, for the tests and the demonstration station:
//   pdv-essocard-simulado --pasta <exchange folder>
// Every 100 ms it takes a complete request ENVnnn.TXT of the folder and answers RESPnnn.TXT
// (written under .TMP, then moved): the request's first 41 characters, the terminal's printer
// number (3 digits), the coupon it issued (8 digits) and the request's sequence (6 digits), padded
// with blanks to 126. Its files, in the folder's SIMULADOR/:
//   ESSOCARD.INI  NumeroECF= (7 unless given); Resposta= "recusa" (coupon 0), "silencio" (the
//                 request is taken and never answered), "lixo" (a line that is no answer)
//   CUPOM.TXT     the last coupon it issued
//   JORNAL.TXT    every request and its answer
// It ends on SIGTERM or when the folder goes away.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <csignal>

namespace {

volatile std::sig_atomic_t g_fim = 0;
void termine(int) { g_fim = 1; }

QByteArray leia(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
}

void grave(const QString& arquivo, const QByteArray& bytes) {
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

void anote(const QString& pasta, const QString& linha) {
    QFile j(pasta + QStringLiteral("JORNAL.TXT"));
    if (j.open(QIODevice::Append))
        j.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + linha + u'\n').toLatin1());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::signal(SIGTERM, termine);
    const QStringList a = app.arguments();
    const int i = a.indexOf(QStringLiteral("--pasta"));
    if (i < 0 || i + 1 >= a.size()) return 2;
    const QString pasta = QDir(a[i + 1]).absolutePath() + u'/';
    const QString simulador = pasta + QStringLiteral("SIMULADOR/");
    QDir().mkpath(simulador);
    while (!g_fim && QDir(pasta).exists()) {
        const QStringList pedidos = QDir(pasta).entryList({QStringLiteral("ENV*.TXT")}, QDir::Files, QDir::Name);
        for (const QString& nome : pedidos) {
            const QString sufixo = nome.mid(3, nome.size() - 7);
            const QString linha = QString::fromLatin1(leia(pasta + nome)).section(u'\r', 0, 0).section(u'\n', 0, 0);
            QSettings ini(simulador + QStringLiteral("ESSOCARD.INI"), QSettings::IniFormat);
            const QString resposta = ini.value(QStringLiteral("Resposta")).toString().trimmed().toLower();
            QFile::remove(pasta + nome);
            if (linha.size() < 48) {
                anote(simulador, nome + QStringLiteral(" incompleto: ") + linha);
                continue;
            }
            if (resposta == QLatin1String("silencio")) {
                anote(simulador, nome + QStringLiteral(" = silencio: ") + linha);
                continue;
            }
            QString r;
            if (resposta == QLatin1String("lixo")) {
                r = QStringLiteral("#@!LIXO!@#");
            } else {
                int cupom = QString::fromLatin1(leia(simulador + QStringLiteral("CUPOM.TXT"))).trimmed().toInt();
                if (resposta == QLatin1String("recusa")) cupom = 0;
                else grave(simulador + QStringLiteral("CUPOM.TXT"), QByteArray::number(++cupom));
                const int ecf = ini.value(QStringLiteral("NumeroECF"), 7).toInt();
                r = linha.left(41) + QStringLiteral("%1%2").arg(ecf, 3, 10, QLatin1Char('0')).arg(cupom, 8, 10, QLatin1Char('0')) +
                    linha.mid(42, 6);
                r = r.leftJustified(126, u' ');
            }
            grave(pasta + QStringLiteral("RESP") + sufixo + QStringLiteral(".TMP"), (r + QStringLiteral("\r\n")).toLatin1());
            QFile::remove(pasta + QStringLiteral("RESP") + sufixo + QStringLiteral(".TXT"));
            QFile::rename(pasta + QStringLiteral("RESP") + sufixo + QStringLiteral(".TMP"),
                          pasta + QStringLiteral("RESP") + sufixo + QStringLiteral(".TXT"));
            anote(simulador, nome + QStringLiteral(": ") + linha + QStringLiteral(" = ") + r);
        }
        QThread::msleep(100);
    }
    return 0;
}
