// The simulated query program of a loyalty network (installed as FIDELIDADE_001.PEMU beside the
// till), for the demonstration station and the tests. Called as the till calls it:
//   /TP:-CON- /FN:<reply file> /IDREDE:<network> /CARTAO:<card>
// in the program folder, it writes the reply file there from FIDELIDADE_SIMULADA/:
//   CARTOES.TXT    one card per line: card|balance|status|customer name (status 0 active,
//                  1 inactive, 5 blocked, 100 cancelled); an unknown card answers "CARTAO NAO ENCONTRADO"
//   HISTORICO.TXT  card|direction (1 taken)|company|points|day number|minutes, the card's history
//   FALHAS.INI     SemResposta=S (no reply file), Resposta=<first line>, AtrasoMs=<ms>
//   JORNAL.TXT     every call, and "<reply file> ESCRITO" once its reply is written
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QThread>

namespace {

QString argumento(const QStringList& a, const QString& prefixo) {
    for (const QString& s : a)
        if (s.startsWith(prefixo, Qt::CaseInsensitive)) return s.mid(prefixo.size());
    return {};
}

QString campos(const QStringList& c) {
    QString r;
    for (const QString& f : c) r += QChar(0xFE) + f + QChar(0xFE);
    return r;
}

QStringList linhas(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString nome = argumento(a, QStringLiteral("/FN:"));
    const QString cartao = argumento(a, QStringLiteral("/CARTAO:")).trimmed();
    // The reply's name is a file of the current folder, never a path.
    if (nome.isEmpty() || nome.contains(u'/') || nome.contains(u'\\') || nome.contains(QLatin1String(".."))) return 2;
    const QString pasta = QDir::current().filePath(QStringLiteral("FIDELIDADE_SIMULADA")) + u'/';
    {
        QFile j(pasta + QStringLiteral("JORNAL.TXT"));
        if (j.open(QIODevice::Append)) j.write((a.mid(1).join(u' ') + u'\n').toLatin1());
    }
    QSettings falhas(pasta + QStringLiteral("FALHAS.INI"), QSettings::IniFormat);
    if (const int atraso = falhas.value(QStringLiteral("AtrasoMs")).toInt(); atraso > 0) QThread::msleep(ulong(atraso));
    if (falhas.value(QStringLiteral("SemResposta")).toString().toUpper().startsWith(u'S')) return 0;
    QStringList resposta;
    if (const QString fixa = falhas.value(QStringLiteral("Resposta")).toString(); !fixa.isEmpty()) resposta << fixa;
    bool achou = false;
    for (const QString& l : linhas(pasta + QStringLiteral("CARTOES.TXT"))) {
        const QStringList c = l.trimmed().split(u'|');
        if (c.size() < 4 || c[0] != cartao) continue;
        achou = true;
        resposta << campos({QStringLiteral("0"), c[0], c[1], QString(), c[2]}) << campos({QStringLiteral("1"), QString(), c[3]});
        for (const QString& h : linhas(pasta + QStringLiteral("HISTORICO.TXT"))) {
            const QStringList x = h.trimmed().split(u'|');
            if (x.size() < 6 || x[0] != cartao) continue;
            resposta << campos({QStringLiteral("10"), QString(), x[1], QString(), x[2], x[3], QStringLiteral("1"), QString(),
                                QString(), x[4], x[5]});
        }
    }
    if (!achou && resposta.isEmpty()) resposta << QStringLiteral("CARTAO NAO ENCONTRADO");
    QSaveFile f(QDir::current().filePath(nome));
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write((resposta.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    if (!f.commit()) return 1;
    QFile j(pasta + QStringLiteral("JORNAL.TXT"));
    if (j.open(QIODevice::Append)) j.write((nome + QStringLiteral(" ESCRITO\n")).toLatin1());
    return 0;
}
