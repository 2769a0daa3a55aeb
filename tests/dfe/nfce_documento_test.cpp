#include "dfe/nfce/documento_nfce.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/documentos.h"
#include "common/texto.h"
#include "common/valores.h"
#include "dfe/nfce/danfe_nfce.h"
#include "dfe/nfce/gerador_nfce.h"
#include "fila_teste.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/produtos/produtos.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/nfe/danfe_nfe.h"
#include "dfe/certificados_dfe_teste.h"
#include "dfe/externo/biblioteca_dfe.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"
#include "support/textos_teste.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimeZone>

#include <functional>

#include <gtest/gtest.h>

namespace {

Valor v(const char* texto) { return TextoToValor4Dec(QString::fromLatin1(texto)); }

const QString configSemCSC = QStringLiteral("Ambiente=2\r\nUF=SP\r\nNomeCertificado=") +
                             QString::fromLatin1(CertificadosTeste::Sujeito) + QStringLiteral("\r\nVersaoManual=400\r\n");

ItemNFCe produto(const char* descricao, const char* quantidade, const char* preco, const char* total) {
    ItemNFCe i;
    i.CodigoBarras = Valor::deInteiro(7891000315507);
    i.Descricao = QString::fromUtf8(descricao);
    i.Unidade = QStringLiteral("UN");
    i.NCM = 22021000;
    i.CFOP = 5102;
    i.CST = 102;
    i.Quantidade = v(quantidade);
    i.PrecoVenda = v(preco);
    i.Total = v(total);
    i.TributosAproximados = i.Total.vezes(v("0,1345")).corte(2);
    i.CSTPIS = i.CSTCOFINS = QStringLiteral("49");
    return i;
}

ItemNFCe combustivel(const char* litros, const char* preco, const char* total, const char* inicial, const char* final) {
    ItemNFCe i = produto("GASOLINA COMUM", litros, preco, total);
    i.TipoProduto = 1;
    i.CodigoBarras = Valor::deInteiro(1);
    i.Unidade = QStringLiteral("L");
    i.NCM = 27101259;
    i.CFOP = 5656;
    i.CST = 500;
    i.CEST = QStringLiteral("0600201");
    i.CodigoANP = 320102001;
    i.DescricaoANP = QStringLiteral("GASOLINA C COMUM");
    i.TemBico = true;
    i.Bico = 3;
    i.Bomba = 2;
    i.Tanque = 1;
    i.EncerranteInicial = v(inicial);
    i.EncerranteFinal = v(final);
    return i;
}

PagamentoNFCe pagamento(int tipo, const char* valor, int subtipo = 0) {
    PagamentoNFCe p;
    p.TipoForma = tipo;
    p.SubtipoForma = subtipo;
    p.Quantia = v(valor);
    return p;
}

CupomNFCe cupomBase() {
    CupomNFCe c;
    c.Chave = 4711;
    c.Emitente.CNPJ = QStringLiteral("12.345.678/0001-95");
    c.Emitente.RazaoSocial = QStringLiteral("POSTO DEMONSTRAÇÃO LTDA");
    c.Emitente.NomeFantasia = QStringLiteral("POSTO DEMONSTRAÇÃO");
    c.Emitente.Logradouro = QStringLiteral("AVENIDA BRASIL");
    c.Emitente.Numero = QStringLiteral("1000");
    c.Emitente.Bairro = QStringLiteral("CENTRO");
    c.Emitente.CodigoMunicipio = QStringLiteral("3550308");
    c.Emitente.Municipio = QStringLiteral("SÃO PAULO");
    c.Emitente.UF = QStringLiteral("SP");
    c.Emitente.CEP = QStringLiteral("01000-000");
    c.Emitente.Telefone = QStringLiteral("(11) 3333-4444");
    c.Emitente.IE = QStringLiteral("111.111.111.119");
    c.Serie = 1;
    c.Ambiente = 1;
    c.Emissao = QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30), QTimeZone(QByteArrayLiteral("America/Sao_Paulo")));
    c.VersaoSistema = QStringLiteral("PDV 1.0");
    c.InformacoesComplementares = QStringLiteral("OBRIGADO PELA PREFERÊNCIA & VOLTE SEMPRE <SEMPRE>");
    return c;
}

void fecheTotal(CupomNFCe& c) {
    c.Total = Valor();
    for (const ItemNFCe& i : c.Itens)
        if (!i.Cancelado && i.TipoItem != 4) c.Total += i.Total;
}

struct CasoVenda {
    const char* nome;
    std::function<void(CupomNFCe&)> monte;
};

