// The ICMS totals of an NFC-e are the sums of what its items carry: the base and the tax of the
// document (ICMSTot) equal the bases and taxes written in the items' own ICMS groups, whatever
// the mix of tax situations.
#include "common/valores.h"
#include "dfe/certificados_dfe_teste.h"
#include "dfe/externo/biblioteca_dfe.h"
#include "dfe/nfce/documento_nfce.h"
#include "dfe/simulador/regras_sefaz.h"
#include "dfe/simulador/verificacao_sefaz.h"
#include "support/emitente_nfce_teste.h"
#include "support/estacao_temporaria.h"

#include <QFile>
#include <QStringList>
#include <QTimeZone>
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

// A coupon of the demonstration company under that tax regime (3 normal, 1 simplified).
CupomNFCe cupom(int32_t chave, int regime) {
    CupomNFCe c;
    c.Chave = chave;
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
    c.Emitente.RegimeTributario = regime;
    c.Serie = 1;
    c.Ambiente = 2;
    c.Emissao = QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30));
    c.VersaoSistema = QStringLiteral("PDV 1.0");
    return c;
}

}  // namespace TotaisNFCeTeste

TEST(TotaisNFCe, TheICMSTotalIsTheSumOfTheItemsBasesAndTaxesForEveryMixOfTaxSituations) {
    EstacaoTemporaria estacao;
    for (const TotaisNFCeTeste::CasoTotais& caso : TotaisNFCeTeste::casosTotais) {
        SCOPED_TRACE(caso.nome);
        CupomNFCe c = TotaisNFCeTeste::cupom(4711, caso.regime);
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

// An item whose share of the closing's discount took its total below its quantity × price keeps
// the price it was sold at: the share is its vDesc, its value is quantity × price to the cent, and
// the authority's rules over the figures hold (a unit price worked back from the net total, as
// 148,34 ÷ 25,247 = 5,875, gives 148,326 and is refused). A weight's value rounded a cent above
// its product stays the item's value; the document's total is the sale's.
TEST(TotaisNFCe, AClosingDiscountIsTheItemsDiscountAtThePriceItWasSold) {
    EstacaoTemporaria estacao;
    CupomNFCe c = TotaisNFCeTeste::cupom(4712, 3);
    ItemNFCe descontado = TotaisNFCeTeste::item("ADITIVO", 0, "18", "148,34");
    descontado.Quantidade = TotaisNFCeTeste::v("25,247");
    descontado.PrecoVenda = TotaisNFCeTeste::v("5,899");  // 148,932053: 148,93 less 0,59
    ItemNFCe pesado = TotaisNFCeTeste::item("QUEIJO", 0, "18", "49,36");
    pesado.Quantidade = TotaisNFCeTeste::v("1,237");
    pesado.PrecoVenda = TotaisNFCeTeste::v("39,90");  // 49,3563, rounded up
    c.Itens = {descontado, TotaisNFCeTeste::item("BATERIA", 0, "18", "10,00"), pesado};
    for (const ItemNFCe& i : c.Itens) c.Total += i.Total;
    PagamentoNFCe dinheiro;
    dinheiro.TipoForma = 1;
    dinheiro.Quantia = TotaisNFCeTeste::v("210,00");
    c.Pagamentos = {dinheiro};

    QString xml, chave, erro;
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro)) << erro.toStdString();
    DocXml doc = LeiaXmlSefaz(xml.toUtf8());
    ASSERT_TRUE(doc);
    xmlNodePtr inf = FilhoSefaz(xmlDocGetRootElement(doc.get()), "infNFe");
    ASSERT_NE(inf, nullptr);
    const RegraSefaz regra = ConfiraRegrasSefaz(inf);
    EXPECT_EQ(regra.cStat, 0) << regra.motivo.toStdString();
    xmlNodePtr primeiro = FilhoSefaz(inf, "det");
    EXPECT_EQ(TextoSefaz(primeiro, {"prod", "vUnCom"}), "5.899");
    EXPECT_EQ(TextoSefaz(primeiro, {"prod", "vProd"}), "148.93");
    EXPECT_EQ(TextoSefaz(primeiro, {"prod", "vDesc"}), "0.59");
    EXPECT_EQ(TextoSefaz(inf, {"total", "ICMSTot", "vProd"}), "208.29");
    EXPECT_EQ(TextoSefaz(inf, {"total", "ICMSTot", "vDesc"}), "0.59");
    EXPECT_EQ(TextoSefaz(inf, {"total", "ICMSTot", "vNF"}), "207.70");
    EXPECT_EQ(TextoSefaz(inf, {"pag", "vTroco"}), "2.30");
}

