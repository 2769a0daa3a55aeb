#include "partners/http/post_http.h"

#include "common/codec.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

int segundos(const QString& texto, int padrao) {
    bool ok = false;
    const int s = texto.trimmed().toInt(&ok);
    return ok && s > 0 ? std::min(s, 600) : padrao;
}

// One post with its own access manager; false when nothing (or an HTTP error) answered in time.
bool poste(const QString& endereco, const QString& esperaConexao, const QString& esperaTotal, const QByteArray& corpo,
           const QByteArray& tipo, QString& resposta) {
    resposta.clear();
    const QUrl url(endereco.contains(QLatin1String("://")) ? endereco : QStringLiteral("http://") + endereco);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    const int limiteMs = std::max(segundos(esperaConexao, 10), segundos(esperaTotal, 20)) * 1000;
    QNetworkAccessManager http;
    QNetworkRequest pedido(url);
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, tipo);
    pedido.setTransferTimeout(limiteMs);
    QNetworkReply* r = http.post(pedido, corpo);
    QByteArray lido;
    bool excedeu = false;
    QEventLoop laco;
    QObject::connect(r, &QNetworkReply::readyRead, &laco, [&] {
        lido += r->read(LimiteRespostaHTTP + 1 - lido.size());
        if (lido.size() > LimiteRespostaHTTP) {
            excedeu = true;
            r->abort();
        }
    });
    QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    limite.start(limiteMs);
    QElapsedTimer decorrido;
    decorrido.start();
    if (!r->isFinished()) laco.exec();
    const bool terminou = r->isFinished() && !excedeu && r->error() == QNetworkReply::NoError;
    if (terminou) lido += r->read(LimiteRespostaHTTP - lido.size());
    r->abort();
    delete r;
    if (!terminou) return false;
    resposta = Codec::deWin1252(lido);
    return true;
}

}  // namespace

bool HTMLPost(const QString& endereco, const QString& esperaConexao, const QString& esperaTotal, int, int,
              const QString& corpo, QString& resposta) {
    return poste(endereco, esperaConexao, esperaTotal, Codec::paraWin1252(corpo), "text/plain; charset=windows-1252",
                 resposta);
}

bool HTMLPostFormFields(const QString& endereco, const QString& esperaConexao, const QString& esperaTotal,
                        const QString& linhas, QString& resposta) {
    QByteArrayList campos;
    for (const QString& linha : linhas.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype igual = linha.indexOf(u'=');
        if (igual <= 0) continue;
        campos << QUrl::toPercentEncoding(Codec::paraWin1252(linha.left(igual))) + '=' +
                      QUrl::toPercentEncoding(Codec::paraWin1252(linha.mid(igual + 1)));
    }
    return poste(endereco, esperaConexao, esperaTotal, campos.join('&'),
                 "application/x-www-form-urlencoded", resposta);
}

QStringList LinhasRespostaHTTP(const QString& resposta) {
    QStringList linhas = QString(resposta).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    while (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

QString ValorRespostaHTTP(const QStringList& linhas, const char* chave) {
    const QString k = QString::fromLatin1(chave);
    for (const QString& l : linhas)
        if (l.startsWith(k, Qt::CaseInsensitive)) return l.mid(k.size()).trimmed();
    return {};
}
