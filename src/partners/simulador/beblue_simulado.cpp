// The simulated cashback partner: a small REST service of ours on the loopback for the
// demonstration station and the tests, answering the four calls the till makes. Its state lives
// in a folder:
//   CLIENTES.TXT  one customer per line: CPF|password|balance (balance in cents)
//   VENDAS.TXT    every sale: "<sale id>|<status>|<cashback redeemed in cents>", rewritten whole; a
//                 registration sent again for a registered sale is answered as the first was
//   PAGAMENTOS.TXT every payment taken: "<sale id>|<paymentReference>|<cents>|<answer>"; a payment
//                 posted again with the same reference is answered the first answer, nothing moved
//   ESTADO.INI    the last ids
//   CHAVE.TXT     the api key it takes (none: any)
//   FALHAS.INI    Recusa=<text> (every call answered with that message), Silencio=S (the call is
//                 taken and never answered), Lixo=S (an answer that is no JSON), AtrasoMs=<ms>
//                 (with AtrasoSo=<text>, only calls whose path ends with it are late), IdVenda=<id>
//                 (a new sale answered with that id, an earlier sale's, nothing opened),
//                 NsuBruto=<JSON text> (a new sale's NSU written as given: 1e30, 12.5),
//                 PagamentoSemReferencia=S (a payment posted again is taken again, as a partner
//                 that keeps no reference would), IdCancelamento=<id> (a cancellation answered
//                 "already cancelled" about that sale, nothing done)
//   JORNAL.TXT    every call: method, path and body (passwords masked)
//   PORTA.TXT     the port it listens on
// pdv-beblue-simulado --pasta <folder> [--porta <n>]
#include "servico_http_simulado.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QTcpSocket>
#include <QThread>