namespace TotaisNFCeTeste {

// One ICMS situation: the code, the group it must be written in, its rate, the share of the base
// kept (0: none), FCP and relief reason, and what the document's totals must be with it beside a
// taxed item of 10,00 (normal regime) or a CSOSN 102 item of 10,00 (Simples Nacional).
struct CasoGrupo {
    int regime;
    int cst;
    const char* grupo;
    const char* aliquota;
    const char* baseMantida;
    bool fcp;
    int motivoDesoneracao;
    const char* vBC;
    const char* vICMS;
    const char* vICMSDeson;
    bool nfce;  // accepted by the NFC-e's item rules too (they restrict the codes of model 65)
};

const CasoGrupo casosGrupos[] = {
    {3, 0, "ICMS00", "18", "0", false, 0, "110.00", "19.80", "0.00", true},
    {3, 10, "ICMS10", "18", "0", true, 0, "110.00", "19.80", "0.00", false},
    {3, 110, "ICMS10", "18", "0", false, 0, "110.00", "19.80", "0.00", false},
    {3, 20, "ICMS20", "18", "50", true, 9, "60.00", "10.80", "10.97", true},
    {3, 30, "ICMS30", "18", "0", false, 9, "10.00", "1.80", "21.95", false},
    {3, 40, "ICMS40", "18", "0", false, 9, "10.00", "1.80", "21.95", true},
    {3, 41, "ICMS40", "0", "0", false, 0, "10.00", "1.80", "0.00", true},
    {3, 50, "ICMS40", "0", "0", false, 0, "10.00", "1.80", "0.00", false},
    {3, 51, "ICMS51", "18", "0", true, 0, "110.00", "19.80", "0.00", false},
    {3, 60, "ICMS60", "0", "0", false, 0, "10.00", "1.80", "0.00", true},
    {3, 70, "ICMS70", "18", "50", true, 9, "60.00", "10.80", "5.48", false},
    {3, 270, "ICMS70", "18", "0", false, 0, "110.00", "19.80", "0.00", false},
    {3, 90, "ICMS90", "18", "0", false, 9, "10.00", "1.80", "21.95", true},
    {1, 101, "ICMSSN101", "0", "0", false, 0, "0.00", "0.00", "0.00", false},
    {1, 102, "ICMSSN102", "0", "0", false, 0, "0.00", "0.00", "0.00", true},
    {1, 103, "ICMSSN102", "0", "0", false, 0, "0.00", "0.00", "0.00", true},
    {1, 300, "ICMSSN102", "0", "0", false, 0, "0.00", "0.00", "0.00", true},
    {1, 400, "ICMSSN102", "0", "0", false, 0, "0.00", "0.00", "0.00", true},
    {1, 201, "ICMSSN201", "0", "0", false, 0, "0.00", "0.00", "0.00", false},
    {1, 202, "ICMSSN202", "0", "0", false, 0, "0.00", "0.00", "0.00", false},
    {1, 203, "ICMSSN202", "0", "0", false, 0, "0.00", "0.00", "0.00", false},
    {1, 500, "ICMSSN500", "0", "0", false, 0, "0.00", "0.00", "0.00", true},
    {1, 900, "ICMSSN900", "12", "0", false, 0, "100.00", "12.00", "0.00", true},
};

QString totalDoXml(const QString& xml, const char* campo) {
    const qsizetype tot = xml.indexOf(QLatin1String("<ICMSTot>"));
    const QString abre = QStringLiteral("<%1>").arg(QLatin1String(campo));
    const qsizetype a = xml.indexOf(abre, tot);
    return xml.mid(a + abre.size(), xml.indexOf(u'<', a + abre.size()) - a - abre.size());
}

}  // namespace TotaisNFCeTeste

