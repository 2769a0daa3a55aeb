// The simulated tank-gauge module: a small TCP server of ours for the demonstration station and the
// tests, speaking the gauge's framed exchange on the loopback. Its state lives in a folder:
//   TANQUES.TXT    one tank per line: tank|volume|capacity|nozzle codes (hexa, comma-separated);
//                  the volume is the tank's before any fueling of the automation's journal
//   DESCARGAS.TXT  fuel delivered: tank|litres per line, added to the tank
//   FALHAS.INI     Ocupado=<n> (the next n measurements answer busy), SemEco=S (chunks not
//                  echoed), EcoErrado=S (echoed with a blank after OK), Dividir=S (replies sent
//                  in small pieces), Silencio=S (commands never answered); a lying module:
//                  Tanque=<n> (records carry tank n), Volume=<text> (records carry this volume),
//                  Campos=<k> (records cut to their first k fields), each for one tank's record
//                  only as Tanque.<tank>, Volume.<tank>, Campos.<tank>; Gotejar=S (a reply begun
//                  and then one byte every 100 ms for a minute, never ended), Inundar=<MiB> (that
//                  much junk outside any reply before each answer), Segunda=<text> (each record
//                  followed by a second of the same tank carrying this volume; Segunda.<tank> for
//                  one tank's only)
//   DIARIO.TXT     every command taken and what was answered
//   PORTA.TXT      the port it listens on (given, or chosen by the system with --porta 0); another
//                  name with --arquivo-porta, so two programs of the station (the till and its PDV
//                  server) each find their own module
// The volumes move with the simulated fuelings: each "ABASTECER bico volume ... -> OK" line of the
// automation module's journal takes its litres from the tank of that nozzle.
// pdv-medidor-simulado --pasta <folder> [--porta <n>] [--arquivo-porta <name>] [--abastecimentos <journal>]
#include "common/calendario.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/valores.h"
#include "server/links/medidor/protocolo_medidor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

QString g_pasta, g_abastecimentos;