namespace {

QString g_pasta;

QString falha(const char* chave) {
    QSettings f(g_pasta + QStringLiteral("FALHAS.INI"), QSettings::IniFormat);
    // A switch is taken written as a bare key or under [Falhas], as the other simulators take it.
    const QString k = QString::fromLatin1(chave);
    return f.value(k, f.value(QStringLiteral("Falhas/") + k)).toString().trimmed();
}

QStringList linhasArquivo(const char* nome) {
    QFile f(g_pasta + QString::fromLatin1(nome));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void graveLinhas(const char* nome, const QStringList& linhas) {
    QSaveFile f(g_pasta + QString::fromLatin1(nome));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write((linhas.join(u'\n') + u'\n').toUtf8());
    f.commit();
}

void registre(const QByteArray& metodo, const QString& caminho, const QByteArray& corpo) {
    QString texto = QString::fromUtf8(corpo);
    texto.replace(QRegularExpression(QStringLiteral("\"password\"\\s*:\\s*[0-9]+")), QStringLiteral("\"password\":***"));
    QFile f(g_pasta + QStringLiteral("JORNAL.TXT"));
    if (f.open(QIODevice::Append))
        f.write((QString::fromLatin1(metodo) + u' ' + caminho + u' ' + texto.simplified() + u'\n').toUtf8());
}

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
QByteArray mensagem(const QString& texto) { return json({{QStringLiteral("message"), texto}}); }

int proximo(const char* chave) {
    QSettings estado(g_pasta + QStringLiteral("ESTADO.INI"), QSettings::IniFormat);
    const int id = estado.value(QString::fromLatin1(chave), 0).toInt() + 1;
    estado.setValue(QString::fromLatin1(chave), id);
    estado.sync();
    return id;
}

// The sale's line in VENDAS.TXT: index, or -1.
int venda(const QStringList& vendas, const QString& id) {
    for (int i = 0; i < vendas.size(); ++i)
        if (vendas[i].section(u'|', 0, 0) == id) return i;
    return -1;
}

// The customer's balance moved by delta cents; false when unknown, wrong password or short.
bool movaSaldo(const QString& cpf, qint64 senha, qint64 delta, bool conferirSenha, QString& erro) {
    QStringList clientes = linhasArquivo("CLIENTES.TXT");
    for (QString& c : clientes) {
        const QStringList p = c.trimmed().split(u'|');
        if (p.value(0) != cpf) continue;
        if (conferirSenha && p.value(1).toLongLong() != senha) {
            erro = QStringLiteral("Senha inválida");
            return false;
        }
        const qint64 saldo = p.value(2).toLongLong() + delta;
        if (saldo < 0) {
            erro = QStringLiteral("Saldo de cashback insuficiente");
            return false;
        }
        c = p.value(0) + u'|' + p.value(1) + u'|' + QString::number(saldo);
        graveLinhas("CLIENTES.TXT", clientes);
        return true;
    }
    erro = QStringLiteral("Cliente não cadastrado no programa");
    return false;
}

qint64 centavos(const QJsonValue& v) { return qRound64(v.toDouble() * 100); }

// The answer to one call: HTTP status and body.
std::pair<int, QByteArray> atenda(const QByteArray& metodo, const QString& caminho, const QByteArray& corpo) {
    if (const QString recusa = falha("Recusa"); !recusa.isEmpty()) return {400, mensagem(recusa)};
    if (falha("Lixo").toUpper().startsWith(u'S')) return {200, QByteArray("<<lixo>>{\"status\":")};
    const QStringList partes = caminho.split(u'/', Qt::SkipEmptyParts);
    QJsonParseError erroJson{};
    const QJsonObject pedido = QJsonDocument::fromJson(corpo, &erroJson).object();
    QStringList vendas = linhasArquivo("VENDAS.TXT");
    if (metodo == "POST" && partes == QStringList{QStringLiteral("sales")}) {
        if (pedido.value(QStringLiteral("storeKey")).toString().isEmpty())
            return {400, mensagem(QStringLiteral("Erro ao inicializar o pagamento. Rede invalida."))};
        // A partner that answers a new sale with an id it gave before opens nothing.
        if (const QString dado = falha("IdVenda"); !dado.isEmpty())
            return {200, json({{QStringLiteral("saleId"), dado}, {QStringLiteral("status"), QStringLiteral("pending")},
                               {QStringLiteral("nsu"), QString::number(proximo("UltimoNSU"))}})};
        const QString id = QStringLiteral("S%1").arg(proximo("UltimaVenda"), 6, 10, QChar(u'0'));
        vendas << id + QStringLiteral("|PENDING|0");
        graveLinhas("VENDAS.TXT", vendas);
        // The NSU written as it is given (a number out of range, a fraction).
        if (const QString bruto = falha("NsuBruto"); !bruto.isEmpty())
            return {200, QStringLiteral("{\"saleId\":\"%1\",\"status\":\"pending\",\"nsu\":%2}").arg(id, bruto).toUtf8()};
        return {200, json({{QStringLiteral("saleId"), id}, {QStringLiteral("status"), QStringLiteral("pending")},
                           {QStringLiteral("nsu"), QString::number(proximo("UltimoNSU"))}})};
    }
    if (partes.size() < 2 || partes[0] != QLatin1String("sales")) return {404, mensagem(QStringLiteral("Recurso inexistente"))};
    const QString id = partes[1];
    const int i = venda(vendas, id);
    if (i < 0) return {404, mensagem(QStringLiteral("Venda não encontrada"))};
    const QString status = vendas[i].section(u'|', 1, 1);
    const qint64 resgatado = vendas[i].section(u'|', 2, 2).toLongLong();
    if (metodo == "POST" && partes.size() == 3 && partes[2] == QLatin1String("payments")) {
        const QString referencia = pedido.value(QStringLiteral("paymentReference")).toString();
        const qint64 valor = centavos(pedido.value(QStringLiteral("amount")));
        const bool semReferencia = falha("PagamentoSemReferencia").toUpper().startsWith(u'S');
        for (const QString& l : linhasArquivo("PAGAMENTOS.TXT")) {
            if (semReferencia || referencia.isEmpty() || l.section(u'|', 0, 0) != id || l.section(u'|', 1, 1) != referencia) continue;
            if (l.section(u'|', 2, 2).toLongLong() != valor)
                return {400, mensagem(QStringLiteral("Referência de pagamento já utilizada com outro valor"))};
            return {200, l.section(u'|', 3).toUtf8()};
        }
        if (status != QLatin1String("PENDING")) return {400, mensagem(QStringLiteral("Venda não está pendente"))};
        const QJsonObject cred = pedido.value(QStringLiteral("credentials")).toObject();
        QString erro;
        if (valor <= 0 || !movaSaldo(cred.value(QStringLiteral("user")).toString(),
                                     cred.value(QStringLiteral("password")).toInteger(), -valor, true, erro))
            return {400, mensagem(erro.isEmpty() ? QStringLiteral("Valor inválido") : erro)};
        vendas[i] = id + u'|' + status + u'|' + QString::number(resgatado + valor) + u'|' +
                    cred.value(QStringLiteral("user")).toString();
        graveLinhas("VENDAS.TXT", vendas);
        const QByteArray resposta =
            json({{QStringLiteral("paymentId"), QStringLiteral("P%1").arg(proximo("UltimoPagamento"))},
                  {QStringLiteral("nsu"), QString::number(proximo("UltimoNSU"))},
                  {QStringLiteral("status"), QStringLiteral("FINALIZED")},
                  {QStringLiteral("date"), QDateTime::currentDateTime().toString(Qt::ISODate)}});
        if (!referencia.isEmpty()) {
            QStringList pagamentos = linhasArquivo("PAGAMENTOS.TXT");
            pagamentos << id + u'|' + referencia + u'|' + QString::number(valor) + u'|' + QString::fromUtf8(resposta);
            graveLinhas("PAGAMENTOS.TXT", pagamentos);
        }
        return {200, resposta};
    }
    if (metodo == "PUT" && partes.size() == 2) {
        // A registration sent again (its first answer lost) gets the first answer.
        if (status == QLatin1String("FINALIZED"))
            return {200, json({{QStringLiteral("saleId"), id}, {QStringLiteral("status"), QStringLiteral("FINALIZED")}})};
        if (status != QLatin1String("PENDING")) return {400, mensagem(QStringLiteral("Venda não está pendente"))};
        if (pedido.value(QStringLiteral("taxId")).toString().isEmpty())
            return {400, mensagem(QStringLiteral("CPF do cliente não informado"))};
        vendas[i] = id + QStringLiteral("|FINALIZED|") + vendas[i].section(u'|', 2);
        graveLinhas("VENDAS.TXT", vendas);
        return {200, json({{QStringLiteral("saleId"), id}, {QStringLiteral("status"), QStringLiteral("FINALIZED")}})};
    }
    if (metodo == "DELETE" && partes.size() == 2) {
        const auto jaCancelada = [&](const QString& venda) {
            return json({{QStringLiteral("message"), QStringLiteral("Venda já cancelada")}, {QStringLiteral("saleId"), venda}});
        };
        if (const QString outra = falha("IdCancelamento"); !outra.isEmpty()) return {400, jaCancelada(outra)};
        if (status == QLatin1String("CANCELLED")) return {400, jaCancelada(id)};
        // The cashback redeemed goes back to the customer.
        QString erro;
        if (resgatado > 0) movaSaldo(vendas[i].section(u'|', 3, 3), 0, resgatado, false, erro);
        vendas[i] = id + QStringLiteral("|CANCELLED|0");
        graveLinhas("VENDAS.TXT", vendas);
        return {200, json({{QStringLiteral("saleId"), id}, {QStringLiteral("status"), QStringLiteral("CANCELLED")}})};
    }
    return {405, mensagem(QStringLiteral("Método não permitido"))};
}

void sirva(QTcpSocket* s) {
    leiaPedidoHttp(s, [](QTcpSocket* s, const PedidoHttp& pedido) {
        const QByteArray& metodo = pedido.metodo;
        const QByteArray& corpo = pedido.corpo;
        const QString caminho = QString::fromLatin1(pedido.alvo).section(u'?', 0, 0);
        const QString chave = QString::fromLatin1(pedido.cabecalho("api-key"));
        registre(metodo, caminho, corpo);
        const QString so = falha("AtrasoSo");
        if (const int atraso = falha("AtrasoMs").toInt(); atraso > 0 && (so.isEmpty() || caminho.endsWith(so)))
            QThread::msleep(ulong(atraso));
        if (falha("Silencio").toUpper().startsWith(u'S')) return;  // taken, never answered
        const QStringList chaves = linhasArquivo("CHAVE.TXT");
        std::pair<int, QByteArray> r;
        if (!chaves.isEmpty() && chaves.first().trimmed() != chave) r = {401, mensagem(QStringLiteral("Api key inválida"))};
        else r = atenda(metodo, caminho, corpo);
        respondaHttp(s, r.first, "application/json; charset=utf-8", r.second);
    });
}

}  // namespace

int main(int argc, char** argv) { return rodeServicoSimulado(argc, argv, g_pasta, sirva); }
