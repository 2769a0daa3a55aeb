// The simulated bank's digital-wallet service on the loopback: HTTPS that asks the client's
// certificate (signed by the CA it is given), the OAuth token endpoint and the orders' REST calls
// the till makes. The customer pays an open order after the till has read it a few times; a cart
// created again is answered with the order made for it first.
//
//   pdv-carteira-itau-simulada --pasta DIR --certificado CRT --chave KEY --ca CA
//                              --api-key K --segredo S [--porta N]
//
// In DIR: PORTA.TXT (the port it listens on), PEDIDOS.JSON (the orders, rewritten after each
// change), JORNAL.TXT (each call and what it did) and FALHAS.INI, read at every call, one switch a
// line: RECUSA (an error answer), SILENCIO (no answer), LIXO (garbage), LENTO=ms, TOKEN_INVALIDO=n
// (the next n calls answer "Authentication Failed"), CONSULTAS=n (reads before the customer acts,
// 2 by default), PAGAMENTO=RECUSADO (the customer refuses: the order is cancelled), RECUSA_STATUS
// (a status change answers an error, the order unchanged), SEM_STATUS (a read's answer comes cut,
// without the order's status), VALOR_PAGO=v (the customer's payment told with the amount v),
// RESPOSTA_CANCELAMENTO=VAZIA|NULA|OUTRO (a cancellation or refund answered with an empty data,
// a null one, or another order's, nothing done).
#include "common/leitor_http.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <QUrlQuery>

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>

namespace {

constexpr qsizetype LimitePedido = 256 * 1024;

struct Servico {
    QDir pasta;
    QString apiKey, segredo;
    QSet<QString> tokens;
    QJsonObject pedidos;  // by order id
    int sequencia = 0;

    void jornal(const QString& linha) const {
        QFile f(pasta.filePath(QStringLiteral("JORNAL.TXT")));
        if (f.open(QIODevice::Append))
            f.write((QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + linha + u'\n').toUtf8());
    }
    void salve() const {
        QSaveFile f(pasta.filePath(QStringLiteral("PEDIDOS.JSON")));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QJsonDocument(pedidos).toJson());
            f.commit();
        }
    }
    void carregue() {
        QFile f(pasta.filePath(QStringLiteral("PEDIDOS.JSON")));
        if (f.open(QIODevice::ReadOnly)) pedidos = QJsonDocument::fromJson(f.readAll()).object();
        sequencia = int(pedidos.size());
    }
    QMap<QString, QString> falhas() const {
        QMap<QString, QString> m;
        QFile f(pasta.filePath(QStringLiteral("FALHAS.INI")));
        if (!f.open(QIODevice::ReadOnly)) return m;
        for (const QByteArray& bruta : f.readAll().split('\n')) {
            const QString l = QString::fromUtf8(bruta).trimmed();
            if (l.isEmpty() || l.startsWith(u'[')) continue;
            const int igual = l.indexOf(u'=');
            m.insert(igual < 0 ? l.toUpper() : l.left(igual).trimmed().toUpper(), igual < 0 ? QString() : l.mid(igual + 1).trimmed());
        }
        return m;
    }
    // One call less of the invalid tokens switch.
    bool consumaTokenInvalido() {
        QFile f(pasta.filePath(QStringLiteral("FALHAS.INI")));
        if (!f.open(QIODevice::ReadOnly)) return false;
        QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
        f.close();
        bool usado = false;
        for (QString& l : linhas) {
            if (!l.trimmed().toUpper().startsWith(QLatin1String("TOKEN_INVALIDO="))) continue;
            const int n = l.mid(l.indexOf(u'=') + 1).trimmed().toInt();
            if (n <= 0) continue;
            l = QStringLiteral("TOKEN_INVALIDO=") + QString::number(n - 1);
            usado = true;
        }
        if (usado) {
            QSaveFile s(f.fileName());
            if (s.open(QIODevice::WriteOnly)) {
                s.write(linhas.join(u'\n').toUtf8());
                s.commit();
            }
        }
        return usado;
    }
};

