#pragma once
// An NFC-e (model 65, layout 4.00) for the document tests, unsigned: valid against the official
// schemas once signed. Number, series, total, issue time and the access key are the caller's; the
// key is made from the document's fields with its check digit unless the test gives one.
#include "common/valor.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTimeZone>

namespace DFeTeste {

inline constexpr const char* CnpjEmitente = "12345678000195";

// Check digit of the first 43 digits of an access key: weights 2 to 9 from the right, modulo 11;
// a remainder of 0 or 1 gives 0.
inline int DigitoChave(QStringView chave43) {
    int soma = 0;
    int peso = 2;
    for (qsizetype i = chave43.size() - 1; i >= 0; --i) {
        soma += (chave43[i].unicode() - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

struct NFCe {
    int numero = 1;
    int serie = 1;
    Valor total = Valor::deInteiro(10);
    QString chave;  // empty: made from the fields below
    QString cnpj = CnpjEmitente;
    int codigoUF = 35;
    int ambiente = 2;  // 2 = homologation
    int tipoEmissao = 1;  // 1 normal, 9 offline contingency
    QString codigoNumerico = QStringLiteral("10203040");
    QDateTime emissao = QDateTime::currentDateTime().toTimeZone(QTimeZone(-3 * 3600));

    QString chaveCalculada() const {
        const QString base = QString::number(codigoUF).rightJustified(2, u'0') +
                             emissao.toString(QStringLiteral("yyMM")) + cnpj + QStringLiteral("65") +
                             QString::number(serie).rightJustified(3, u'0') +
                             QString::number(numero).rightJustified(9, u'0') +
                             QString::number(tipoEmissao) + codigoNumerico;
        return base + QString::number(DigitoChave(base));
    }
    QString chaveDoDocumento() const { return chave.isEmpty() ? chaveCalculada() : chave; }

    QString xml() const {
        const QString ch = chaveDoDocumento();
        const QString valor = QString::number(total.parteInteira()) + u'.' +
                              QString::number(total.parteDecimal() / 100).rightJustified(2, u'0');
        const QString contingencia =
            tipoEmissao == 9 ? QStringLiteral("<dhCont>%1</dhCont><xJust>Sem comunicacao com a "
                                              "autoridade fiscal</xJust>")
                                   .arg(emissao.toString(Qt::ISODate))
                             : QString();
        return QStringLiteral(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                   "<infNFe versao=\"4.00\" Id=\"NFe%1\">"
                   "<ide><cUF>%2</cUF><cNF>%3</cNF><natOp>VENDA</natOp><mod>65</mod>"
                   "<serie>%4</serie><nNF>%5</nNF><dhEmi>%6</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
                   "<cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>%7</tpEmis><cDV>%8</cDV>"
                   "<tpAmb>%9</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres>"
                   "<procEmi>0</procEmi><verProc>PDV 1.0</verProc>%10</ide>"
                   "<emit><CNPJ>%11</CNPJ><xNome>POSTO DEMONSTRACAO LTDA</xNome>"
                   "<enderEmit><xLgr>AVENIDA BRASIL</xLgr><nro>1000</nro><xBairro>CENTRO</xBairro>"
                   "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01000000</CEP>"
                   "<cPais>1058</cPais><xPais>BRASIL</xPais></enderEmit>"
                   "<IE>111111111119</IE><CRT>1</CRT></emit>"
                   "<det nItem=\"1\"><prod><cProd>7001</cProd><cEAN>SEM GTIN</cEAN>"
                   "<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>"
                   "<NCM>27101932</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
                   "<vUnCom>%12</vUnCom><vProd>%12</vProd><cEANTrib>SEM GTIN</cEANTrib>"
                   "<uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>%12</vUnTrib><indTot>1</indTot>"
                   "</prod><imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>"
                   "</ICMS><PIS><PISNT><CST>07</CST></PISNT></PIS>"
                   "<COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS></imposto></det>"
                   "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson>"
                   "<vFCP>0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST>"
                   "<vFCPSTRet>0.00</vFCPSTRet><vProd>%12</vProd><vFrete>0.00</vFrete>"
                   "<vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
                   "<vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS>"
                   "<vOutro>0.00</vOutro><vNF>%12</vNF></ICMSTot></total>"
                   "<transp><modFrete>9</modFrete></transp>"
                   "<pag><detPag><tPag>01</tPag><vPag>%12</vPag></detPag></pag>"
                   "</infNFe></NFe>\n")
            .arg(ch, QString::number(codigoUF), codigoNumerico, QString::number(serie),
                 QString::number(numero), emissao.toString(Qt::ISODate), QString::number(tipoEmissao),
                 ch.right(1), QString::number(ambiente), contingencia, cnpj, valor);
    }
};

}  // namespace DFeTeste
