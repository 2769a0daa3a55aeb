// The simulated services of the fueling coupons and of the distributor's resupply: a small HTTP
// server of ours on the loopback for the demonstration station and the tests, answering the paths
// the helper program posts to. Its state lives in a folder:
//   ZUMPY.TXT       one exchange coupon per line: code|products|cpf|e-mail|plate|name, the products
//                   as "fuel - form=price per litre" pairs joined by ";"
//   DESCONTO.TXT    one discount coupon per line: number (six digits, "-", check digit)|price per
//                   litre|cpf|plate|name
//   USADOS.TXT      the coupons used or confirmed, one "service|code" a line (a second use refused)
//   USOS_ZUMPY.TXT  each Zumpy use taken: its fields (code, cnpj, description, value, quantity,
//                   payment form) and its answer, tab-separated; the same use posted again (a till
//                   that lost the answer) gets the first answer, nothing changed
//   CONTA.TXT       the discount service's account, "user:password" (basic authorisation)
//   TOKEN.TXT       the bearer token the resupply service issued to the station
//   MEDICOES.TXT    every tank-level document posted and taken, one a line
//   JORNAL.TXT      every request: "service|action|authorisation ok or refused|body" (never the secret)
//   FALHAS.INI      per service ([ZUMPY], [DESCONTO], [RESSUPRIMENTO]): Recusar=<text or code>
//                   (the service's refusal), SemResposta=S (the connection held unanswered),
//                   Lixo=S (an answer that is no JSON), Html=S (an error page), AtrasoMs=<ms>
//                   (the use made at once, its answer late; with AtrasoSo=<action> only that
//                   action's), [ZUMPY] UsoSemReferencia=S (a use
//                   posted again refused as used, as a service that keeps no reference would)
//   PORTA.TXT       the port it listens on (given, or chosen by the system with --porta 0)
// pdv-cupons-simulados --pasta <folder> [--porta <n>]
#include "servico_http_simulado.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace {

QString g_pasta;

QString falha(const QString& servico, const char* chave) {
    QSettings f(g_pasta + QStringLiteral("FALHAS.INI"), QSettings::IniFormat);
    return f.value(servico + u'/' + QString::fromLatin1(chave)).toString().trimmed();
}
bool falhaLigada(const QString& servico, const char* chave) { return falha(servico, chave).toUpper().startsWith(u'S'); }

QStringList linhasArquivo(const char* nome) {
    QFile f(g_pasta + QString::fromLatin1(nome));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
QString primeiraLinha(const char* nome) { return linhasArquivo(nome).value(0).trimmed(); }
void acrescente(const char* nome, const QString& linha) {
    QFile f(g_pasta + QString::fromLatin1(nome));
    if (f.open(QIODevice::Append)) f.write((linha + u'\n').toUtf8());
}

bool usado(const QString& servico, const QString& codigo) {
    return linhasArquivo("USADOS.TXT").contains(servico + u'|' + codigo) ||
           linhasArquivo("USADOS.TXT").contains(servico + u'|' + codigo + u'\r');
}

QUrlQuery formulario(const QByteArray& corpo) {
    QUrlQuery q;
    for (const QByteArray& par : corpo.split('&')) {
        const qsizetype igual = par.indexOf('=');
        if (igual <= 0) continue;
        QByteArray v = par.mid(igual + 1);
        v.replace('+', ' ');
        q.addQueryItem(QString::fromUtf8(QByteArray::fromPercentEncoding(par.left(igual))),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(v)));
    }
    return q;
}

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// --- Zumpy: CODE "200" with DATA, or the MESSAGE of a refusal ---------------------------------
QByteArray zumpy(const QString& acao, const QUrlQuery& f) {
    const QString codigo = f.queryItemValue(QStringLiteral("codeSecurity"), QUrl::FullyDecoded);
    const auto recusa = [](const QString& m) {
        return json({{QStringLiteral("CODE"), QStringLiteral("400")}, {QStringLiteral("MESSAGE"), m}});
    };
    if (const QString r = falha(QStringLiteral("ZUMPY"), "Recusar"); !r.isEmpty()) return recusa(r);
    QStringList cupom;
    for (const QString& l : linhasArquivo("ZUMPY.TXT"))
        if (l.trimmed().section(u'|', 0, 0) == codigo) cupom = l.trimmed().split(u'|');
    if (cupom.isEmpty()) return recusa(QStringLiteral("Cupom inexistente"));
    QStringList referencia;
    for (const char* n : {"codeSecurity", "cnpj", "description", "value", "quantity", "paymentForm"})
        referencia << f.queryItemValue(QString::fromLatin1(n), QUrl::FullyDecoded).simplified();
    const QString uso = referencia.join(u'|');
    // A service that keeps no reference of a use refuses the copy as it refuses any used coupon.
    if (acao == QLatin1String("use") && !falhaLigada(QStringLiteral("ZUMPY"), "UsoSemReferencia"))
        for (const QString& l : linhasArquivo("USOS_ZUMPY.TXT"))
            if (l.section(u'\t', 0, 0) == uso) return l.section(u'\t', 1).trimmed().toUtf8();
    if (usado(QStringLiteral("ZUMPY"), codigo)) return recusa(QStringLiteral("Cupom já utilizado"));
    if (f.queryItemValue(QStringLiteral("cnpj")).isEmpty()) return recusa(QStringLiteral("CNPJ não informado"));
    QJsonObject dados;
    if (acao == QLatin1String("validate")) {
        QJsonArray produtos;
        for (const QString& p : cupom.value(1).split(u';', Qt::SkipEmptyParts))
            produtos.append(QJsonObject{{QStringLiteral("name"), p.section(u'=', 0, 0)},
                                        {QStringLiteral("price"), p.section(u'=', 1)}});
        dados[QStringLiteral("products")] = produtos;
    } else if (acao == QLatin1String("use")) {
        for (const char* n : {"description", "value", "quantity", "paymentForm"})
            if (f.queryItemValue(QString::fromLatin1(n)).isEmpty())
                return recusa(QStringLiteral("Campo não informado: ") + QString::fromLatin1(n));
        acrescente("USADOS.TXT", QStringLiteral("ZUMPY|") + codigo);
        dados = QJsonObject{{QStringLiteral("cpf"), cupom.value(2)}, {QStringLiteral("email"), cupom.value(3)},
                            {QStringLiteral("plate"), cupom.value(4)}, {QStringLiteral("name"), cupom.value(5)}};
    } else {
        return recusa(QStringLiteral("Ação desconhecida"));
    }
    const QByteArray resposta = json({{QStringLiteral("CODE"), QStringLiteral("200")}, {QStringLiteral("DATA"), dados}});
    if (acao == QLatin1String("use")) acrescente("USOS_ZUMPY.TXT", uso + u'\t' + QString::fromUtf8(resposta));
    return resposta;
}

