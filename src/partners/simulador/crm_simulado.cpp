// The simulated CRM loyalty server: a small HTTP server of ours for the demonstration station and
// the tests, answering the two actions the till posts. Its state lives in a folder:
//   CLIENTES.TXT    one customer per line: CPF|card number|e-mail|name|balance|card id|customer id|
//                   fingerprints ("finger:template" joined by ";")
//   TRANSACOES.TXT  every transaction posted and taken: "<server id>|<NSU>|<REDE_ID>|<PDV_ID>|<lines>"
//   FALHAS.INI      SemResposta=S (the connection is closed unanswered), Erro=<text> (RESULT=ERRO),
//                   SemId=S (RESULT=OK without SERVER_CRMTRN_ID), AtrasoMs=<ms>, OutroCliente=S
//                   (a customer looked up answered with the next customer's record)
//   PORTA.TXT       the port it listens on (given, or chosen by the system with --porta 0)
// Started on a port of its own it is the goals-management (Sorvath) server too: SYNC_LASTID answers
// the LAST_ID of ESTADO.INI ("UltimoCupom"), SYNC_PDV keeps each batch's form fields in
// LOTES.TXT and moves the LAST_ID to its greatest coupon; FALHAS.INI Recusar=S refuses batches,
// LastId=<text> answers SYNC_LASTID with that text instead.
// pdv-crm-simulado --pasta <folder> [--porta <n>]
#include "servico_http_simulado.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