struct Resposta {
    int status = 200;
    QByteArray corpo;
    bool silencio = false;
};

Resposta json(int status, const QJsonObject& o) { return {status, QJsonDocument(o).toJson(QJsonDocument::Compact)}; }
Resposta erro(int status, const QString& mensagem) {
    return json(status, {{"message", mensagem}, {"errorCode", QString::number(status)}});
}

Resposta atenda(Servico& s, const QByteArray& metodo, const QString& caminho, const QMap<QByteArray, QByteArray>& cab,
                const QByteArray& corpo) {
    const auto f = s.falhas();
    s.jornal(QString::fromLatin1(metodo) + u' ' + caminho);
    if (f.contains(QStringLiteral("SILENCIO"))) return {0, {}, true};
    if (f.contains(QStringLiteral("LIXO"))) return {200, "%%% \x01lixo{{{"};
    if (f.contains(QStringLiteral("RECUSA"))) return erro(400, QStringLiteral("Requisição recusada pelo banco"));

    if (caminho == QLatin1String("/api/oauth/token")) {
        const QUrlQuery q(QString::fromUtf8(corpo));
        if (metodo != "POST" || q.queryItemValue(QStringLiteral("grant_type")) != QLatin1String("client_credentials") ||
            q.queryItemValue(QStringLiteral("client_id")) != s.apiKey ||
            q.queryItemValue(QStringLiteral("client_secret")) != s.segredo) {
            s.jornal(QStringLiteral("token recusado"));
            return json(401, {{"error", "invalid_client"}});
        }
        const QString token = QString::number(QRandomGenerator::global()->generate64(), 16);
        s.tokens.insert(token);
        s.jornal(QStringLiteral("token emitido"));
        return json(200, {{"access_token", token}, {"token_type", "Bearer"}, {"expires_in", 300}});
    }
    static const QRegularExpression base(
        QStringLiteral("^/sandbox/pagamentos_iti/v1/clientes/([^/]+)/contratos/([^/]+)(/.*)$"));
    const auto m = base.match(caminho);
    if (!m.hasMatch()) return erro(404, QStringLiteral("Recurso não encontrado"));
    const QString autorizacao = QString::fromUtf8(cab.value("authorization"));
    if (cab.value("x-itau-apikey") != s.apiKey.toUtf8() || !autorizacao.startsWith(QLatin1String("Bearer ")) ||
        !s.tokens.contains(autorizacao.mid(7)) || s.consumaTokenInvalido()) {
        s.jornal(QStringLiteral("Authentication Failed"));
        return {401, "{\"fault\":\"Authentication Failed\"}"};
    }
    const QString resto = m.captured(3);
    // A cancellation or refund answered as a lying bank would, nothing done.
    const QString mentira = f.value(QStringLiteral("RESPOSTA_CANCELAMENTO")).toUpper();
    if (!mentira.isEmpty() && (metodo == "DELETE" || resto.endsWith(QLatin1String("/cancelamento")))) {
        s.jornal(QStringLiteral("cancelamento respondido ") + mentira);
        if (mentira == QLatin1String("NULA")) return {200, "{\"data\":null}"};
        if (mentira == QLatin1String("OUTRO"))
            return json(200, {{"data", QJsonObject{{"id_pedido", "PED999999"}, {"id_transacao", "TRN999999"}, {"status", "Cancelado"}}}});
        return json(200, {{"data", QJsonObject{}}});
    }
    static const QRegularExpression pedidos(QStringLiteral("^/lojas/([^/]+)/caixas/([^/]+)/pedidos(?:/([^/]+))?$"));
    static const QRegularExpression estorno(QStringLiteral("^/transacoes/([^/]+)/cancelamento$"));
    if (const auto e = estorno.match(resto); e.hasMatch() && metodo == "POST") {
        for (auto it = s.pedidos.begin(); it != s.pedidos.end(); ++it) {
            QJsonObject p = it.value().toObject();
            if (p.value("id_transacao").toString() != e.captured(1)) continue;
            if (p.value("status").toString() == QLatin1String("Cancelado"))
                return erro(409, QStringLiteral("Transação já estornada"));
            p["status"] = "Cancelado";
            *it = p;
            s.salve();
            s.jornal(QStringLiteral("estorno ") + e.captured(1));
            return json(200, {{"data", p}});
        }
        return erro(404, QStringLiteral("Transação não encontrada"));
    }
    const auto pm = pedidos.match(resto);
    if (!pm.hasMatch()) return erro(404, QStringLiteral("Recurso não encontrado"));
    const QString id = pm.captured(3);
    if (id.isEmpty()) {
        if (metodo != "POST") return erro(405, QStringLiteral("Método não permitido"));
        QJsonParseError pe{};
        const QJsonDocument d = QJsonDocument::fromJson(corpo, &pe);
        if (pe.error != QJsonParseError::NoError || !d.isObject()) return erro(400, QStringLiteral("JSON inválido"));
        QJsonObject p = d.object();
        // A cart the store's tills send again (its first answer lost) gets the order made for it
        // first: the station draws its carts from one sequence.
        for (auto it = s.pedidos.constBegin(); it != s.pedidos.constEnd(); ++it) {
            const QJsonObject existente = it.value().toObject();
            if (existente.value("id_carrinho").toInteger() != p.value("id_carrinho").toInteger() ||
                existente.value("loja").toString() != pm.captured(1))
                continue;
            s.jornal(QStringLiteral("pedido repetido ") + it.key());
            return json(201, {{"data", QJsonObject{{"id_pedido", it.key()}}}});
        }
        p["id_pedido"] = QStringLiteral("PED%1").arg(++s.sequencia, 6, 10, QChar(u'0'));
        p["status"] = "Aguardando Pagamento";
        p["loja"] = pm.captured(1);
        p["caixa"] = pm.captured(2);
        p["consultas"] = 0;
        s.pedidos.insert(p.value("id_pedido").toString(), p);
        s.salve();
        s.jornal(QStringLiteral("pedido criado ") + p.value("id_pedido").toString() + QStringLiteral(" valor ") +
                 QString::number(p.value("valor").toDouble(), 'f', 2));
        return json(201, {{"data", QJsonObject{{"id_pedido", p.value("id_pedido")}}}});
    }
    if (!s.pedidos.contains(id)) return erro(404, QStringLiteral("Pedido não encontrado"));
    QJsonObject p = s.pedidos.value(id).toObject();
    if (metodo == "GET") {
        const int consultas = p.value("consultas").toInt() + 1;
        p["consultas"] = consultas;
        const int limite = f.contains(QStringLiteral("CONSULTAS")) ? f.value(QStringLiteral("CONSULTAS")).toInt() : 2;
        if (p.value("status").toString() == QLatin1String("Aguardando Pagamento") && consultas >= limite) {
            if (f.value(QStringLiteral("PAGAMENTO")).toUpper() == QLatin1String("RECUSADO")) {
                p["status"] = "Cancelado";
            } else {
                p["status"] = "Pagamento Realizado";
                p["id_transacao"] = QStringLiteral("TRN") + id.mid(3);
                // The bank tells another amount paid than the order's.
                if (f.contains(QStringLiteral("VALOR_PAGO"))) p["valor"] = f.value(QStringLiteral("VALOR_PAGO")).toDouble();
            }
            s.jornal(QStringLiteral("cliente ") + p.value("status").toString() + u' ' + id);
        }
        s.pedidos.insert(id, p);
        s.salve();
        QJsonObject saida = p;
        saida.remove("consultas");
        if (f.contains(QStringLiteral("SEM_STATUS"))) {
            saida.remove("status");
            s.jornal(QStringLiteral("resposta sem status ") + id);
        }
        return json(200, {{"data", saida}});
    }
    if (metodo == "PATCH") {
        if (f.contains(QStringLiteral("RECUSA_STATUS"))) return erro(503, QStringLiteral("Serviço indisponível"));
        QJsonParseError pe{};
        const QJsonObject d = QJsonDocument::fromJson(corpo, &pe).object();
        if (pe.error != QJsonParseError::NoError) return erro(400, QStringLiteral("JSON inválido"));
        p["status"] = d.value("status").toString();
        s.pedidos.insert(id, p);
        s.salve();
        s.jornal(QStringLiteral("status ") + id + u' ' + p.value("status").toString());
        return json(200, {{"ResponseCode", "204"}});
    }
    if (metodo == "DELETE") {
        if (p.value("status").toString() != QLatin1String("Aguardando Pagamento"))
            return erro(409, QStringLiteral("Pedido não pode ser cancelado"));
        p["status"] = "Cancelado";
        s.pedidos.insert(id, p);
        s.salve();
        s.jornal(QStringLiteral("pedido cancelado ") + id);
        return json(200, {{"data", p}});
    }
    return erro(405, QStringLiteral("Método não permitido"));
}

