#include "cash/movimentos/cofre_simulado.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/relogio.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace {

QString escapeXMLCofre(const QString& t) { return t.toHtmlEscaped(); }

// One simulated deposit as the service of the type writes it.
QString depositoXMLSimulado(int tipo, const QString& codigo, const QStringList& d) {
    const auto c = [&](int i) { return escapeXMLCofre(d.value(i).trimmed()); };
    const bool leitora = c(6).toUpper() == QLatin1String("T");
    if (tipo == TipoCofre::SmartSafe) {
        const QString data = c(4), hora = c(5);
        const QString dataHora = data.mid(6, 4) + data.mid(3, 2) + data.left(2) + u' ' + QString(hora).remove(u':');
        return QStringLiteral("<MOVIMENTO><ID>%1</ID><COFRE>%2</COFRE><NOME_USUARIO>%3</NOME_USUARIO>"
                              "<VALOR_MOVIMENTO>%4</VALOR_MOVIMENTO><REMESSA>%5</REMESSA>"
                              "<TIPO_MOVIMENTO>DEPOSITO</TIPO_MOVIMENTO><DATA_HORA>%6</DATA_HORA></MOVIMENTO>")
            .arg(c(0), escapeXMLCofre(codigo), c(3), c(2), c(1), dataHora);
    }
    return QStringLiteral("<DEPOSITODET><ID>%1</ID><CODIGOCOFRE>%2</CODIGOCOFRE><NOME_FUNC>%3</NOME_FUNC>"
                          "<VALOR>%4</VALOR><NUM_RECIBO>%5</NUM_RECIBO><NUMEROSERIAL>SIM-%2</NUMEROSERIAL>"
                          "<TIPO_DEPOSITO>%6</TIPO_DEPOSITO><DATA_DEPOSITO>%7</DATA_DEPOSITO>"
                          "<HORA_DEPOSITO>%8</HORA_DEPOSITO><COD_GTV>0</COD_GTV><DATA_COLETA></DATA_COLETA>"
                          "<HORA_COLETA></HORA_COLETA><ID_DEPOSITO_LEITORA>%9</ID_DEPOSITO_LEITORA>"
                          "<ID_DEPOSITO_ENVELOPE>%10</ID_DEPOSITO_ENVELOPE></DEPOSITODET>")
        .arg(c(0), escapeXMLCofre(codigo), c(3), c(2), c(1), leitora ? QStringLiteral("LEITORA") : QStringLiteral("ENVELOPE"),
             c(4), c(5), leitora ? c(0) : QStringLiteral("0"), leitora ? QStringLiteral("0") : c(0));
}

}  // namespace

QString CofreSimulado::Pasta() { return caminho(frmMain().PastaDados, QStringLiteral("COFRE_SIMULADO")); }