const CasoVenda casosVenda[] = {
    {"um item",
     [](CupomNFCe& c) {
         c.Itens = {produto("REFRIGERANTE 2L", "1", "9,90", "9,90")};
         c.Pagamentos = {pagamento(1, "9,90")};
     }},
    {"cem itens",
     [](CupomNFCe& c) {
         for (int n = 1; n <= 100; ++n) {
             ItemNFCe i = produto("ITEM DE LOJA", "2", "1,25", "2,50");
             i.Descricao += QStringLiteral(" %1").arg(n);
             c.Itens << i;
         }
         c.Pagamentos = {pagamento(1, "250,00")};
     }},
    {"kit",
     [](CupomNFCe& c) {
         ItemNFCe kit = produto("KIT TROCA DE OLEO", "1", "60,00", "60,00");
         kit.TipoItem = 4;
         c.Itens = {kit, produto("OLEO 1L", "3", "15,00", "45,00"), produto("FILTRO", "1", "15,00", "15,00")};
         c.Pagamentos = {pagamento(4, "60,00", 0)};
     }},
    {"combustivel com encerrantes",
     [](CupomNFCe& c) {
         c.Itens = {combustivel("20,000", "5,990", "119,80", "123400,500", "123420,500"),
                    produto("AGUA 500ML", "1", "3,50", "3,50")};
         c.TextoEncerrantes = true;
         c.Pagamentos = {pagamento(1, "123,30")};
     }},
    {"desconto distribuido",
     [](CupomNFCe& c) {
         // 10% off 33,33 spread over the items, the remainder on the last.
         c.Itens = {produto("CAFE", "1", "11,11", "10,00"), produto("PAO", "1", "11,11", "10,00"),
                    produto("LEITE", "1", "11,11", "10,00")};
         c.Pagamentos = {pagamento(1, "30,00")};
     }},
    {"varios pagamentos com troco",
     [](CupomNFCe& c) {
         c.Itens = {produto("LUBRIFICANTE", "2", "37,45", "74,90")};
         c.Pagamentos = {pagamento(5, "40,00", 3), pagamento(2, "20,00"), pagamento(1, "20,00"),
                         pagamento(7, "0,00")};
     }},
    {"consumidor com CPF",
     [](CupomNFCe& c) {
         c.Itens = {produto("ADITIVO", "1", "25,00", "25,00")};
         c.Pagamentos = {pagamento(1, "25,00")};
         c.Destinatario.Documento = QStringLiteral("12345678909");
         c.Destinatario.Nome = QStringLiteral("CONSUMIDOR");
     }},
    {"consumidor com CNPJ e endereco",
     [](CupomNFCe& c) {
         c.Itens = {produto("ARLA 32", "1", "89,00", "89,00")};
         c.Pagamentos = {pagamento(6, "89,00", 2)};
         c.Destinatario.Documento = QStringLiteral("11222333000181");
         c.Destinatario.Nome = QStringLiteral("TRANSPORTES D'ÁVILA & FILHOS");
         c.Destinatario.Logradouro = QStringLiteral("RUA DAS FLORES");
         c.Destinatario.Numero = QStringLiteral("12");
         c.Destinatario.Bairro = QStringLiteral("JARDIM");
         c.Destinatario.CodigoMunicipio = QStringLiteral("3304557");
         c.Destinatario.Municipio = QStringLiteral("RIO DE JANEIRO");
         c.Destinatario.UF = QStringLiteral("RJ");
         c.Destinatario.CEP = QStringLiteral("20000-000");
         c.Interestadual = true;
     }},
    {"quantidades com quatro decimais",
     [](CupomNFCe& c) {
         ItemNFCe i = produto("QUEIJO KG", "0,3455", "42,90", "14,82");
         i.Unidade = QStringLiteral("KG");
         c.Itens = {i, produto("PRESUNTO KG", "1,2341", "39,90", "49,24")};
         c.Pagamentos = {pagamento(1, "70,00")};
     }},
    {"contingencia off-line",
     [](CupomNFCe& c) {
         c.TipoEmissao = 9;
         c.EntradaContingencia = c.Emissao.addSecs(-600);
         c.Justificativa = QStringLiteral("SEM COMUNICACAO COM A AUTORIDADE FISCAL");
         c.Itens = {produto("GELO", "2", "7,50", "15,00")};
         c.Pagamentos = {pagamento(1, "15,00")};
     }},
    {"regime normal com ICMS",
     [](CupomNFCe& c) {
         c.Emitente.RegimeTributario = 3;
         ItemNFCe tributado = produto("BATERIA", "1", "450,00", "450,00");
         tributado.CST = 0;
         tributado.AliquotaICMS = v("18");
         tributado.AliquotaFCP = v("2");
         tributado.ValorFCP = v("9");
         tributado.CSTPIS = tributado.CSTCOFINS = QStringLiteral("01");
         tributado.AliquotaPIS = v("1,65");
         tributado.AliquotaCOFINS = v("7,6");
         ItemNFCe reduzido = produto("PNEU", "1", "300,00", "300,00");
         reduzido.CST = 20;
         reduzido.AliquotaICMS = v("18");
         reduzido.PercentualBaseMantida = v("61,11");
         reduzido.MotivoDesoneracaoICMS = 9;
         ItemNFCe st = combustivel("10,000", "6,000", "60,00", "500,000", "510,000");
         st.CST = 60;
         st.CFOP = 5656;
         st.AliquotaICMSEfetiva = v("25");
         st.BaseICMSEfetiva = v("100");
         c.Itens = {tributado, reduzido, st};
         c.Pagamentos = {pagamento(1, "810,00")};
     }},
};

QString valorDoXml(const QStringList& dados, const QString& chave) {
    for (const QString& l : dados)
        if (l.startsWith(chave)) return l.mid(chave.size());
    return {};
}

Valor somaDoXml(const QStringList& dados, const QString& chave) {
    Valor s;
    for (const QString& l : dados)
        if (l.startsWith(chave)) s += TextoToValor4Dec(l.mid(chave.size()).replace(u'.', u','));
    return s;
}

// The products' total is the items' values at their prices, its discounts and other charges the
// items' own, and the sale's total what they make; each item's value is its quantity × price.
void confiraProdutos(const QStringList& dados, const CupomNFCe& c) {
    const auto total = [&](const char* campo) {
        return TextoToValor4Dec(valorDoXml(dados, QStringLiteral("NFE.TOTAL.ICMSTOT.") + QLatin1String(campo) + u'=')
                                    .replace(u'.', u','));
    };
    EXPECT_EQ(total("VPROD"), somaDoXml(dados, QStringLiteral("NFE.DET.PROD.VPROD=")));
    EXPECT_EQ(total("VDESC"), somaDoXml(dados, QStringLiteral("NFE.DET.PROD.VDESC=")));
    EXPECT_EQ(total("VOUTRO"), somaDoXml(dados, QStringLiteral("NFE.DET.PROD.VOUTRO=")));
    EXPECT_EQ(total("VPROD") - total("VDESC") + total("VOUTRO"), c.Total);
    Valor valores;
    for (const ItemNFCe& i : c.Itens)
        if (!i.Cancelado && i.TipoItem != 4) valores += i.Quantidade.vezes(i.PrecoVenda).corte(2);
    const Valor diferenca = total("VPROD") - valores;
    EXPECT_LE(diferenca < Valor() ? -diferenca : diferenca, Valor::deBruto(100 * c.Itens.size()));
}

class DocumentoNFCe : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(CertificadosTeste::pasta().isEmpty());
        ASSERT_TRUE(CertificadosTeste::instale(CertificadosTeste::pasta(), estacao.pasta()));
        const QString servidores = estacao.pasta() + QStringLiteral("nfceServidoresHom.ini");
        QFile f(servidores);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[SP]\r\nQRCode=https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode\r\n");
        f.close();
        configNFCe = configSemCSC + QStringLiteral("CFG_NFCe_Cliente_IdToken=000001\r\nCFG_NFCe_Cliente_CSC=CSC-DE-TESTE\r\n"
                                                   "ArquivoServidoresHom=") +
                     servidores + QStringLiteral("\r\n");
    }
    EstacaoTemporaria estacao;
    QString configNFCe;
};

}  // namespace

TEST_F(DocumentoNFCe, EverySaleGivesASchemaValidSignedDocumentWithTheCouponsTotals) {
    for (const CasoVenda& caso : casosVenda) {
        SCOPED_TRACE(caso.nome);
        CupomNFCe c = cupomBase();
        caso.monte(c);
        fecheTotal(c);
        QString xml, chave, erro;
        ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro)) << erro.toStdString();
        ASSERT_EQ(chave.size(), 44);
        EXPECT_TRUE(chave.startsWith(QStringLiteral("352612") + QStringLiteral("12345678000195") + QStringLiteral("65001999999999")));
        EXPECT_TRUE(xml.contains(QStringLiteral("Id=\"NFe") + chave + u'"'));

        QString assinado;
        ASSERT_TRUE(bibliotecaDFe().AssinarXML(65, configNFCe, xml, assinado, erro)) << erro.toStdString();
        EXPECT_EQ(bibliotecaDFe().Validar(65, configNFCe, 999999999, assinado).toStdString(), "");
        QString saida;
        EXPECT_TRUE(CertificadosTeste::assinaturaConfere(assinado, &saida)) << saida.toStdString();

        const QStringList dados = bibliotecaDFe().ReturnDadosXml(assinado);
        // The QR code and the consultation address follow the signed part.
        const QString qr = valorDoXml(dados, QStringLiteral("NFE.INFNFESUPL.QRCODE="));
        EXPECT_TRUE(qr.startsWith(QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=") + chave +
                                  QStringLiteral("|2|2|")))
            << qr.toStdString();
        EXPECT_EQ(qr.count(u'|'), c.TipoEmissao == 9 ? 7 : 4);
        EXPECT_EQ(valorDoXml(dados, QStringLiteral("NFE.INFNFESUPL.URLCHAVE=")),
                  QStringLiteral("www.homologacao.nfce.fazenda.sp.gov.br/consulta"));
        EXPECT_EQ(valorDoXml(dados, QStringLiteral("NFE.TOTAL.ICMSTOT.VNF=")), ValorToTextoPonto(c.Total));
        // The items at the prices they were sold, less what was taken off them, are the sale.
        confiraProdutos(dados, c);
        Valor pago;
        for (const PagamentoNFCe& p : c.Pagamentos) pago += p.Quantia;
        EXPECT_EQ(somaDoXml(dados, QStringLiteral("NFE.PAG.VPAG=")), pago);
        EXPECT_EQ(somaDoXml(dados, QStringLiteral("NFE.PAG.VTROCO=")), pago - c.Total);
    }
}