// --- Discount coupons: CODE 10 (checked) or 11 (confirmed) with "response", else 12 to 17 --------
QByteArray desconto(const QString& acao, const QUrlQuery& f) {
    const QString codigo = f.queryItemValue(QStringLiteral("codeSecurity"), QUrl::FullyDecoded);
    const auto recusa = [](int code, const QString& m) {
        return json({{QStringLiteral("CODE"), code}, {QStringLiteral("MESSAGE"), m}});
    };
    if (const QString r = falha(QStringLiteral("DESCONTO"), "Recusar"); !r.isEmpty())
        return recusa(r.toInt() > 0 ? r.toInt() : 99, r);
    QStringList cupom;
    for (const QString& l : linhasArquivo("DESCONTO.TXT"))
        if (l.trimmed().section(u'|', 0, 0) == codigo) cupom = l.trimmed().split(u'|');
    if (cupom.isEmpty()) return recusa(13, QStringLiteral("Cupom inválido"));
    if (usado(QStringLiteral("DESCONTO"), codigo)) return recusa(14, QStringLiteral("Cupom já utilizado"));
    for (const char* n : {"cnpj", "description", "value", "quantity", "cpfVendedor"})
        if (f.queryItemValue(QString::fromLatin1(n)).isEmpty())
            return recusa(99, QStringLiteral("Campo não informado: ") + QString::fromLatin1(n));
    QJsonObject r{{QStringLiteral("ppl"), cupom.value(1)}};
    if (acao == QLatin1String("validacodigo")) {
        acrescente("USADOS.TXT", QStringLiteral("DESCONTO|") + codigo);
        r[QStringLiteral("cpf")] = cupom.value(2);
        r[QStringLiteral("plate")] = cupom.value(3);
        r[QStringLiteral("nome")] = cupom.value(4);
        return json({{QStringLiteral("CODE"), 11}, {QStringLiteral("response"), r}});
    }
    if (acao != QLatin1String("verificacodigo")) return recusa(99, QStringLiteral("Ação desconhecida"));
    return json({{QStringLiteral("CODE"), 10}, {QStringLiteral("response"), r}});
}

// --- Resupply: one result code per tank -----------------------------------------------------
int codigoTanque(const QJsonObject& m) {
    const QString cnpj = m.value(QStringLiteral("cnpj")).toString();
    if (cnpj.isEmpty()) return 4;
    if (cnpj.size() != 14 || !std::all_of(cnpj.begin(), cnpj.end(), [](QChar c) { return c.isDigit(); })) return 3;
    if (m.value(QStringLiteral("codigoTanque")).toString().isEmpty()) return 6;
    const QString volume = m.value(QStringLiteral("volume")).toString();
    if (volume.isEmpty()) return 1;
    bool ok = false;
    if (volume.toDouble(&ok) < 0 || !ok) return 2;
    if (m.value(QStringLiteral("idadeMedicao")).toString().isEmpty()) return 7;
    const QString modo = m.value(QStringLiteral("modoMedicao")).toString();
    if (!modo.isEmpty() && modo != QLatin1String("A") && modo != QLatin1String("M")) return 9;
    const QString ativo = m.value(QStringLiteral("tanqueAtivo")).toString();
    if (!ativo.isEmpty() && ativo != QLatin1String("1") && ativo != QLatin1String("0")) return 10;
    return 0;
}

