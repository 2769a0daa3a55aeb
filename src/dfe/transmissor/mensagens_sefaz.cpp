#include "dfe/transmissor/mensagens_sefaz.h"

#include "dfe/externo/assinatura_xml.h"


namespace {

const QString nsNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

QString escapeXmlSefaz(const QString& texto) { return texto.toHtmlEscaped(); }

QString acaoDoServico(const QString& servico) {
    if (servico == QLatin1String(ServicoSefaz::Autorizacao)) return QStringLiteral("nfeAutorizacaoLote");
    if (servico == QLatin1String(ServicoSefaz::RetAutorizacao)) return QStringLiteral("nfeRetAutorizacaoLote");
    if (servico == QLatin1String(ServicoSefaz::Consulta)) return QStringLiteral("nfeConsultaNF");
    if (servico == QLatin1String(ServicoSefaz::Evento)) return QStringLiteral("nfeRecepcaoEvento");
    if (servico == QLatin1String(ServicoSefaz::Inutilizacao)) return QStringLiteral("nfeInutilizacaoNF");
    return QStringLiteral("nfeStatusServicoNF");
}

}  // namespace

QString AcaoSoapSefaz(const QString& servico) {
    return QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/") + servico + u'/' + acaoDoServico(servico);
}

QByteArray EnvelopeSoapSefaz(const QString& servico, const QString& mensagem) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                           "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                           "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
                           "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/") +
            servico + QStringLiteral("\">") + SemDeclaracaoXml(mensagem) +
            QStringLiteral("</nfeDadosMsg></soap12:Body></soap12:Envelope>"))
        .toUtf8();
}

QString MensagemEnviNFe(qint64 idLote, const QString& nfeAssinada) {
    return QStringLiteral("<enviNFe xmlns=\"%1\" versao=\"4.00\"><idLote>%2</idLote><indSinc>1</indSinc>")
               .arg(nsNFe)
               .arg(idLote) +
           SemDeclaracaoXml(nfeAssinada) + QStringLiteral("</enviNFe>");
}

QString MensagemConsReciNFe(int ambiente, const QString& recibo) {
    return QStringLiteral("<consReciNFe xmlns=\"%1\" versao=\"4.00\"><tpAmb>%2</tpAmb><nRec>%3</nRec></consReciNFe>")
        .arg(nsNFe)
        .arg(ambiente)
        .arg(escapeXmlSefaz(recibo));
}

QString MensagemConsSitNFe(int ambiente, const QString& chave) {
    return QStringLiteral("<consSitNFe xmlns=\"%1\" versao=\"4.00\"><tpAmb>%2</tpAmb><xServ>CONSULTAR</xServ>"
                          "<chNFe>%3</chNFe></consSitNFe>")
        .arg(nsNFe)
        .arg(ambiente)
        .arg(escapeXmlSefaz(chave));
}

QString MensagemEventoCancelamento(const DadosCancelamento& d) {
    const QString seq = QString::number(d.sequencia).rightJustified(2, u'0');
    return QStringLiteral("<evento xmlns=\"%1\" versao=\"1.00\"><infEvento Id=\"ID110111%2%3\">"
                          "<cOrgao>%4</cOrgao><tpAmb>%5</tpAmb><CNPJ>%6</CNPJ><chNFe>%2</chNFe>"
                          "<dhEvento>%7</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>%8</nSeqEvento>"
                          "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento>"
                          "<nProt>%9</nProt><xJust>%10</xJust></detEvento></infEvento></evento>")
        .arg(nsNFe, escapeXmlSefaz(d.chave), seq, QString::number(d.codigoUF), QString::number(d.ambiente),
             escapeXmlSefaz(d.cnpj), escapeXmlSefaz(d.dataHora), QString::number(d.sequencia),
             escapeXmlSefaz(d.protocolo))
        .arg(escapeXmlSefaz(d.justificativa));
}

QString MensagemEnvEvento(qint64 idLote, const QString& eventoAssinado) {
    return QStringLiteral("<envEvento xmlns=\"%1\" versao=\"1.00\"><idLote>%2</idLote>").arg(nsNFe).arg(idLote) +
           SemDeclaracaoXml(eventoAssinado) + QStringLiteral("</envEvento>");
}

QString MensagemInutNFe(const DadosInutilizacao& d) {
    const QString uf = QString::number(d.codigoUF).rightJustified(2, u'0');
    const QString ano = QString::number(d.ano % 100).rightJustified(2, u'0');
    const QString id = QStringLiteral("ID") + uf + ano + d.cnpj + QString::number(d.modelo) +
                       QString::number(d.serie).rightJustified(3, u'0') +
                       QString::number(d.inicio).rightJustified(9, u'0') + QString::number(d.fim).rightJustified(9, u'0');
    return QStringLiteral("<inutNFe xmlns=\"%1\" versao=\"4.00\"><infInut Id=\"%2\"><tpAmb>%3</tpAmb>"
                          "<xServ>INUTILIZAR</xServ><cUF>%4</cUF><ano>%5</ano><CNPJ>%6</CNPJ><mod>%7</mod>"
                          "<serie>%8</serie><nNFIni>%9</nNFIni><nNFFin>%10</nNFFin><xJust>%11</xJust></infInut>"
                          "</inutNFe>")
        .arg(nsNFe, escapeXmlSefaz(id), QString::number(d.ambiente), uf, ano, escapeXmlSefaz(d.cnpj),
             QString::number(d.modelo), QString::number(d.serie), QString::number(d.inicio))
        .arg(QString::number(d.fim), escapeXmlSefaz(d.justificativa));
}