TEST(TotaisNFCe, EveryICMSSituationHasItsOwnGroupValidAgainstTheSchemaAndItsBaseInTheTotals) {
    using namespace TotaisNFCeTeste;
    EstacaoTemporaria estacao;
    ASSERT_FALSE(CertificadosTeste::pasta().isEmpty());
    ASSERT_TRUE(CertificadosTeste::instale(CertificadosTeste::pasta(), estacao.pasta()));
    const QString servidores = estacao.pasta() + QStringLiteral("nfceServidoresHom.ini");
    QFile f(servidores);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SP]\r\nQRCode=https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode\r\n");
    f.close();
    const QString config = QStringLiteral("Ambiente=2\r\nUF=SP\r\nNomeCertificado=") + QString::fromLatin1(CertificadosTeste::Sujeito) +
                           QStringLiteral("\r\nVersaoManual=400\r\nCFG_NFCe_Cliente_IdToken=000001\r\nCFG_NFCe_Cliente_CSC=CSC-DE-TESTE\r\n"
                                          "ArquivoServidoresHom=") +
                           servidores + QStringLiteral("\r\n");
    for (const CasoGrupo& caso : casosGrupos) {
        for (int modelo : {55, 65}) {
            if (modelo == 65 && !caso.nfce) continue;
            SCOPED_TRACE(QStringLiteral("%1 modelo %2").arg(caso.cst).arg(modelo).toStdString());
            CupomNFCe c;
            c.Modelo = modelo;
            c.Chave = 4712;
            c.Emitente = EmitenteDemoNFCe();
            c.Emitente.RegimeTributario = caso.regime;
            c.Ambiente = 2;
            c.Emissao = QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30), QTimeZone(-3 * 3600));
            c.VersaoSistema = QStringLiteral("PDV 1.0");
            ItemNFCe i = TotaisNFCeTeste::item("ITEM DO CASO", caso.cst, caso.aliquota, "100,00");
            const int situacao = caso.cst % 100;
            if (caso.regime == 3 ? (situacao == 10 || situacao == 30 || situacao == 60 || situacao == 70)
                                 : (caso.cst == 201 || caso.cst == 202 || caso.cst == 203 || caso.cst == 500))
                i.CFOP = 5405;
            i.PercentualBaseMantida = TotaisNFCeTeste::v(caso.baseMantida);
            i.MotivoDesoneracaoICMS = caso.motivoDesoneracao;
            if (caso.fcp) {
                i.AliquotaFCP = TotaisNFCeTeste::v("2");
                i.ValorFCP = TotaisNFCeTeste::v("2");
            }
            const ItemNFCe outro = caso.regime == 3 ? TotaisNFCeTeste::item("TRIBUTADO", 0, "18", "10,00") : TotaisNFCeTeste::item("SEM CREDITO", 102, "0", "10,00");
            c.Itens = {i, outro};
            c.Total = i.Total + outro.Total;
            PagamentoNFCe dinheiro;
            dinheiro.Quantia = c.Total;
            c.Pagamentos = {dinheiro};

            QString xml, chave, erro, assinado;
            ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro)) << erro.toStdString();
            EXPECT_TRUE(xml.contains(QStringLiteral("<%1>").arg(QLatin1String(caso.grupo)))) << xml.toStdString();
            if (caso.fcp) EXPECT_TRUE(xml.contains(QStringLiteral("<vBCFCP>")));
            ASSERT_TRUE(bibliotecaDFe().AssinarXML(modelo, config, xml, assinado, erro)) << erro.toStdString();
            EXPECT_EQ(bibliotecaDFe().Validar(modelo, config, 999999999, assinado).toStdString(), "");
            EXPECT_EQ(totalDoXml(xml, "vBC").toStdString(), caso.vBC);
            EXPECT_EQ(totalDoXml(xml, "vICMS").toStdString(), caso.vICMS);
            EXPECT_EQ(totalDoXml(xml, "vICMSDeson").toStdString(), caso.vICMSDeson);
            // The document's totals are the sums of what the items' groups say.
            const TotaisLidos t = leiaTotais(xml);
            EXPECT_EQ(t.vBC.toStdString(), ValorToTextoPonto(t.somaBC).toStdString());
            EXPECT_EQ(t.vICMS.toStdString(), ValorToTextoPonto(t.somaICMS).toStdString());
        }
    }
}