QByteArray ressuprimento(const QString& acao, const QByteArray& corpo, bool autorizado, int& status) {
    if (!autorizado) {
        status = 401;
        return "<html><body>401 - token recusado</body></html>";
    }
    if (acao != QLatin1String("medicao")) {
        status = 404;
        return "<html><body>404</body></html>";
    }
    const QJsonDocument d = QJsonDocument::fromJson(corpo);
    const QJsonArray medicoes = d.object().value(QStringLiteral("medicoes")).toArray();
    const int recusa = falha(QStringLiteral("RESSUPRIMENTO"), "Recusar").toInt();
    QJsonArray retorno;
    for (const QJsonValue& v : medicoes) {
        const QJsonObject m = v.toObject();
        const int c = recusa > 0 ? recusa : codigoTanque(m);
        retorno.append(QJsonObject{{QStringLiteral("codigoTanque"), m.value(QStringLiteral("codigoTanque")).toString()},
                                   {QStringLiteral("codigo"), QString::number(c)}});
    }
    if (!medicoes.isEmpty() && recusa <= 0) acrescente("MEDICOES.TXT", QString::fromUtf8(corpo));
    // One field a line, as the service writes it.
    return QJsonDocument(QJsonObject{{QStringLiteral("retorno"), retorno}}).toJson(QJsonDocument::Indented);
}

void responda(QTcpSocket* s, int status, const QByteArray& corpo, const QByteArray& tipo) {
    respondaHttp(s, status, tipo, corpo);
}

void atenda(QTcpSocket* s) {
    leiaPedidoHttp(s, [](QTcpSocket* s, const PedidoHttp& pedido) {
        const QByteArray& corpo = pedido.corpo;
        const QByteArray autorizacao = pedido.cabecalho("authorization");
        const QString caminho = QUrl(QString::fromLatin1(pedido.alvo)).path();
        const QString acao = caminho.section(u'/', -1);
        QString servico;
        bool autorizado = true;
        if (caminho.startsWith(QLatin1String("/zumpy2/rest/shop/coupons/"))) {
            servico = QStringLiteral("ZUMPY");
        } else if (caminho.startsWith(QLatin1String("/v1/"))) {
            servico = QStringLiteral("DESCONTO");
            autorizado = autorizacao == "Basic " + primeiraLinha("CONTA.TXT").toUtf8().toBase64();
        } else if (caminho.startsWith(QLatin1String("/BR0247_RessuprimentoRS/api/v1/tanque/"))) {
            servico = QStringLiteral("RESSUPRIMENTO");
            autorizado = !primeiraLinha("TOKEN.TXT").isEmpty() && autorizacao == "Bearer " + primeiraLinha("TOKEN.TXT").toUtf8();
        }
        acrescente("JORNAL.TXT", QStringList{servico.isEmpty() ? QStringLiteral("?") : servico, acao,
                                             autorizado ? QStringLiteral("autorizado") : QStringLiteral("recusado"),
                                             QString::fromUtf8(corpo)}
                                     .join(u'|'));
        if (servico.isEmpty()) {
            responda(s, 404, "<html><body>404</body></html>", "text/html");
            return;
        }
        // Held unanswered: the helper's limit ends the wait.
        if (falhaLigada(servico, "SemResposta")) return;
        int status = 200;
        QByteArray resposta;
        QByteArray tipo = "application/json";
        if (falhaLigada(servico, "Html")) {
            status = 500;
            resposta = "<html><body>500 - Internal Server Error</body></html>";
            tipo = "text/html";
        } else if (falhaLigada(servico, "Lixo")) {
            resposta = "\x01\x02 lixo {\"CODE\": ";
        } else if (servico == QLatin1String("ZUMPY")) {
            resposta = zumpy(acao, formulario(corpo));
        } else if (servico == QLatin1String("DESCONTO")) {
            if (!autorizado) {
                status = 401;
                resposta = "<html><body>401 - Unauthorized</body></html>";
                tipo = "text/html";
            } else {
                resposta = desconto(acao, formulario(corpo));
            }
        } else {
            resposta = ressuprimento(acao, corpo, autorizado, status);
            if (status != 200) tipo = "text/html";
        }
        const QString so = falha(servico, "AtrasoSo");
        const int atraso = so.isEmpty() || so == acao ? falha(servico, "AtrasoMs").toInt() : 0;
        QTimer::singleShot(qMax(0, atraso), s, [s, status, resposta, tipo] { responda(s, status, resposta, tipo); });
    });
}

}  // namespace

int main(int argc, char** argv) { return rodeServicoSimulado(argc, argv, g_pasta, atenda); }