namespace {

QString g_pasta;

QString falha(const char* chave) {
    QSettings f(g_pasta + QStringLiteral("FALHAS.INI"), QSettings::IniFormat);
    // A switch is taken written as a bare key or under [Falhas], as the other simulators take it.
    const QString k = QString::fromLatin1(chave);
    return f.value(k, f.value(QStringLiteral("Falhas/") + k)).toString().trimmed();
}

QStringList linhas(const QByteArray& corpo) {
    QStringList l = QString::fromLatin1(corpo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    l.removeAll(QString());
    return l;
}

QString valor(const QStringList& l, const QString& chave) {
    for (const QString& linha : l)
        if (linha.startsWith(chave + u'=')) return linha.mid(chave.size() + 1);
    return {};
}

QString saldo(const QStringList& pedido) {
    QFile f(g_pasta + QStringLiteral("CLIENTES.TXT"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("RESULT=OK\r\nCLIENTE_ID=0\r\nCARTAO_ID=0\r\n");
    QList<QStringList> clientes;
    for (const QString& linha : QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
        if (const QStringList c = linha.trimmed().split(u'|'); c.size() >= 7) clientes << c;
    QString cpf = valor(pedido, QStringLiteral("CPF"));
    cpf.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    for (qsizetype i = 0; i < clientes.size(); ++i) {
        const QStringList& achado = clientes[i];
        const bool achou = (!cpf.isEmpty() && cpf == achado[0]) ||
                           (!valor(pedido, QStringLiteral("ID_AUXILIAR")).isEmpty() && valor(pedido, QStringLiteral("ID_AUXILIAR")) == achado[1]) ||
                           (!valor(pedido, QStringLiteral("EMAIL")).isEmpty() &&
                            valor(pedido, QStringLiteral("EMAIL")).compare(achado[2], Qt::CaseInsensitive) == 0);
        if (!achou) continue;
        // OutroCliente=S: the look-up answered with the next customer's record.
        const QStringList& c = falha("OutroCliente").toUpper().startsWith(u'S') ? clientes[(i + 1) % clientes.size()] : achado;
        QString r = QStringLiteral("RESULT=OK\r\nCLIENTE_ID=%1\r\nCARTAO_ID=%2\r\nCARTAO_NOME=%3\r\nCARTAO_AUXILIAR=%4\r\n"
                                   "CARTAO_EMAIL=%5\r\nCARTAO_CPF=%6\r\nSALDO=%7\r\n")
                        .arg(c[6], c[5], c[3], c[1], c[2], c[0], c[4]);
        if (c.size() > 7)
            for (const QString& bio : c[7].split(u';', Qt::SkipEmptyParts))
                r += QStringLiteral("BIO_%1=|%2||%3|\r\n").arg(bio.section(u':', 0, 0), bio.section(u':', 0, 0), bio.section(u':', 1));
        return r;
    }
    return QStringLiteral("RESULT=OK\r\nCLIENTE_ID=0\r\nCARTAO_ID=0\r\n");
}

QString poste(const QStringList& pedido) {
    if (const QString erro = falha("Erro"); !erro.isEmpty()) return QStringLiteral("RESULT=ERRO\r\nMSG_ERRO=") + erro + QStringLiteral("\r\n");
    QSettings estado(g_pasta + QStringLiteral("ESTADO.INI"), QSettings::IniFormat);
    const int id = estado.value(QStringLiteral("UltimoId"), 0).toInt() + 1;
    estado.setValue(QStringLiteral("UltimoId"), id);
    estado.sync();
    QFile f(g_pasta + QStringLiteral("TRANSACOES.TXT"));
    if (f.open(QIODevice::Append)) {
        QStringList dados;
        for (const QString& l : pedido)
            if (l.startsWith(QLatin1String("DAT_"))) dados << l.section(u'=', 1);
        f.write((QStringLiteral("%1|%2|%3|%4|%5\n")
                     .arg(id)
                     .arg(valor(pedido, QStringLiteral("NSU")), valor(pedido, QStringLiteral("REDE_ID")),
                          valor(pedido, QStringLiteral("PDV_ID")), QString::number(dados.size())))
                    .toLatin1());
    }
    if (falha("SemId").toUpper().startsWith(u'S')) return QStringLiteral("RESULT=OK\r\n");
    return QStringLiteral("RESULT=OK\r\nSERVER_CRMTRN_ID=%1\r\n").arg(id);
}

QString sorvath(const QString& caminho, const QByteArray& corpo) {
    QSettings estado(g_pasta + QStringLiteral("ESTADO.INI"), QSettings::IniFormat);
    if (caminho.endsWith(QLatin1String("/SYNC_LASTID")) && !falha("LastId").isEmpty())
        return falha("LastId");
    if (caminho.endsWith(QLatin1String("/SYNC_LASTID")))
        return QStringLiteral("*OK*\r\nLAST_ID=%1\r\n*EOF*\r\n").arg(estado.value(QStringLiteral("UltimoCupom"), 0).toLongLong());
    if (falha("Recusar").toUpper().startsWith(u'S')) return QStringLiteral("*ERRO*\r\n");
    QStringList campos;
    qint64 maior = estado.value(QStringLiteral("UltimoCupom"), 0).toLongLong();
    for (const QByteArray& par : corpo.split('&')) {
        const qsizetype igual = par.indexOf('=');
        if (igual <= 0) continue;
        const QString nome = QString::fromLatin1(QByteArray::fromPercentEncoding(par.left(igual)));
        const QString valor = QString::fromLatin1(QByteArray::fromPercentEncoding(par.mid(igual + 1)));
        campos << nome + u'=' + valor;
        if (nome.startsWith(QLatin1String("CF"))) maior = std::max(maior, valor.section(u'|', 0, 0).toLongLong());
    }
    QFile f(g_pasta + QStringLiteral("LOTES.TXT"));
    if (f.open(QIODevice::Append)) f.write((campos.join(u'\n') + QStringLiteral("\n--\n")).toLatin1());
    estado.setValue(QStringLiteral("UltimoCupom"), maior);
    return QStringLiteral("*OK*\r\n");
}

void atenda(QTcpSocket* s) {
    leiaPedidoHttp(s, [](QTcpSocket* s, const PedidoHttp& http) {
        const QByteArray& corpo = http.corpo;
        const QUrl url(QString::fromLatin1(http.alvo));
        const QString acao = QUrlQuery(url).queryItemValue(QStringLiteral("ACTION"));
        if (const int atraso = falha("AtrasoMs").toInt(); atraso > 0) QThread::msleep(ulong(atraso));
        if (falha("SemResposta").toUpper().startsWith(u'S')) {
            s->abort();
            return;
        }
        if (url.path().endsWith(QLatin1String("/SYNC_LASTID")) || url.path().endsWith(QLatin1String("/SYNC_PDV"))) {
            respondaHttp(s, 200, "text/plain", sorvath(url.path(), corpo).toLatin1());
            return;
        }
        const QStringList pedido = linhas(corpo);
        QString resposta = acao == QLatin1String("CMD_GETSALDO_CLIENTE") ? saldo(pedido)
                           : acao == QLatin1String("CMD_POST_TRN")       ? poste(pedido)
                                                                         : QStringLiteral("RESULT=ERRO\r\nMSG_ERRO=ACAO DESCONHECIDA\r\n");
        respondaHttp(s, 200, "text/plain", resposta.toLatin1());
    });
}

}  // namespace

int main(int argc, char** argv) { return rodeServicoSimulado(argc, argv, g_pasta, atenda); }