TEST_F(DocumentoNFCe, ItemsAreNumberedWithoutTheKitHeadingAndFuelCarriesItsReadings) {
    CupomNFCe c = cupomBase();
    casosVenda[2].monte(c);
    fecheTotal(c);
    QString xml, chave, erro;
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro));
    EXPECT_EQ(xml.count(QStringLiteral("<det ")), 2);
    EXPECT_TRUE(xml.contains(QStringLiteral("<det nItem=\"2\"><prod><cProd>7891000315507</cProd>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("KIT TROCA")));

    c = cupomBase();
    casosVenda[3].monte(c);
    fecheTotal(c);
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro));
    EXPECT_TRUE(xml.contains(QStringLiteral("<encerrante><nBico>3</nBico><nBomba>2</nBomba><nTanque>1</nTanque>"
                                            "<vEncIni>123400.500</vEncIni><vEncFin>123420.500</vEncFin></encerrante>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<infCpl>BI:3 BO:2 TQ:1 EI:123400,500 EF:123420,500.  OBRIGADO")));
    // Text is escaped, and a homologation document names itself in the first item.
    EXPECT_TRUE(xml.contains(QStringLiteral("VOLTE SEMPRE &lt;SEMPRE&gt;</infCpl>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>")));
}

TEST_F(DocumentoNFCe, ChangeAndCardsFollowThePaymentForms) {
    CupomNFCe c = cupomBase();
    casosVenda[5].monte(c);
    fecheTotal(c);
    QString xml, chave, erro;
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro));
    EXPECT_TRUE(xml.contains(QStringLiteral("<detPag><indPag>1</indPag><tPag>04</tPag><vPag>40.00</vPag><card><tpIntegra>2</tpIntegra></card></detPag>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<detPag><indPag>0</indPag><tPag>02</tPag><vPag>20.00</vPag></detPag>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<vTroco>5.10</vTroco></pag>")));
    // A payment of nothing gives no line.
    EXPECT_EQ(xml.count(QStringLiteral("<detPag>")), 3);
    // Paid exactly: no change line.
    c.Pagamentos = {pagamento(1, "74,90")};
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro));
    EXPECT_FALSE(xml.contains(QStringLiteral("vTroco")));
}

TEST_F(DocumentoNFCe, BadInputGivesTheRulesMessageAndNoXml) {
    struct Caso {
        const char* nome;
        std::function<void(CupomNFCe&)> estrague;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"sem NCM", [](CupomNFCe& c) { c.Itens[0].NCM = 0; }, "Rejeição (778): Informado NCM (0) inexistente"},
        {"NCM de 6 digitos", [](CupomNFCe& c) { c.Itens[0].NCM = 220210; }, "Rejeição (778)"},
        {"caractere fora do Windows-1252", [](CupomNFCe& c) { c.Itens[0].Descricao = QStringLiteral("CAFÉ ☕"); },
         "contém caracteres que a NFC-e não aceita: ☕"},
        {"CFOP de combustivel sem ANP", [](CupomNFCe& c) { c.Itens[0].CFOP = 5656; }, "Rejeição (660): CFOP (5656)"},
        {"CFOP fora da NFC-e", [](CupomNFCe& c) { c.Itens[0].CFOP = 5949; }, "Rejeição (725)"},
        {"CSOSN indevido", [](CupomNFCe& c) { c.Itens[0].CST = 101; }, "Rejeição (383)"},
        {"total diferente dos itens", [](CupomNFCe& c) { c.Total = v("9,91"); }, "Rejeição (610)"},
        {"codigo numerico em sequencia", [](CupomNFCe& c) { c.Chave = 12345678; }, "Rejeição (897): Código numérico (12345678)"},
        {"combustivel sem bico",
         [](CupomNFCe& c) {
             c.Itens = {combustivel("1", "5,00", "5,00", "0", "0")};
             c.Itens[0].TemBico = false;
         },
         "Rejeição (378)"},
        {"encerrantes sem automacao",
         [](CupomNFCe& c) { c.Itens = {combustivel("1", "5,00", "5,00", "0", "0")}; },
         "Rejeição (380): Valor do Encerrante final (0) não é superior ao Encerrante inicial (0)"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        CupomNFCe c = cupomBase();
        casosVenda[0].monte(c);
        fecheTotal(c);
        caso.estrague(c);
        if (c.Itens[0].TipoProduto == 1) fecheTotal(c);
        QString xml = QStringLiteral("antigo"), chave, erro;
        EXPECT_FALSE(NFCe_GereXMLCupom(c, xml, chave, erro));
        EXPECT_TRUE(xml.isEmpty());
        EXPECT_TRUE(erro.contains(QString::fromUtf8(caso.mensagem))) << erro.toStdString();
    }
}

TEST_F(DocumentoNFCe, OverLongNamesAreCutToTheLayoutAndStillValidate) {
    CupomNFCe c = cupomBase();
    casosVenda[6].monte(c);
    c.Ambiente = 0;
    c.Itens[0].Descricao = QString(200, u'A');
    c.Destinatario.Nome = QStringLiteral("  NOME   ") + QString(100, u'B');
    fecheTotal(c);
    QString xml, chave, erro, assinado;
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro)) << erro.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<xProd>") + QString(120, u'A') + QStringLiteral("</xProd>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<xNome>NOME ") + QString(55, u'B') + QStringLiteral("</xNome>")));
    ASSERT_TRUE(bibliotecaDFe().AssinarXML(65, configNFCe, xml, assinado, erro)) << erro.toStdString();
    EXPECT_EQ(bibliotecaDFe().Validar(65, configNFCe, 1, assinado).toStdString(), "");
}

