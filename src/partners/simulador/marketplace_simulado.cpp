// The simulated promotions library: a library of ours with the partner library's three entries,
// for the demonstration station and the tests. It keeps its files in "SIMULADOR" beside the
// config.xml it was started with:
//   PROMOCOES.TXT  one promotion per line, "<cProd>|<P or V>|<amount>|<promotion id>": P takes that
//                  percentage of the item's value, V that amount per whole unit sold
//   FALHAS.INI     InicioRecusado=S (the start answers 1), FalhasConsulta=N (the next N queries
//                  answer "[FALHA DE COMUNICACAO]", counted down in the file), Resposta=<text>
//                  (every query answers that text), AtrasoMs=<ms>
//   JORNAL.TXT     every call and its answer
// Amounts are fixed point (four decimals); the answer carries them with a point and two decimals.
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QXmlStreamReader>

#include <cstdint>
#include <mutex>

#define MARKETPLACE_EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

std::mutex g_trava;
QString g_pasta;
bool g_iniciada = false;
QByteArray g_resposta;  // the library owns its answer until the next call

QString arquivo(const char* nome) { return g_pasta + QString::fromLatin1(nome); }

void anote(const QString& linha) {
    if (g_pasta.isEmpty()) return;
    QFile f(arquivo("JORNAL.TXT"));
    if (f.open(QIODevice::Append))
        f.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + linha + u'\n').toUtf8());
}

QString falha(const char* chave) {
    QSettings f(arquivo("FALHAS.INI"), QSettings::IniFormat);
    // A switch is taken written as a bare key or under [Falhas], as the other simulators take it.
    const QString k = QString::fromLatin1(chave);
    return f.value(k, f.value(QStringLiteral("Falhas/") + k)).toString().trimmed();
}

// "12.3456" or "12,34" as four decimals; false for anything else.
bool decimal(QString texto, int64_t& valor) {
    texto = texto.trimmed().replace(u',', u'.');
    const qsizetype ponto = texto.indexOf(u'.');
    const QString inteira = ponto < 0 ? texto : texto.left(ponto);
    QString fracao = ponto < 0 ? QString() : texto.mid(ponto + 1);
    if (inteira.isEmpty() || inteira.size() > 12 || fracao.size() > 4) return false;
    for (QChar c : inteira + fracao)
        if (!c.isDigit()) return false;
    fracao = fracao.leftJustified(4, u'0');
    valor = inteira.toLongLong() * 10000 + fracao.toLongLong();
    return true;
}

QString texto(int64_t valor) {
    const int64_t centavos = valor / 100;  // cut, as money is
    return QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

struct Item {
    QString numero, codigo;
    int64_t quantidade = 0, unitario = 0;
};

// The items of the CF-e; false when it is not one.
bool leiaItens(const QByteArray& xml, QList<Item>& itens) {
    QXmlStreamReader r(xml);
    bool cfe = false;
    Item atual;
    bool emItem = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto nome = r.name();
            if (nome == QLatin1String("CFe")) cfe = true;
            else if (nome == QLatin1String("det")) {
                atual = Item{r.attributes().value(QLatin1String("nItem")).toString(), {}, 0, 0};
                emItem = true;
            } else if (emItem && nome == QLatin1String("cProd")) atual.codigo = r.readElementText().trimmed();
            else if (emItem && nome == QLatin1String("qCom") && !decimal(r.readElementText(), atual.quantidade)) return false;
            else if (emItem && nome == QLatin1String("vUnCom") && !decimal(r.readElementText(), atual.unitario)) return false;
        } else if (r.isEndElement() && r.name() == QLatin1String("det")) {
            itens << atual;
            emItem = false;
        }
    }
    return cfe && !r.hasError();
}

QString consulte(const QByteArray& xml) {
    if (!g_iniciada) return QStringLiteral("[NAO INICIALIZADO]");
    if (const int atraso = falha("AtrasoMs").toInt(); atraso > 0) QThread::msleep(ulong(atraso));
    if (const QString fixa = falha("Resposta"); !fixa.isEmpty()) return fixa;
    if (const int falhas = falha("FalhasConsulta").toInt(); falhas > 0) {
        QSettings f(arquivo("FALHAS.INI"), QSettings::IniFormat);
        f.setValue(QStringLiteral("FalhasConsulta"), falhas - 1);
        return QStringLiteral("[FALHA DE COMUNICACAO]");
    }
    QList<Item> itens;
    if (!leiaItens(xml, itens)) return QStringLiteral("[XML INVALIDO]");
    QFile f(arquivo("PROMOCOES.TXT"));
    QStringList promocoes;
    if (f.open(QIODevice::ReadOnly)) promocoes = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QString segmentos;
    int64_t total = 0;
    int descontados = 0;
    for (const Item& item : std::as_const(itens)) {
        for (const QString& linha : std::as_const(promocoes)) {
            const QStringList c = linha.trimmed().split(u'|');
            int64_t valor = 0;
            if (c.size() < 4 || c[0].trimmed() != item.codigo || item.codigo.isEmpty() || !decimal(c[2], valor)) continue;
            const int64_t unidades = item.quantidade / 10000;
            const int64_t bruto = item.quantidade * item.unitario / 10000;
            int64_t desconto = c[1].trimmed() == QLatin1String("P") ? bruto * valor / 1000000 : unidades * valor;
            desconto = desconto / 100 * 100;
            if (desconto <= 0) continue;
            segmentos += item.numero + u'|' + c[3].trimmed() + QStringLiteral("|-") + texto(desconto) + u'|' +
                         QString::number(std::max<int64_t>(1, unidades)) + u';';
            total += desconto;
            ++descontados;
            break;
        }
    }
    if (descontados == 0) return QStringLiteral("[SEM PROMO]");
    return QString::number(descontados) + QStringLiteral("|-") + texto(total) + u';' + segmentos;
}

}  // namespace

MARKETPLACE_EXPORTA int MarketplaceInitialize(const char* config) {
    std::lock_guard<std::mutex> trava(g_trava);
    const QString caminho = QString::fromLatin1(config ? config : "");
    g_pasta = QFileInfo(caminho).absolutePath() + QStringLiteral("/SIMULADOR/");
    QDir().mkpath(g_pasta);
    QFile f(caminho);
    int resposta = 0;
    if (!f.open(QIODevice::ReadOnly)) resposta = 2;
    else {
        QXmlStreamReader r(&f);
        bool empresa = false;
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("id_empresa"))
                empresa = !r.readElementText().trimmed().isEmpty();
        if (r.hasError() || !empresa) resposta = 2;
    }
    if (resposta == 0 && falha("InicioRecusado").toUpper().startsWith(u'S')) resposta = 1;
    g_iniciada = resposta == 0;
    anote(QStringLiteral("MarketplaceInitialize %1").arg(resposta));
    return resposta;
}

MARKETPLACE_EXPORTA const char* MarketplacePreAnaliseXml(const char* xml) {
    std::lock_guard<std::mutex> trava(g_trava);
    const QString resposta = consulte(QByteArray(xml ? xml : ""));
    anote(QStringLiteral("MarketplacePreAnaliseXml ") + resposta);
    g_resposta = resposta.toLatin1();
    return g_resposta.constData();
}

MARKETPLACE_EXPORTA int MarketplaceShutdown() {
    std::lock_guard<std::mutex> trava(g_trava);
    anote(QStringLiteral("MarketplaceShutdown"));
    g_iniciada = false;
    return 0;
}