bool CofreSimulado::requisite(const OpcoesCofre& o, const QString& arquivoPedido, const QString& arquivoResposta) {
    const QString pasta = Pasta();
    QStringList falhas, linhas;
    LeiaArquivoTexto(caminho(pasta, QStringLiteral("FALHAS.INI")), falhas);
    const QString falha = ReturnRestoItemPrefixo(falhas, QStringLiteral("RESPOSTA=")).trimmed().toUpper();
    // The journal names the request, never the credentials it carried.
    QStringList pedido;
    if (!arquivoPedido.isEmpty()) LeiaArquivoTexto(arquivoPedido, pedido);
    anexeLinha(caminho(pasta, QStringLiteral("JORNAL.TXT")),
               relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + NomeTipoCofre(o.tipo) + u' ' +
                   o.codigo + (pedido.isEmpty() ? QString() : QStringLiteral(" PEDIDO %1 LINHAS").arg(pedido.size())) +
                   (falha.isEmpty() ? QString() : QStringLiteral(" FALHA ") + falha));
    if (falha == QLatin1String("NENHUMA")) return true;
    if (LeiaArquivoTexto(caminho(pasta, QStringLiteral("DEPOSITOS.TXT")), linhas) == LeituraArquivo::NaoLe) return false;
    QString corpo;
    for (const QString& l : linhas) {
        if (l.trimmed().isEmpty()) continue;
        const QString d = depositoXMLSimulado(o.tipo, o.codigo, l.split(u';'));
        corpo += d;
        if (falha == QLatin1String("DUPLICADA")) corpo += d;
    }
    QString xml = o.tipo == TipoCofre::SmartSafe
                      ? QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><RETORNO><MOVIMENTOS>") + corpo +
                            QStringLiteral("</MOVIMENTOS></RETORNO>")
                      : QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                                       "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                                       "<listarDepositosDetalheResponse><listarDepositosDetalheResult>") +
                            corpo +
                            QStringLiteral("</listarDepositosDetalheResult></listarDepositosDetalheResponse>"
                                           "</soap:Body></soap:Envelope>");
    QByteArray bytes = xml.toUtf8();
    if (falha == QLatin1String("LIXO")) bytes = QByteArray("\x01\xFFGARBAGE<<<>>>\x00\x7F", 18).repeated(8);
    if (falha == QLatin1String("TRUNCADA")) bytes.truncate(bytes.size() / 2);
    if (falha == QLatin1String("EM_PARTES")) {
        // The service's program writes its answer in two steps, the rest a moment after the start.
        QFile f(arquivoResposta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes.left(bytes.size() / 2)) < 0) return false;
        f.close();
        QTimer::singleShot(300, QCoreApplication::instance(), [arquivoResposta, resto = bytes.mid(bytes.size() / 2)] {
            QFile g(arquivoResposta);
            if (g.open(QIODevice::Append)) g.write(resto);
        });
        return true;
    }
    // The answer appears whole under its name, as the service's program leaves it.
    return SubstituaArquivo(arquivoResposta, bytes);
}

namespace {

// What the simulated safe is told to do and what it holds; the request noted in the journal.
struct EstadoCofreSimulado {
    QString falha;
    QStringList depositos;  // DEPOSITOS.TXT's lines, split at ';'
    bool lidos = false;
};

EstadoCofreSimulado estadoSimulado(const QString& nota) {
    EstadoCofreSimulado e;
    const QString pasta = CofreSimulado::Pasta();
    QStringList falhas, linhas;
    LeiaArquivoTexto(caminho(pasta, QStringLiteral("FALHAS.INI")), falhas);
    e.falha = ReturnRestoItemPrefixo(falhas, QStringLiteral("RESPOSTA=")).trimmed().toUpper();
    anexeLinha(caminho(pasta, QStringLiteral("JORNAL.TXT")),
               relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + nota +
                   (e.falha.isEmpty() ? QString() : QStringLiteral(" FALHA ") + e.falha));
    e.lidos = LeiaArquivoTexto(caminho(pasta, QStringLiteral("DEPOSITOS.TXT")), linhas) != LeituraArquivo::NaoLe;
    for (const QString& l : linhas)
        if (!l.trimmed().isEmpty()) e.depositos << l;
    return e;
}

QString campoSimulado(const QStringList& d, int i) { return d.value(i).trimmed(); }

// A deposit's amount of the file ("150.00") as the makers write it: a decimal comma.
QString valorVirgula(const QString& t) { return QString(t).replace(u'.', u','); }

}  // namespace