TEST(RegrasNFCe, ValuesAreWrittenCutWithTheKindsDecimals) {
    EXPECT_EQ(NFCe_FormateValor(0, v("12,99")), "12");
    EXPECT_EQ(NFCe_FormateValor(1, v("12,99")), "12.9");
    EXPECT_EQ(NFCe_FormateValor(2, v("12,999")), "12.99");
    EXPECT_EQ(NFCe_FormateValor(3, v("0,3455")), "0.345");
    EXPECT_EQ(NFCe_FormateValor(4, v("0,3455")), "0.3455");
    EXPECT_EQ(NFCe_FormateValor(6, v("1,5")), "1.500000");
    EXPECT_EQ(NFCe_FormateValor(5, v("1,5")), "");
}

TEST(RegrasNFCe, ItemRulesFollowTheDocumentKindAndRegime) {
    ItemNFCe servico = produto("LAVAGEM", "1", "30,00", "30,00");
    servico.TipoProduto = 2;
    servico.NCM = 0;
    EXPECT_EQ(NFCe_ValideItem(servico, {2, QStringLiteral("SP"), 1}), QString());  // no NCM rule for kind 2
    ItemNFCe sete = produto("X", "1", "1,00", "1,00");
    sete.NCM = 2202100;
    EXPECT_EQ(NFCe_ValideItem(sete, {2, QStringLiteral("SP"), 1}), QString());
    ItemNFCe repetido = sete;
    repetido.NCM = 11111111;
    EXPECT_TRUE(NFCe_ValideItem(repetido, {2, QStringLiteral("SP"), 1}).startsWith(QStringLiteral("Rejeição (778)")));
    // An NF-e skips the CFOP and code pairing.
    ItemNFCe foraNFCe = sete;
    foraNFCe.CFOP = 5949;
    EXPECT_EQ(NFCe_ValideItem(foraNFCe, {0, QStringLiteral("SP"), 1}), QString());
    // ST code without CEST; a repeated CEST.
    ItemNFCe st = sete;
    st.CST = 500;
    st.CFOP = 5405;
    EXPECT_TRUE(NFCe_ValideItem(st, {2, QStringLiteral("SP"), 1}).contains(QStringLiteral("sem informação do campo CEST")));
    st.CEST = QStringLiteral("2222222");
    EXPECT_TRUE(NFCe_ValideItem(st, {2, QStringLiteral("SP"), 1}).contains(QStringLiteral("CEST (2222222) inválido")));
    // Benefit code demanded in PR for CST 20.
    ItemNFCe pr = sete;
    pr.CST = 20;
    EXPECT_TRUE(NFCe_ValideItem(pr, {2, QStringLiteral("PR"), 3}).startsWith(QStringLiteral("Rejeição (930)")));
    EXPECT_TRUE(NFCe_ValideItem(pr, {2, QStringLiteral("SP"), 3}).isEmpty());
    EXPECT_TRUE(NFCe_ValideItem(pr, {2, QStringLiteral("SP"), 1}).startsWith(QStringLiteral("Rejeição (383)")));
}

TEST(RegrasNFCe, CouponRulesLeaveCancelledItemsOutAndRefuseRunsOfDigits) {
    CupomNFCe c = cupomBase();
    c.Itens = {produto("A", "1", "1,00", "1,00"), produto("B", "1", "2,00", "2,00")};
    c.Itens[1].Cancelado = true;
    c.Total = v("1,00");
    c.Chave = 23456789;
    EXPECT_TRUE(NFCe_ValideCupom(c).contains(QStringLiteral("(897)")));
    c.Chave = 90123456;
    EXPECT_TRUE(NFCe_ValideCupom(c).contains(QStringLiteral("(897)")));
    c.Chave = 23456780;
    EXPECT_EQ(NFCe_ValideCupom(c), QString());
    c.Chave = 7777777;  // 07777777: not a run of one digit
    EXPECT_EQ(NFCe_ValideCupom(c), QString());
    c.Total = v("3,00");
    EXPECT_TRUE(NFCe_ValideCupom(c).contains(QStringLiteral("(610)")));
    EXPECT_EQ(NFCe_ValideCupom(c, true), QString());
}

