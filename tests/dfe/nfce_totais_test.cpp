// The ICMS totals of an NFC-e are the sums of what its items carry: the base and the tax of the
// document (ICMSTot) equal the bases and taxes written in the items' own ICMS groups, whatever
// the mix of tax situations.
#include "common/valores.h"
#include "dfe/nfce/documento_nfce.h"
#include "support/estacao_temporaria.h"

#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace TotaisNFCeTeste {

Valor v(const char* texto) { return TextoToValor4Dec(QString::fromLatin1(texto)); }

// An item of the shop with its tax situation (CST, or CSOSN under the simplified regime) and rate.
ItemNFCe item(const char* descricao, int cst, const char* aliquota, const char* total) {
    ItemNFCe i;
    i.CodigoBarras = Valor::deInteiro(7891000315507);
    i.Descricao = QString::fromLatin1(descricao);
    i.Unidade = QStringLiteral("UN");
    i.NCM = 22021000;
    i.CST = cst;
    // Substituted items take a substitution operation; the others a plain sale.
    i.CFOP = cst == 60 || cst == 500 ? 5405 : 5102;
    i.CEST = QStringLiteral("0300700");
    i.AliquotaICMS = v(aliquota);
    i.Quantidade = v("1");
    i.PrecoVenda = v(total);
    i.Total = v(total);
    i.CSTPIS = i.CSTCOFINS = QStringLiteral("49");
    return i;
}

ItemNFCe reduzido(const char* descricao, const char* aliquota, const char* baseMantida, const char* total) {
    ItemNFCe i = item(descricao, 20, aliquota, total);
    i.PercentualBaseMantida = v(baseMantida);
    return i;
}

struct CasoTotais {
    const char* nome;
    int regime;  // 3 normal, 1 simplified
    QList<ItemNFCe> itens;
    const char* vBC;  // the document's, as written
    const char* vICMS;
};

const CasoTotais casosTotais[] = {
    {"tributado e substituido", 3,
     {item("BATERIA", 0, "18", "100,00"), item("REFRIGERANTE", 60, "0", "50,00")}, "100.00", "18.00"},
    {"duas aliquotas, isento, nao tributado e outros", 3,
     {item("PNEU", 0, "18", "200,00"), item("LIVRO", 0, "7", "10,00"), item("ISENTO", 40, "0", "25,00"),
      item("NAO TRIBUTADO", 41, "0", "12,00"), item("OUTROS", 90, "0", "8,00")},
     "210.00", "36.70"},
    {"base reduzida com tributado e substituido", 3,
     {reduzido("PNEU", "18", "50", "300,00"), item("OLEO", 0, "12", "33,33"), item("AGUA", 60, "0", "3,50")},
     "183.33", "30.99"},
    {"so substituido e isento", 3, {item("AGUA", 60, "0", "3,50"), item("ISENTO", 40, "0", "9,00")}, "0.00", "0.00"},
    {"simples com tributado, sem credito e substituido", 1,
     {item("FILTRO", 900, "12", "50,00"), item("CAFE", 102, "0", "4,00"), item("GELO", 500, "0", "7,00")}, "50.00",
     "6.00"},
};

// The document's ICMS total and the items' ICMS bases and taxes, read from the XML's own places.
struct TotaisLidos {
    QString vBC, vICMS;  // ICMSTot
    Valor somaBC, somaICMS;  // det/imposto/ICMS/ICMSxx
    int itens = 0;
    QString erro;
};

TotaisLidos leiaTotais(const QString& xml) {
    TotaisLidos r;
    QXmlStreamReader x(xml);
    QStringList caminho;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement()) {
            caminho.removeLast();
            continue;
        }
        if (!x.isStartElement()) continue;
        caminho << x.name().toString();
        const QString nome = caminho.last();
        if (nome != QLatin1String("vBC") && nome != QLatin1String("vICMS")) continue;
        const QString texto = x.readElementText();
        caminho.removeLast();
        const int n = caminho.size();
        if (n >= 2 && caminho[n - 1] == QLatin1String("ICMSTot") && caminho[n - 2] == QLatin1String("total")) {
            (nome == QLatin1String("vBC") ? r.vBC : r.vICMS) = texto;
        } else if (n >= 4 && caminho[n - 2] == QLatin1String("ICMS") && caminho[n - 3] == QLatin1String("imposto") &&
                   caminho[n - 4] == QLatin1String("det")) {
            const Valor valor = TextoToValor4Dec(QString(texto).replace(u'.', u','));
            (nome == QLatin1String("vBC") ? r.somaBC : r.somaICMS) += valor;
            if (nome == QLatin1String("vBC")) ++r.itens;
        }
    }
    if (x.hasError()) r.erro = x.errorString();
    return r;
}

}  // namespace TotaisNFCeTeste

TEST(TotaisNFCe, TheICMSTotalIsTheSumOfTheItemsBasesAndTaxesForEveryMixOfTaxSituations) {
    EstacaoTemporaria estacao;
    for (const TotaisNFCeTeste::CasoTotais& caso : TotaisNFCeTeste::casosTotais) {
        SCOPED_TRACE(caso.nome);
        CupomNFCe c;
        c.Chave = 4711;
        c.Emitente.CNPJ = QStringLiteral("12.345.678/0001-95");
        c.Emitente.RazaoSocial = QStringLiteral("POSTO DEMONSTRACAO LTDA");
        c.Emitente.Logradouro = QStringLiteral("AVENIDA BRASIL");
        c.Emitente.Numero = QStringLiteral("1000");
        c.Emitente.Bairro = QStringLiteral("CENTRO");
        c.Emitente.CodigoMunicipio = QStringLiteral("3550308");
        c.Emitente.Municipio = QStringLiteral("SAO PAULO");
        c.Emitente.UF = QStringLiteral("SP");
        c.Emitente.CEP = QStringLiteral("01000-000");
        c.Emitente.IE = QStringLiteral("111.111.111.119");
        c.Emitente.RegimeTributario = caso.regime;
        c.Serie = 1;
        c.Ambiente = 2;
        c.Emissao = QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30));
        c.VersaoSistema = QStringLiteral("PDV 1.0");
        c.Itens = caso.itens;
        for (const ItemNFCe& i : c.Itens) c.Total += i.Total;
        PagamentoNFCe dinheiro;
        dinheiro.TipoForma = 1;
        dinheiro.Quantia = c.Total;
        c.Pagamentos = {dinheiro};

        QString xml, chave, erro;
        ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro)) << erro.toStdString();
        const TotaisNFCeTeste::TotaisLidos t = TotaisNFCeTeste::leiaTotais(xml);
        ASSERT_TRUE(t.erro.isEmpty()) << t.erro.toStdString();
        EXPECT_EQ(t.vBC.toStdString(), caso.vBC);
        EXPECT_EQ(t.vICMS.toStdString(), caso.vICMS);
        EXPECT_EQ(t.vBC.toStdString(), ValorToTextoPonto(t.somaBC).toStdString()) << t.itens << " items with a base";
        EXPECT_EQ(t.vICMS.toStdString(), ValorToTextoPonto(t.somaICMS).toStdString());
    }
}
