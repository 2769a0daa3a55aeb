#include "dfe/nfe/dados_nfe.h"

#include "common/texto.h"
#include "common/valores.h"
#include "dfe/externo/biblioteca_dfe.h"

DadosNFe DadosNFe::leia(const QString& xml) {
    DadosNFe d;
    if (xml.trimmed().isEmpty()) return d;
    d.linhas = bibliotecaDFe().ReturnDadosXml(xml);
    QStringList* item = nullptr;
    for (const QString& l : std::as_const(d.linhas)) {
        if (l.startsWith(QLatin1String("NFE.DET.PROD.NITEM="))) {
            d.itens.append(QStringList());
            item = &d.itens.last();
        }
        if (!item) continue;
        *item << l;
        if (l.startsWith(QLatin1String("NFE.DET.PROD.INFADPROD="))) item = nullptr;
    }
    return d;
}

QString DadosNFe::ValorCaminhoNFe(const QStringList& linhas, const QString& caminho) {
    const QString chave = caminho + u'=';
    for (const QString& l : linhas)
        if (l.startsWith(chave)) return l.mid(chave.size());
    return {};
}

Valor DadosNFe::NumeroXMLNFe(const QString& texto) {
    return TextoToValor4Dec(QString(texto.trimmed()).replace(u'.', u','));
}

QString DadosNFe::chave() const {
    const QString id = ReturnSoDigitos(v(QStringLiteral("NFE.INFNFE.ID")));
    if (id.size() == 44) return id;
    return ReturnSoDigitos(v(QStringLiteral("NFE.PROCNFE.CHNFE")));
}

int DadosNFe::tipoEmissao() const {
    const QString t = v(QStringLiteral("NFE.IDE.TPEMIS"));
    return t.isEmpty() ? 1 : t.toInt();
}