TEST_F(DocumentoNFCe, TheDanfeOfAnAuthorisedDocumentCarriesItsKeyProtocolAndQRCode) {
    CupomNFCe c = cupomBase();
    casosVenda[5].monte(c);
    fecheTotal(c);
    QString xml, chave, erro, assinado;
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro));
    ASSERT_TRUE(bibliotecaDFe().AssinarXML(65, configNFCe, xml, assinado, erro));
    // As the transmitter keeps it: the document with the authority's protocol.
    const QString autorizado =
        QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">") +
        assinado.mid(assinado.indexOf(QLatin1String("<NFe"))) +
        QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>%1</chNFe>"
                       "<dhRecbto>2026-12-14T10:20:35-03:00</dhRecbto><nProt>135260000000123</nProt>"
                       "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>")
            .arg(chave);
    const QStringList l = NFCe_GereDANFETexto(autorizado, false, false, 1, 48);
    ASSERT_FALSE(l.isEmpty());
    const QString texto = l.join(u'\n');
    EXPECT_TRUE(l.contains(QStringLiteral("@BOLD") + CentralizeTexto(QStringLiteral("DOCUMENTO AUXILIAR DA"), 48)));
    EXPECT_TRUE(texto.contains(QStringLiteral("CNPJ:12.345.678/0001-95 POSTO DEMONSTRA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CONSULTE PELA CHAVE DE ACESSO EM")));
    EXPECT_TRUE(texto.contains(QStringLiteral("www.homologacao.nfce.fazenda.sp.gov.br/consulta")));
    // The key in groups of four, on two lines where the paper is narrower than it.
    EXPECT_TRUE(QString(texto).remove(u' ').remove(u'\n').contains(chave)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(CentralizeTexto(QStringLiteral("3526 1212 3456 7800 0195 65"), 48)));
    EXPECT_TRUE(texto.simplified().contains(QStringLiteral("PROTOCOLO AUTORIZAÇÃO 135260000000123 14/12/2026 10:20:35")));
    EXPECT_TRUE(texto.simplified().contains(QStringLiteral("NFC-e No. 999999999 Série 1 14/12/2026 10:20:30")));
    EXPECT_TRUE(texto.contains(QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR")));
    EXPECT_TRUE(l.contains(QStringLiteral("@VIAE")));
    EXPECT_TRUE(texto.contains(QStringLiteral("TROCO R$")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CARTÃO DE DÉBITO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("DESCONTO R$")));
    // The unidentified consumer gets its bold line and no separator after it.
    const qsizetype consumidor = l.indexOf(QStringLiteral("@BOLD") + CentralizeTexto(QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO"), 48));
    ASSERT_GE(consumidor, 0);
    EXPECT_NE(l.value(consumidor + 1), QString(48, u'-'));
    const QString qr = l.filter(QStringLiteral("@QRCODE")).value(0).mid(7);
    EXPECT_TRUE(qr.startsWith(QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=") + chave));
    for (const QString& linha : l)
        if (!linha.startsWith(u'@')) EXPECT_LE(linha.size(), 48) << linha.toStdString();
    // The picture the PDF copy draws.
    const QImage imagem = NFCe_ImagemQRCode(qr);
    ASSERT_FALSE(imagem.isNull());
    EXPECT_EQ(imagem.width(), imagem.height());
    EXPECT_GE(imagem.width(), (25 + 8) * 4);

    // The summary layout keeps to 41 columns and splits the key in two.
    for (const QString& linha : NFCe_GereDANFETexto(autorizado, true, true, 0, 48))
        if (!linha.startsWith(u'@')) EXPECT_LE(linha.size(), 41) << linha.toStdString();
    EXPECT_TRUE(NFCe_GereDANFETexto(autorizado, true, true, 0).join(u'\n').contains(QStringLiteral("DOCUMENTO FISCAL CANCELADO")));
}

// A machine kept in UTC: the document is written in the station's zone and its DANFE reads the
// issue and the authority's receipt in that one zone, whatever zone the authority answered in.
TEST_F(DocumentoNFCe, OnAMachineInUTCTheDocumentAndItsDanfeReadInTheStationsZone) {
    const QByteArray tz = qgetenv("TZ");
    qputenv("TZ", "UTC");
    tzset();
    const QString uf = frmMain().UF;
    frmMain().UF = QStringLiteral("SP");
    const auto autorizado = [](const QString& assinado, const QString& chave, const char* recebido) {
        return QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">") +
               assinado.mid(assinado.indexOf(QLatin1String("<NFe"))) +
               QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>%1</chNFe><dhRecbto>%2</dhRecbto>"
                              "<nProt>135260000000123</nProt><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                              "</infProt></protNFe></nfeProc>")
                   .arg(chave, QLatin1String(recebido));
    };
    for (const int modelo : {65, 55}) {
        SCOPED_TRACE(modelo);
        CupomNFCe c = cupomBase();
        c.Modelo = modelo;
        casosVenda[5].monte(c);
        fecheTotal(c);
        c.Emissao = QDateTime(QDate(2026, 12, 14), QTime(14, 17, 45));  // the machine's clock, in UTC
        QString xml, chave, erro, assinado;
        ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro)) << erro.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("<dhEmi>2026-12-14T11:17:45-03:00</dhEmi>")));
        ASSERT_TRUE(bibliotecaDFe().AssinarXML(modelo, configNFCe, xml, assinado, erro));
        for (const char* recebido : {"2026-12-14T11:17:49-03:00", "2026-12-14T14:17:49+00:00", "2026-12-14T14:17:49Z"}) {
            SCOPED_TRACE(recebido);
            const QString texto = (modelo == 65 ? NFCe_GereDANFETexto(autorizado(assinado, chave, recebido), false, false, 1, 48)
                                                : NFe_GereDANFETexto(autorizado(assinado, chave, recebido), false, 48))
                                      .join(u'\n')
                                      .simplified();
            EXPECT_TRUE(texto.contains(modelo == 65 ? QStringLiteral("Série 1 14/12/2026 11:17:45")
                                                    : QStringLiteral("EMISSÃO: 14/12/2026 11:17:45")))
                << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("135260000000123 14/12/2026 11:17:49"))) << texto.toStdString();
        }
    }
    // The station's own setting wins over its state's zone.
    const QString config = caminho(frmMain().PastaPrograma, QStringLiteral("CONFIG.INI"));
    ASSERT_TRUE(GraveChaveINI(config, QStringLiteral("Sistema - Configuracoes Gerais"), QStringLiteral("FusoHorario"),
                              QStringLiteral("America/Manaus")));
    CupomNFCe c = cupomBase();
    casosVenda[5].monte(c);
    fecheTotal(c);
    c.Emissao = QDateTime(QDate(2026, 12, 14), QTime(14, 17, 45));
    QString xml, chave, erro;
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro));
    EXPECT_TRUE(xml.contains(QStringLiteral("<dhEmi>2026-12-14T10:17:45-04:00</dhEmi>")));
    QFile::remove(config);
    frmMain().UF = uf;
    if (tz.isNull()) qunsetenv("TZ");
    else qputenv("TZ", tz);
    tzset();
}

TEST_F(DocumentoNFCe, AContingencyDanfeListsTheItemsWithoutProtocol) {
    CupomNFCe c = cupomBase();
    casosVenda[9].monte(c);
    fecheTotal(c);
    QString xml, chave, erro, assinado;
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro));
    ASSERT_TRUE(bibliotecaDFe().AssinarXML(65, configNFCe, xml, assinado, erro));
    const QString texto = NFCe_GereDANFETexto(assinado, false, false, -1, 48).join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral(" EMITIDA EM CONTIGÊNCIA ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("7891000NOTA FISCAL")));
    EXPECT_FALSE(texto.contains(QStringLiteral("PROTOCOLO")));
}

// ---- The NF-e (model 55) of the same sales ----------------------------------------------------

namespace {

CupomNFCe cupomNFe(int caso) {
    CupomNFCe c = cupomBase();
    c.Modelo = 55;
    casosVenda[caso].monte(c);
    fecheTotal(c);
    return c;
}

// As the transmitter keeps an authorised document: with the authority's protocol.
QString autorizadoNFe(const QString& assinado, const QString& chave) {
    return QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">") +
           assinado.mid(assinado.indexOf(QLatin1String("<NFe"))) +
           QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>%1</chNFe>"
                          "<dhRecbto>2026-12-14T10:20:35-03:00</dhRecbto><nProt>135260000000777</nProt>"
                          "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>")
               .arg(chave);
}

QString textoDoPDF(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST_F(DocumentoNFCe, EverySaleGivesASchemaValidSignedNFeWithTheCouponsTotals) {
    for (size_t caso = 0; caso < std::size(casosVenda); ++caso) {
        SCOPED_TRACE(casosVenda[caso].nome);
        const CupomNFCe c = cupomNFe(int(caso));
        QString xml, chave, erro, assinado, saida;
        ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro)) << erro.toStdString();
        EXPECT_TRUE(chave.startsWith(QStringLiteral("352612") + QStringLiteral("12345678000195") + QStringLiteral("55001999999999")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<mod>55</mod>")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<tpImp>1</tpImp>")));
        ASSERT_TRUE(bibliotecaDFe().AssinarXML(55, configNFCe, xml, assinado, erro)) << erro.toStdString();
        EXPECT_FALSE(assinado.contains(QStringLiteral("infNFeSupl")));
        EXPECT_EQ(bibliotecaDFe().Validar(55, configNFCe, 999999999, assinado).toStdString(), "");
        EXPECT_TRUE(CertificadosTeste::assinaturaConfere(assinado, &saida)) << saida.toStdString();
        const QStringList dados = bibliotecaDFe().ReturnDadosXml(assinado);
        EXPECT_EQ(valorDoXml(dados, QStringLiteral("NFE.TOTAL.ICMSTOT.VNF=")), ValorToTextoPonto(c.Total));
        confiraProdutos(dados, c);
    }
}

