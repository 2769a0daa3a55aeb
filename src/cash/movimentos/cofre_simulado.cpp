#include "cash/movimentos/cofre_simulado.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/relogio.h"

#include <QFile>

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
    // The answer appears whole under its name, as the service's program leaves it.
    return SubstituaArquivo(arquivoResposta, bytes);
}