// The switches read from the file at every use (no cache: a test changes them between commands).
QStringList linhasFalhas() {
    QFile f(g_pasta + QStringLiteral("FALHAS.INI"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(u'\n');
}

QString falha(const char* chave) {
    for (const QString& l : linhasFalhas())
        if (l.section(u'=', 0, 0).trimmed().compare(QLatin1String(chave), Qt::CaseInsensitive) == 0)
            return l.section(u'=', 1).trimmed();
    return {};
}
bool ligada(const char* chave) { return falha(chave).toUpper().startsWith(u'S'); }

void anote(const QString& linha) {
    QFile f(g_pasta + QStringLiteral("DIARIO.TXT"));
    if (f.open(QIODevice::Append))
        f.write(Codec::paraWin1252(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + linha +
                                   QLatin1Char('\n')));
}

QStringList linhasArquivo(const QString& nome) {
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Codec::deWin1252(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

struct Tanque {
    int32_t numero = 0;
    Valor volume, capacidade;
    QStringList bicos;
};

// The tanks as they stand now: file volume, plus deliveries, less the fuelings of their nozzles.
QList<Tanque> tanques() {
    QList<Tanque> lista;
    for (const QString& l : linhasArquivo(g_pasta + QStringLiteral("TANQUES.TXT"))) {
        const QStringList c = l.trimmed().split(u'|');
        if (c.size() < 3 || c[0].toInt() <= 0) continue;
        Tanque t;
        t.numero = c[0].toInt();
        t.volume = TextoToValor3Dec(c[1]);
        t.capacidade = TextoToValor3Dec(c[2]);
        for (const QString& b : c.value(3).split(u',', Qt::SkipEmptyParts)) t.bicos << b.trimmed().toUpper();
        lista << t;
    }
    for (const QString& l : linhasArquivo(g_pasta + QStringLiteral("DESCARGAS.TXT"))) {
        const QStringList c = l.trimmed().split(u'|');
        for (Tanque& t : lista)
            if (c.size() >= 2 && c[0].toInt() == t.numero) t.volume += TextoToValor3Dec(c[1]);
    }
    if (!g_abastecimentos.isEmpty())
        for (const QString& l : linhasArquivo(g_abastecimentos)) {
            const qsizetype i = l.indexOf(QLatin1String("ABASTECER "));
            if (i < 0 || !l.trimmed().contains(QLatin1String("-> OK"))) continue;
            const QStringList p = l.mid(i).section(QLatin1String(" -> "), 0, 0).simplified().split(u' ');
            if (p.size() < 3) continue;
            for (Tanque& t : lista)
                if (t.bicos.contains(p[1].toUpper())) t.volume -= TextoToValor3Dec(p[2]);
        }
    return lista;
}

// A switch for one tank's record, else for every record.
QString falhaTanque(const char* chave, int32_t tanque) {
    const QString daquele = falha((QByteArray(chave) + '.' + QByteArray::number(tanque)).constData());
    return daquele.isEmpty() ? falha(chave) : daquele;
}

QString registro(const Tanque& t) {
    const QChar fe = DelimitadorCampos;
    const QString tanque = falhaTanque("Tanque", t.numero), volumeDito = falhaTanque("Volume", t.numero);
    const int campos = falhaTanque("Campos", t.numero).toInt();
    const QDateTime agora = QDateTime::currentDateTime();
    const Valor volume = t.volume < Valor() ? Valor() : t.volume;
    // Field 3 the product's height in millimetres, field 5 the water: neither is read by the till.
    const int64_t altura = t.capacidade > Valor() ? int64_t(3000) * volume.bruto() / std::max<int64_t>(1, t.capacidade.bruto()) : 0;
    QStringList c{QString::number(DataToDiaSerial(agora.toString(QStringLiteral("dd/MM/yyyy")))),
                  QString::number(agora.time().hour() * 60 + agora.time().minute()),
                  tanque.isEmpty() ? QString::number(t.numero) : tanque,
                  QString::number(altura),
                  volumeDito.isEmpty() ? ValorToTexto3Dec(volume) : volumeDito,
                  QStringLiteral("0,000")};
    if (campos > 0) c = c.mid(0, campos);
    QString r;
    for (const QString& x : std::as_const(c)) r += fe + x + fe;
    return r;
}

// A tank's record, and the second one a lying module sends after it.
QString registros(Tanque t) {
    QString r = registro(t);
    if (const QString segunda = falhaTanque("Segunda", t.numero); !segunda.isEmpty()) {
        t.volume = TextoToValor3Dec(segunda);
        r += QStringLiteral("\r\n") + registro(t);
    }
    return r;
}

int ocupadosRestantes() {
    QStringList linhas = linhasFalhas();
    for (QString& l : linhas) {
        if (l.section(u'=', 0, 0).trimmed().compare(QLatin1String("Ocupado"), Qt::CaseInsensitive) != 0) continue;
        const int n = l.section(u'=', 1).trimmed().toInt();
        if (n <= 0) return 0;
        l = QStringLiteral("Ocupado=") + QString::number(n - 1);
        QFile f(g_pasta + QStringLiteral("FALHAS.INI"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(linhas.join(u'\n').toLatin1());
        return n;
    }
    return 0;
}

QString responda(const QString& comando) {
    if (comando == medidor::ComandoUltimaMedicao) {
        QStringList linhas;
        for (const Tanque& t : tanques()) linhas << registros(t);
        return linhas.join(QStringLiteral("\r\n"));
    }
    const QStringList p = comando.split(u'|');
    if (p.size() == 3 && p[0] == QLatin1String("EXECUTE_MEDICAO")) {
        if (ocupadosRestantes() > 0) return medidor::RespostaOcupado;
        for (const Tanque& t : tanques())
            if (t.numero == p[1].toInt()) return registros(t);
        return QStringLiteral("ERRO: TANQUE NAO CADASTRADO");
    }
    return QStringLiteral("ERRO: COMANDO DESCONHECIDO");
}

void envie(QTcpSocket* s, const QByteArray& bytes, bool dividir) {
    if (!dividir) {
        s->write(bytes);
        s->flush();
        return;
    }
    for (qsizetype i = 0; i < bytes.size(); i += 7) {
        s->write(bytes.mid(i, 7));
        s->flush();
        s->waitForBytesWritten(1000);
        QThread::msleep(15);
    }
}

// Junk outside any reply, a MiB at a time, while the till still listens.
void inunde(QTcpSocket* s, int mib) {
    const QByteArray lixo(1 << 20, 'x');
    for (int i = 0; i < mib && s->state() == QAbstractSocket::ConnectedState; ++i) {
        s->write(lixo);
        while (s->bytesToWrite() > 0 && s->state() == QAbstractSocket::ConnectedState) s->waitForBytesWritten(1000);
    }
}

// A reply begun and never ended: one byte of body every 100 ms, for a minute at most.
void goteje(QTcpSocket* s, const QString& id) {
    s->write(medidor::InicioResposta + Codec::paraWin1252(id + QStringLiteral("|R")) + medidor::FimCabecalho);
    s->flush();
    auto* gotas = new QTimer(s);
    auto enviadas = std::make_shared<int>(0);
    QObject::connect(gotas, &QTimer::timeout, s, [s, gotas, enviadas] {
        if (++*enviadas > 600 || s->state() != QAbstractSocket::ConnectedState) {
            gotas->stop();
            return;
        }
        s->write("0");
        s->flush();
    });
    gotas->start(100);
}

void atenda(QTcpSocket* s) {
    auto buffer = std::make_shared<QByteArray>();
    auto pedacos = std::make_shared<QHash<QString, QString>>();
    QObject::connect(s, &QTcpSocket::readyRead, s, [s, buffer, pedacos] {
        *buffer += s->readAll();
        for (;;) {
            medidor::QuadroLido q;
            const medidor::Extracao e = medidor::ExtraiaQuadro(*buffer, q);
            if (e == medidor::Extracao::Incompleto) return;
            if (e == medidor::Extracao::Invalido) {
                anote(QStringLiteral("QUADRO INVALIDO"));
                continue;
            }
            QString& carga = (*pedacos)[q.id];
            carga += q.pedaco;
            if (!q.ultimo) {
                if (ligada("SemEco")) {
                    anote(QStringLiteral("SEM ECO ") + q.cabecalho);
                    continue;
                }
                const QString eco = q.cabecalho + (ligada("EcoErrado") ? QStringLiteral("OK ") : QStringLiteral("OK"));
                anote(QStringLiteral("ECO ") + eco);
                s->write(Codec::paraWin1252(eco));
                s->flush();
                continue;
            }
            const QString comando = carga;
            pedacos->remove(q.id);
            if (carga.size() > (1 << 20)) pedacos->clear();
            if (ligada("Silencio")) {
                anote(QStringLiteral("SILENCIO ") + comando.left(80));
                continue;
            }
            if (const int mib = falha("Inundar").toInt(); mib > 0) {
                anote(QStringLiteral("INUNDA ") + QString::number(mib) + QStringLiteral(" MiB"));
                inunde(s, mib);
            }
            if (ligada("Gotejar")) {
                anote(QStringLiteral("GOTEJA ") + comando.left(80));
                goteje(s, q.id);
                continue;
            }
            const QString corpo = responda(comando);
            anote(QStringLiteral("COMANDO ") + comando.left(80) + QStringLiteral(" -> ") +
                  QString(corpo).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")));
            envie(s, medidor::MonteResposta(q.id + QStringLiteral("|R"), corpo), ligada("Dividir"));
        }
    });
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const auto argumento = [&](const char* nome) {
        const qsizetype i = a.indexOf(QString::fromLatin1(nome));
        return i >= 0 && i + 1 < a.size() ? a[i + 1] : QString();
    };
    if (argumento("--pasta").isEmpty()) return 2;
    g_pasta = QDir(argumento("--pasta")).absolutePath() + u'/';
    g_abastecimentos = argumento("--abastecimentos");
    QDir().mkpath(g_pasta);
    QTcpServer servidor;
    if (!servidor.listen(QHostAddress::LocalHost, quint16(argumento("--porta").toInt()))) return 1;
    QObject::connect(&servidor, &QTcpServer::newConnection, &servidor, [&] {
        while (QTcpSocket* s = servidor.nextPendingConnection()) atenda(s);
    });
    // A station folder that goes away (a test's, removed) ends the module with it.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &app, [] {
        if (!QDir(g_pasta).exists()) QCoreApplication::quit();
    });
    vigia.start(1000);
    QString nomePorta = argumento("--arquivo-porta");
    if (nomePorta.isEmpty() || nomePorta.contains(u'/')) nomePorta = QStringLiteral("PORTA.TXT");
    // Written whole under another name, so a reader never sees half a number.
    QFile porta(g_pasta + nomePorta + QStringLiteral(".TMP"));
    if (!porta.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    porta.write(QByteArray::number(servidor.serverPort()));
    porta.close();
    QFile::remove(g_pasta + nomePorta);
    if (!QFile::rename(g_pasta + nomePorta + QStringLiteral(".TMP"), g_pasta + nomePorta)) return 1;
    anote(QStringLiteral("INICIO porta ") + QString::number(servidor.serverPort()));
    return app.exec();
}