TEST_F(DocumentoNFCe, TheNFeRecipientCarriesItsStateRegistrationAndAnotherStateChangesTheOperation) {
    // No recipient: no dest group at all.
    CupomNFCe c = cupomNFe(0);
    QString xml, chave, erro, assinado;
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro));
    EXPECT_FALSE(xml.contains(QStringLiteral("<dest>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<natOp>VENDA</natOp>")));

    c = cupomNFe(7);
    c.Destinatario.IE = QStringLiteral("12345678");
    c.NaturezaOperacao = QStringLiteral("  TRANSPOSICAO DE ESTOQUE ");
    c.Itens[0].CFOP = 5656;
    c.Itens[0].CodigoANP = 320102001;
    c.Itens[0].TipoProduto = 2;
    c.Itens[0].DescricaoANP = QStringLiteral("ARLA 32");
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro)) << erro.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<indIEDest>1</indIEDest><IE>12345678</IE>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cPais>1058</cPais><xPais>BRASIL</xPais></enderDest>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<idDest>2</idDest>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<CFOP>5667</CFOP>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<natOp>TRANSPOSICAO DE ESTOQUE</natOp>")));
    // The NF-e never renames its first item in homologation, as the NFC-e does.
    EXPECT_FALSE(xml.contains(QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE")));
    ASSERT_TRUE(bibliotecaDFe().AssinarXML(55, configNFCe, xml, assinado, erro));
    EXPECT_EQ(bibliotecaDFe().Validar(55, configNFCe, 1, assinado).toStdString(), "");

    c.Destinatario.IE.clear();
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro));
    EXPECT_TRUE(xml.contains(QStringLiteral("<indIEDest>9</indIEDest></dest>")));
}

TEST_F(DocumentoNFCe, BadNFeInputGivesTheRulesMessageAndNoXml) {
    struct Caso {
        const char* nome;
        std::function<void(CupomNFCe&)> estrague;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"sem NCM", [](CupomNFCe& c) { c.Itens[0].NCM = 0; }, "Rejeição (778): Informado NCM (0) inexistente"},
        {"caractere fora do Windows-1252", [](CupomNFCe& c) { c.Destinatario.Nome = QStringLiteral("JOSÉ ☺"); },
         "contém caracteres que a NF-e não aceita: ☺"},
        {"total diferente dos itens", [](CupomNFCe& c) { c.Total = v("9,91"); }, "Rejeição (610)"},
        {"sem pagamento", [](CupomNFCe& c) { c.Pagamentos.clear(); }, "Falha ao retornar os dados do cupom."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        CupomNFCe c = cupomNFe(0);
        caso.estrague(c);
        QString xml = QStringLiteral("antigo"), chave = QStringLiteral("antiga"), erro;
        EXPECT_FALSE(NFCe_GereXMLCupom(c, xml, chave, erro));
        EXPECT_TRUE(xml.isEmpty());
        EXPECT_TRUE(chave.isEmpty());
        EXPECT_TRUE(erro.contains(QString::fromUtf8(caso.mensagem))) << erro.toStdString();
    }
}

TEST_F(DocumentoNFCe, TheSimplifiedNFeDanfeCarriesKeyBarcodeProtocolAndTotal) {
    CupomNFCe c = cupomNFe(7);
    c.Destinatario.IE = QStringLiteral("12345678");
    QString xml, chave, erro, assinado;
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro));
    ASSERT_TRUE(bibliotecaDFe().AssinarXML(55, configNFCe, xml, assinado, erro));
    const QStringList l = NFe_GereDANFETexto(autorizadoNFe(assinado, chave), false, 48);
    ASSERT_FALSE(l.isEmpty());
    const QString texto = l.join(u'\n');
    EXPECT_EQ(l[0], QStringLiteral("DANFE SIMPLIFICADO") + AlinheTextoDireita(QStringLiteral("OPERAÇÃO: SAÍDA"), 30));
    EXPECT_EQ(l[1], QStringLiteral("DOCUMENTO AUXILIAR DA NOTA") + AlinheTextoDireita(QStringLiteral("SÉRIE: 1 NF: 999999999"), 22));
    EXPECT_EQ(l[2], QStringLiteral("FISCAL ELETRÔNICA") + AlinheTextoDireita(QStringLiteral("EMISSÃO: 14/12/2026 10:20:30"), 31));
    EXPECT_TRUE(l.contains(CentralizeTexto(FormateChaveAcesso(chave), 48)));
    EXPECT_TRUE(l.contains(QStringLiteral("@BARCODE") + chave));
    EXPECT_TRUE(l.contains(CentralizeTexto(QStringLiteral("135260000000777 14/12/2026 10:20:35"), 48)));
    EXPECT_TRUE(l.contains(QStringLiteral("@BOLD") + CentralizeTexto(QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), 48)));
    EXPECT_TRUE(texto.contains(QStringLiteral("CNPJ: 11.222.333/0001-81 IE: ")));
    EXPECT_TRUE(l.contains(AlinheTextoEsquerda(QStringLiteral("VALOR TOTAL R$"), 29) + AlinheTextoDireita(QStringLiteral("89,00"), 19)));
    EXPECT_TRUE(texto.contains(QStringLiteral("001  7891000315507  ARLA 32")));
    EXPECT_FALSE(texto.contains(QStringLiteral("CANCELADO")));
    for (const QString& linha : l)
        if (!linha.startsWith(u'@')) EXPECT_LE(linha.size(), 48) << linha.toStdString();

    // Unidentified recipient in bold; a cancelled document's notice between two rules after the protocol.
    c = cupomNFe(0);
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro));
    const QStringList cancelado = NFe_GereDANFETexto(xml, true, 48);
    EXPECT_TRUE(cancelado.contains(QStringLiteral("@BOLD") + CentralizeTexto(QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO"), 48)));
    const qsizetype aviso = cancelado.indexOf(QStringLiteral("@BOLD") + CentralizeTexto(QStringLiteral("DOCUMENTO FISCAL CANCELADO - SEM VALOR FISCAL"), 48));
    ASSERT_GT(aviso, 0);
    EXPECT_EQ(cancelado.value(aviso - 1), QString(48, u'-'));
    EXPECT_EQ(cancelado.value(aviso + 1), QString(48, u'-'));
}

TEST_F(DocumentoNFCe, AnNFeDanfeOfNothingTellsTheOperatorAndGivesNoLinesNorPDF) {
    OperadorRoteirizado operador;
    operador.responda(mrOk).responda(mrOk).responda(mrOk);
    EXPECT_TRUE(NFe_GereDANFETexto(QString(), false, 48).isEmpty());
    EXPECT_TRUE(NFe_GereDANFETexto(QStringLiteral("<NFe><quebrado"), false, 48).isEmpty());
    const QString pdf = estacao.pasta() + QStringLiteral("nada.pdf");
    EXPECT_FALSE(NFe_GereDANFEPDF(QStringLiteral("123"), QStringLiteral("lixo"), pdf));
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(operador.pedidos().size(), 3);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Não foi possível gerar o comprovante. O xml não foi informado!"));
    EXPECT_EQ(operador.pedidos()[1].texto, QStringLiteral("Não foi possível retornar os dados do XML para realizar a impressão!"));
    EXPECT_TRUE(operador.pedidos()[2].texto.contains(QStringLiteral("Houve um erro na recuperação do arquivo xml da nota código BD 123.")));
}

TEST_F(DocumentoNFCe, TheNFeDanfePDFShowsKeyItemsAndTotalsOnAsManyPagesAsTheItemsNeed) {
    struct Caso {
        int itens;
        int paginas;
    };
    for (const Caso caso : {Caso{1, 1}, Caso{20, 1}, Caso{21, 2}, Caso{69, 3}}) {
        SCOPED_TRACE(caso.itens);
        CupomNFCe c = cupomBase();
        c.Modelo = 55;
        for (int n = 1; n <= caso.itens; ++n) {
            ItemNFCe i = produto("ITEM DE LOJA", "2", "1,25", "2,50");
            i.Descricao += QStringLiteral(" %1").arg(n);
            c.Itens << i;
        }
        fecheTotal(c);
        PagamentoNFCe dinheiro;
        dinheiro.Quantia = c.Total;
        c.Pagamentos = {dinheiro};
        QString xml, chave, erro, assinado;
        ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro)) << erro.toStdString();
        ASSERT_TRUE(bibliotecaDFe().AssinarXML(55, configNFCe, xml, assinado, erro));
        const QString arquivo = estacao.pasta() + QStringLiteral("danfe.pdf");
        ASSERT_TRUE(NFe_GereDANFEPDF(chave, autorizadoNFe(assinado, chave), arquivo));
        const QString texto = textoDoPDF(arquivo);
        EXPECT_TRUE(texto.contains(FormateChaveAcesso(chave))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("VALOR TOTAL DA NOTA")));
        EXPECT_TRUE(texto.contains(ValorToTextoMilhar(2, c.Total)));
        EXPECT_TRUE(texto.contains(QStringLiteral("135260000000777")));
        EXPECT_TRUE(texto.contains(QStringLiteral("ITEM DE LOJA %1").arg(caso.itens)));
        EXPECT_TRUE(texto.contains(QStringLiteral("POSTO DEMONSTRAÇÃO LTDA")));
        EXPECT_EQ(texto.count(u'\f'), caso.paginas);
        for (int pagina = 1; pagina <= caso.paginas; ++pagina)
            EXPECT_TRUE(texto.contains(QStringLiteral("-FL%1/%2").arg(pagina).arg(caso.paginas)));
    }
}