QString CofreSimulado::biblioteca(int tipo, const QString& operacao, const QString& parametros, const QString&) {
    // The library answers the safe named in its parameters; the journal names it, never the key
    // or password beside it.
    const QString codigo = tipo == TipoCofre::Gunnebo ? ReturnCampo(3, DelimitadorCampos, parametros)
                                                      : ReturnCampo(1, DelimitadorCampos, parametros);
    const EstadoCofreSimulado e = estadoSimulado(NomeTipoCofre(tipo) + u' ' + codigo + u' ' + operacao);
    const QString esperada = tipo == TipoCofre::Gunnebo ? QStringLiteral("fetchTransactionsByStore") : QStringLiteral("Depositos");
    if (operacao != esperada || e.falha == QLatin1String("NENHUMA") || !e.lidos) return {};
    if (e.falha == QLatin1String("ERRO")) return QStringLiteral("ERRO: falha de autenticação no servidor do cofre");
    if (e.falha == QLatin1String("LIXO")) return QStringLiteral("\x01GARBAGE<<<>>>\x7F").repeated(8);
    QStringList linhas;
    for (const QString& l : e.depositos) {
        const QStringList d = l.split(u';');
        const bool leitora = campoSimulado(d, 6).toUpper() == QLatin1String("T");
        const QString id = campoSimulado(d, 0);
        const QStringList campos{id,
                                 codigo,
                                 campoSimulado(d, 3),
                                 valorVirgula(campoSimulado(d, 2)),
                                 campoSimulado(d, 1),
                                 QStringLiteral("SIM-") + codigo,
                                 leitora ? QStringLiteral("LEITORA") : QStringLiteral("ENVELOPE"),
                                 campoSimulado(d, 4),
                                 campoSimulado(d, 5),
                                 QStringLiteral("0"),
                                 QString(),
                                 QString(),
                                 leitora ? id : QStringLiteral("0"),
                                 leitora ? QStringLiteral("0") : id};
        QString linha;
        for (const QString& c : campos) linha += DelimitadorCampos + c + DelimitadorCampos;
        linhas << linha;
        if (e.falha == QLatin1String("DUPLICADA")) linhas << linha;
    }
    QString texto = linhas.join(QStringLiteral("\r\n"));
    if (e.falha == QLatin1String("TRUNCADA")) texto.truncate(texto.size() / 2);
    return texto;
}

int CofreSimulado::consulteHTTP(const QString& endereco, QByteArray& corpo) {
    corpo.clear();
    const QUrl url(endereco);
    const QUrlQuery consulta(url);
    const QString codigo = consulta.queryItemValue(QStringLiteral("idEquipamento"), QUrl::FullyDecoded);
    const EstadoCofreSimulado e = estadoSimulado(QStringLiteral("PROTEGE ") + codigo + u' ' + url.path());
    if (e.falha == QLatin1String("NENHUMA")) return 0;
    if (!url.path().endsWith(QLatin1String("/Cofre/deposito/")) || url.userName().isEmpty()) return 401;
    if (!e.lidos) return 500;
    if (e.falha == QLatin1String("LIXO")) {
        corpo = QByteArray("\x01\xFFGARBAGE<<<>>>\x00\x7F", 18).repeated(8);
        return 200;
    }
    QJsonArray lista;
    for (const QString& l : e.depositos) {
        const QStringList d = l.split(u';');
        const bool leitora = campoSimulado(d, 6).toUpper() == QLatin1String("T");
        const QString data = campoSimulado(d, 4), hora = campoSimulado(d, 5);
        QJsonObject o;
        o.insert(QStringLiteral("idEquipamento"), codigo);
        o.insert(QStringLiteral("idUsuario"), campoSimulado(d, 7).toInt());
        // The service writes amounts as JSON numbers.
        const double valor = campoSimulado(d, 2).toDouble();
        o.insert(QStringLiteral("totalDepositoAutomatico"), leitora ? valor : 0.0);
        o.insert(QStringLiteral("totalDepositoManual"), leitora ? 0.0 : valor);
        o.insert(QStringLiteral("numeroTransacao"), campoSimulado(d, 1).toLongLong());
        o.insert(QStringLiteral("data"),
                 data.mid(6, 4) + u'-' + data.mid(3, 2) + u'-' + data.left(2) + u'T' + hora + QStringLiteral(":00"));
        lista.append(o);
        if (e.falha == QLatin1String("DUPLICADA")) lista.append(o);
    }
    corpo = QJsonDocument(lista).toJson(QJsonDocument::Indented);
    if (e.falha == QLatin1String("TRUNCADA")) corpo.truncate(corpo.size() / 2);
    return 200;
}