void sirva(Servico& s, QSslSocket* socket) {
    // One call per connection: the answer closes it.
    auto* leitor = new LeitorHttp(socket, {16 * 1024, LimitePedido, 30000});
    QObject::connect(leitor, &LeitorHttp::pedido, socket, [&s, socket, leitor](const PedidoHttp& pedido) {
        QMap<QByteArray, QByteArray> cab;
        for (const auto& [nome, valor] : pedido.cabecalhos)
            if (!cab.contains(nome)) cab.insert(nome, valor);
        const QString caminho = QUrl(QString::fromLatin1(pedido.alvo)).path();
        const Resposta r = atenda(s, pedido.metodo, caminho, cab, pedido.corpo);
        if (r.silencio) return;
        const int lento = s.falhas().value(QStringLiteral("LENTO")).toInt();
        QTimer::singleShot(std::max(0, lento), socket, [leitor, r] { leitor->responda(r.status, "application/json", r.corpo); });
    });
    QObject::connect(leitor, &LeitorHttp::recusado, socket, [&s](int status, const QString& motivo) {
        s.jornal(QStringLiteral("pedido recusado ") + QString::number(status) + u' ' + motivo);
    });
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
}

}  // namespace

int main(int argc, char** argv) {
    // Ends with the till that started it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    for (const char* o : {"pasta", "certificado", "chave", "ca", "api-key", "segredo", "porta"})
        p.addOption(QCommandLineOption(QString::fromLatin1(o), QString(), QStringLiteral("v")));
    p.process(app);
    Servico s;
    s.pasta = QDir(p.value(QStringLiteral("pasta")));
    s.pasta.mkpath(QStringLiteral("."));
    s.apiKey = p.value(QStringLiteral("api-key"));
    s.segredo = p.value(QStringLiteral("segredo"));
    s.carregue();
    QFile crt(p.value(QStringLiteral("certificado"))), key(p.value(QStringLiteral("chave")));
    if (!crt.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "certificado ou chave ilegíveis\n");
        return 2;
    }
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(QSslCertificate(&crt, QSsl::Pem));
    ssl.setPrivateKey(QSslKey(&key, QSsl::Rsa, QSsl::Pem));
    ssl.setCaCertificates(QSslCertificate::fromPath(p.value(QStringLiteral("ca"))));
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QSslServer servidor;
    servidor.setSslConfiguration(ssl);
    QObject::connect(&servidor, &QSslServer::errorOccurred, [&s](QSslSocket*, QAbstractSocket::SocketError) {
        s.jornal(QStringLiteral("conexão TLS recusada"));
    });
    QObject::connect(&servidor, &QSslServer::pendingConnectionAvailable, [&] {
        while (auto* socket = qobject_cast<QSslSocket*>(servidor.nextPendingConnection())) sirva(s, socket);
    });
    if (!servidor.listen(QHostAddress::LocalHost, quint16(p.value(QStringLiteral("porta")).toUInt()))) {
        std::fprintf(stderr, "porta indisponível\n");
        return 2;
    }
    QSaveFile porta(s.pasta.filePath(QStringLiteral("PORTA.TXT")));
    if (porta.open(QIODevice::WriteOnly)) {
        porta.write(QByteArray::number(servidor.serverPort()));
        porta.commit();
    }
    return app.exec();
}