TEST_F(DocumentoNFCe, TheNFeDanfePDFFollowsTheDocumentsKindAndItsLongTexts) {
    CupomNFCe base = cupomNFe(0);
    QString xml, chave, erro;
    ASSERT_TRUE(NFCe_GereXMLCupom(base, xml, chave, erro));
    struct Caso {
        const char* nome;
        std::function<QString(QString)> mude;
        QStringList presentes, ausentes;
    };
    const QString longo = QString(200, u'A') + QStringLiteral(" FIM DO TEXTO LONGO");
    const Caso casos[] = {
        {"a credit transfer shows no items and no taxes",
         [](QString x) { return x.replace(QStringLiteral("<CFOP>5102</CFOP>"), QStringLiteral("<CFOP>5601</CFOP>")); },
         {QStringLiteral("VALOR TOTAL DA NOTA")},
         {QStringLiteral("REFRIGERANTE 2L"), QStringLiteral("9,90")}},
        {"an item's additional information is shown under it",
         [](QString x) {
             return x.replace(QStringLiteral("</imposto>"), QStringLiteral("</imposto><infAdProd>LOTE 4471 VALIDADE 12/2027</infAdProd>"));
         },
         {QStringLiteral("REFRIGERANTE 2L"), QStringLiteral("LOTE 4471 VALIDADE 12/2027")},
         {}},
        {"a long complementary text continues below the products",
         [&](QString x) {
             return x.replace(QRegularExpression(QStringLiteral("<infCpl>[^<]*</infCpl>")),
                              QStringLiteral("<infCpl>") + (longo + u' ').repeated(10) + QStringLiteral("</infCpl>"));
         },
         {QStringLiteral("CONTINUAÇÃO - INFORMAÇÕES COMPLEMENTARES"), QStringLiteral("FIM DO TEXTO LONGO")},
         {}},
        {"a document on security paper shows its contingency data",
         [](QString x) { return x.replace(QStringLiteral("<tpEmis>1</tpEmis>"), QStringLiteral("<tpEmis>5</tpEmis>")); },
         {QStringLiteral("CHAVE DE ACESSO"), QStringLiteral("DADOS DA NF-E"), QStringLiteral("DANFE EM CONTINGÊNCIA")},
         {QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = estacao.pasta() + QStringLiteral("caso.pdf");
        ASSERT_TRUE(NFe_GereDANFEPDF(chave, c.mude(xml), arquivo));
        const QString texto = textoDoPDF(arquivo).simplified();
        for (const QString& t : c.presentes) EXPECT_TRUE(texto.contains(t)) << t.toStdString() << '\n' << texto.toStdString();
        for (const QString& t : c.ausentes) EXPECT_FALSE(texto.contains(t)) << t.toStdString();
    }
}

// The authenticity lines of the key's box stand whole inside it (a line drawn wider than its box
// is cut at both sides).
TEST_F(DocumentoNFCe, TheNFeDanfeAuthenticityLinesFitTheKeysBox) {
    CupomNFCe base = cupomNFe(0);
    QString xml, chave, erro;
    ASSERT_TRUE(NFCe_GereXMLCupom(base, xml, chave, erro));
    const QString arquivo = estacao.pasta() + QStringLiteral("caixas.pdf");
    ASSERT_TRUE(NFe_GereDANFEPDF(chave, xml, arquivo));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), arquivo, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString caixas = QString::fromUtf8(p.readAllStandardOutput());
    // The key's box: 311 to 527 points from the page's margin of 15.
    const double esquerda = 15 + 311, direita = 15 + 527;
    int vistas = 0;
    const QRegularExpression palavra(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto m = palavra.globalMatch(caixas); m.hasNext();) {
        const auto w = m.next();
        if (!QStringList{"Consulta", "autenticidade", "www.nfe.fazenda.gov.br/portal", "autorizadora"}.contains(w.captured(3)))
            continue;
        ++vistas;
        EXPECT_GE(w.captured(1).toDouble(), esquerda) << w.captured(3).toStdString();
        EXPECT_LE(w.captured(2).toDouble(), direita) << w.captured(3).toStdString();
    }
    EXPECT_EQ(vistas, 4) << caixas.toStdString();
}

TEST_F(DocumentoNFCe, AnNFeDanfeWithoutProtocolShowsTheKeyWhole) {
    CupomNFCe c = cupomNFe(0);
    QString xml, chave, erro;
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, chave, erro));
    QStringList abertos;
    instaleAberturaPDFDFe([&](const QString& a) { abertos << a; });
    ASSERT_TRUE(NFe_GereDANFEPDF(chave, xml));
    instaleAberturaPDFDFe(nullptr);
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_TRUE(QFileInfo(abertos[0]).fileName().startsWith(chave + QStringLiteral(" (GERADO EM ")));
    EXPECT_TRUE(abertos[0].contains(QStringLiteral("NFE_EMITIDAS")));
    const QString texto = textoDoPDF(abertos[0]);
    EXPECT_TRUE(texto.contains(chave)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("HOMOLOGAÇÃO")));
}

TEST(CodigoBarrasNFe, Code128SetCEncodesPairsWithItsCheckSymbol) {
    // Start C, 12, 34, check (105 + 12 + 2 x 34) mod 103 = 82, stop.
    const QList<int> esperado = {2, 1, 1, 2, 3, 2, 1, 1, 2, 2, 3, 2, 1, 3, 1, 1, 2, 3,
                                 1, 2, 1, 2, 4, 1, 2, 3, 3, 1, 1, 1, 2};
    EXPECT_EQ(NFe_BarrasCode128C(QStringLiteral("1234")), esperado);
    // A key: 22 pairs, start, check and stop; 11 modules a symbol, 13 the stop.
    const QList<int> chave = NFe_BarrasCode128C(QStringLiteral("35261212345678000195550019999999991000047117"));
    int modulos = 0;
    for (int b : chave) modulos += b;
    EXPECT_EQ(modulos, 24 * 11 + 13);
    EXPECT_EQ(NFe_BarrasCode128C(QStringLiteral("123")), NFe_BarrasCode128C(QStringLiteral("0123")));
    EXPECT_TRUE(NFe_BarrasCode128C(QStringLiteral("12A4")).isEmpty());
    EXPECT_TRUE(NFe_ImagemCode128C(QString()).isNull());
    const QImage imagem = NFe_ImagemCode128C(QStringLiteral("1234"), 2, 40);
    EXPECT_EQ(imagem.width(), (4 * 11 + 13 + 20) * 2);
    EXPECT_EQ(imagem.height(), 40);
}

namespace {

// A coupon stored on the server as the closing stores it, with the consumer the till identified
// (CONSUMIDOR_CUPOM) named by CUPOM_MAIN.CONSUMIDOR_ID, and the station's registries behind it.
class ConsumidorCupomNFCe : public FilaDFeTeste {
protected:
    void SetUp() override {
        FilaDFeTeste::SetUp();
        ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
        QFile::copy(QStringLiteral(PDV_PASTA_IBGE "/IBGE.DAT"), estacao.pasta() + QStringLiteral("IBGE.DAT"));
        EstadoMain& e = frmMain();
        e.CNPJ = QStringLiteral("12.345.678/0001-95");
        e.RazaoSocial = e.NomeFantasia = QStringLiteral("POSTO DEMONSTRACAO LTDA");
        e.InscricaoEstadual = QStringLiteral("111222333444");
        e.Logradouro = QStringLiteral("AV. PAULISTA");
        e.Bairro = QStringLiteral("BELA VISTA");
        e.Cidade = QStringLiteral("SAO PAULO");
        e.UF = QStringLiteral("SP");
        ConfiguracaoDFe& c = configDFe();
        c.NFCeAmbiente = 0;  // production: the recipient's own name goes out
        c.EmitenteNumero = QStringLiteral("1000");
        c.EmitenteCEP = QStringLiteral("01310-100");
        c.NFCeRegimeTributario = 3;  // the demo's products are taxed in the normal regime
    }
    void TearDown() override {
        EstadoMain& e = frmMain();
        e.CNPJ.clear();
        e.RazaoSocial.clear();
        e.NomeFantasia.clear();
        e.InscricaoEstadual.clear();
        e.Logradouro.clear();
        e.Bairro.clear();
        e.Cidade.clear();
        e.UF.clear();
        FilaDFeTeste::TearDown();
    }
    // One product of the demo's registry sold once, paid in cash.
    void insiraCupomVendido(int id, int consumidor) {
        int32_t indice = 1;
        RegProduto p;
        while (indice < 50 && (!ReturnProdutoMain_ByIndex(indice, p) || p.leia<"DELETED">() ||
                               p.leia<"TIPO">() != TipoProduto::Produto))
            ++indice;
        ASSERT_LT(indice, 50);
        rode(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, NUMERO_COO, "
                            "CONSUMIDOR_ID) values (%1, 'F', 0, 0, 5, 0, %2)")
                 .arg(id)
                 .arg(consumidor));
        rode(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, TIPOITEM, PRODUTO_COD, PRODUTO_DESC, "
                            "PRODUTO_CODBARRAS, QUANTIDADE, PRECO_VENDA, TOTAL) values (%1, 1, 0, %2, 'PRODUTO', %3, 1, 5, 5)")
                 .arg(id)
                 .arg(indice)
                 .arg(ReturnCodigoBarrasProduto(p).parteInteira()));
        rode(QStringLiteral("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, DATA_DEPOSITO, "
                            "VALOR) values (%1, 1, 1, 1, 0, 5)")
                 .arg(id));
    }
    static QString xmlDoCupom(int cupom, QString& erro) {
        PedidoXMLDFe pedido;
        pedido.tipo = TipoDFe::NFCe;
        pedido.cupom = cupom;
        pedido.serie = 1;
        InstaleGeradorNFCe();
        QString xml, chave;
        DFe_GereXMLDocumento(pedido, chave, erro, xml);
        instaleGeradorXMLDFe(nullptr);
        return xml;
    }
};

}  // namespace

TEST_F(ConsumidorCupomNFCe, TheConsumerIdentifiedAtTheTillIsTheDocumentsRecipient) {
    rode(QStringLiteral(
        "insert into CONSUMIDOR_CUPOM (INDEXFIELD, IDENTIFICACAO, ESTRANGEIRO, NOME, EMAIL, ENDERECO_LOGRADOURO, "
        "ENDERECO_NUMERO, ENDERECO_COMPLEMENTO, ENDERECO_BAIRRO, ENDERECO_CIDADE, ENDERECO_UF, ENDERECO_CEP) values (7, "
        "'111.444.777-35', 'N', ' MARIA DA SILVA ', 'maria@exemplo.com.br', 'RUA AUGUSTA', '250', 'AP 12', 'CONSOLACAO', "
        "'SAO PAULO', 'SP', '01305-000')"));
    insiraCupomVendido(400, 7);
    QString erro;
    const QString xml = xmlDoCupom(400, erro);
    ASSERT_FALSE(xml.isEmpty()) << erro.toStdString();
    const QString dest = xml.section(QStringLiteral("<dest>"), 1).section(QStringLiteral("</dest>"), 0, 0);
    EXPECT_EQ(dest, QStringLiteral("<CPF>11144477735</CPF><xNome>MARIA DA SILVA</xNome><enderDest><xLgr>RUA AUGUSTA</xLgr>"
                                   "<nro>250</nro><xCpl>AP 12</xCpl><xBairro>CONSOLACAO</xBairro><cMun>3550308</cMun>"
                                   "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01305000</CEP></enderDest><indIEDest>9</indIEDest>"
                                   "<email>maria@exemplo.com.br</email>"))
        << xml.toStdString();

    // A coupon without a consumer has no recipient.
    insiraCupomVendido(401, 0);
    EXPECT_FALSE(xmlDoCupom(401, erro).contains(QStringLiteral("<dest>"))) << erro.toStdString();
}
