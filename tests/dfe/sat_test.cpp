// The SAT CF-e: the sale XML built from the coupon data list, the extract, and the sale, its
// cancellation and every fault of the simulated SAT device library (loaded by name, as the SAT
// mode loads the maker's) through the spooler and the session recovery.
#include "common/arquivo_texto.h"
#include "common/protecao_relogio.h"
#include "common/campos.h"
#include "common/lista_controle.h"
#include "common/valores.h"
#include "common/verificacao_constantes.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/sat/biblioteca_sat.h"
#include "dfe/sat/cfe_sat.h"
#include "dfe/sat/chamadas_sat.h"
#include "dfe/sat/dispositivo_sat.h"
#include "dfe/sat/extrato_sat.h"
#include "dfe/sat/recuperacao_sat.h"
#include "dfe/sat/status_sat.h"
#include "dfe/sat/tributos_sat.h"
#include "coupon/ibpt.h"
#include "data/records/registros_ordenados.h"
#include "registry/produtos/produtos.h"
#include "dfe/spooler/certificado_spooler.h"
#include "data/regs_flags.h"
#include "fila_teste.h"
#include "spooler_base.h"
#include "dfe/spooler/spooler_servidor.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QRegularExpression>
#include <QFile>
#include <QSettings>
#include <QXmlStreamReader>

#include <tuple>

namespace {

// One record of the coupon data list.
QString registroLista(const QStringList& campos) { return JunteCamposDelimitadosLista(DelimitadorCampos, campos); }

QString cabecalhoLista(const QString& documento = {}, const QString& nome = {}) {
    return registroLista({"00", documento, nome, "1", "N", "CLIENTE DA CASA"});
}

// An item: kind (0 product, 1 fuel, 2 service), description, quantity, unit price, rule, discount,
// surcharge, CST, CFOP, CEST.
QString itemLista(int tipo, const QString& descricao, const QString& quantidade, const QString& preco,
                  const QString& regra = "T", const QString& desconto = "0,00", const QString& acrescimo = "0,00",
                  const QString& cst = "102", const QString& cfop = "5102", const QString& cest = "0") {
    return registroLista({"01", "7", QString::number(tipo), tipo == 1 ? "1" : "7891000315507", descricao,
                          tipo == 1 ? "27101259" : "22021000", cfop, tipo == 1 ? "L " : "Un", quantidade, preco, regra,
                          desconto, acrescimo, tipo == 1 ? "320102001" : "0", "0,00", cst, "0", "18,00", "49", "0,00",
                          "0,0000", "49", "0,00", "0,0000", "0", "0", "0", "", "", "0", "2", "", cest});
}

QString pagamentoLista(const QString& cMP, const QString& valor) { return registroLista({"02", cMP, valor, ""}); }

// The element names of the document in the order they open, with their depth.
QStringList estruturaCFe(const QString& xml) {
    QStringList nomes;
    QXmlStreamReader r(xml);
    int profundidade = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) nomes << QString(profundidade++, u'.') + r.name().toString();
        if (r.isEndElement()) --profundidade;
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return nomes;
}

}  // namespace

// The layout's structure and the cases of the layout versions, prices and buyer documents.
TEST(CFeSAT, TheSaleXMLFollowsTheLayout) {
    frmMain().CNPJ = "12.345.678/0001-95";
    frmMain().InscricaoEstadual = "111111119";
    frmMain().NumeroPDV = 7;
    configSpooler().AssinaturaAC = "ASSINATURA";
    const QStringList lista{cabecalhoLista("12345678909", "JOSÉ & FILHOS <LTDA>"),
                            itemLista(1, "GASOLINA COMUM", "10,0000", "4,299", "A"),
                            itemLista(0, "CAFÉ", "1,0000", "4,299", "T", "1,00", "0,00", "60", "5405", "1234567"),
                            pagamentoLista("01", "50,00")};
    struct Caso {
        const char* versao;
        QStringList contem, falta;
    } casos[] = {
        {"0.07", {"versaoDadosEnt=\"0.07\"", "<IE>000111111119</IE>", "<CPF>12345678909</CPF>",
                  "<vUnCom>4.299</vUnCom>", "<vUnCom>4.29</vUnCom>", "<vDesc>1.00</vDesc>",
                  "<obsFiscoDet xCampoDet=\"Cod. Produto ANP\"><xTextoDet>0320102001</xTextoDet>",
                  "<numeroCaixa>007</numeroCaixa>", "<xNome>JOSÉ &amp; FILHOS &lt;LTDA&gt;</xNome>",
                  "<cMP>01</cMP><vMP>50.00</vMP>", "<infCpl>CLIENTE DA CASA.</infCpl>"},
                 {"<CEST>", "<vOutro>"}},
        {"00.08", {"versaoDadosEnt=\"0.08\"", "<IE>111111119     </IE>", "<CEST>0000000</CEST>", "<CEST>1234567</CEST>",
                   "<obsFiscoDet xCampoDet=\"Cod. CEST\"><xTextoDet>1234567</xTextoDet>"},
                  {"Cod. Produto ANP"}},
    };
    for (const Caso& c : casos) {
        const QString xml = SAT_GereXMLCFe(lista, c.versao);
        SCOPED_TRACE(c.versao);
        EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe>"));
        EXPECT_FALSE(xml.contains(u'\n'));
        for (const QString& t : c.contem) EXPECT_TRUE(xml.contains(t)) << t.toStdString() << "\n" << xml.toStdString();
        for (const QString& t : c.falta) EXPECT_FALSE(xml.contains(t)) << t.toStdString();
        const QStringList e = estruturaCFe(xml);
        EXPECT_EQ(e.mid(0, 5), (QStringList{"CFe", ".infCFe", "..ide", "...CNPJ", "...signAC"}));
        EXPECT_EQ(e.filter(QRegularExpression("^\\.\\.[a-zA-Z]")),
                  (QStringList{"..ide", "..emit", "..dest", "..det", "..det", "..total", "..pgto", "..infAdic"}));
    }
    // No payment: no total, an empty pgto; an empty list: no document.
    const QString semPagamento = SAT_GereXMLCFe(lista.mid(0, 2), "0.07");
    EXPECT_FALSE(semPagamento.contains("<total"));
    EXPECT_TRUE(semPagamento.contains("<pgto/>") || semPagamento.contains("<pgto></pgto>"));
    EXPECT_TRUE(SAT_GereXMLCFe({}, "0.07").isEmpty());
    // The cancellation request names the sale's key and cash desk.
    const QString canc = SAT_GereXMLCancelamento("<CFe><infCFe Id=\"CFe35261212345678000195590000000010000011234561\">"
                                                 "<ide><numeroCaixa>007</numeroCaixa></ide></infCFe></CFe>");
    EXPECT_TRUE(canc.contains("<CFeCanc><infCFe chCanc=\"CFe35261212345678000195590000000010000011234561\"><ide><CNPJ>"));
    EXPECT_TRUE(canc.contains("<numeroCaixa>007</numeroCaixa></ide><emit/><dest/><total/></infCFe></CFeCanc>"));
    EXPECT_EQ(SAT_TextoQRCode(" 3526 ", "123", "QR==", Valor::deBruto(1234500), QDateTime(QDate(2026, 12, 14), QTime(9, 8, 7))),
              "3526|20261214090807|123.45|123|QR==");
    configSpooler() = ConfigSpooler();
    frmMain().CNPJ.clear();
    frmMain().InscricaoEstadual.clear();
    frmMain().NumeroPDV = 1;
}

namespace {

// An issued CF-e as the SAT returns it (test environment, one item with a discount, change).
const char* CFeEmitido =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe Id=\"CFe35261212345678000195590009000190000011234561\" "
    "versao=\"0.07\"><ide><cUF>35</cUF><nserieSAT>900004019</nserieSAT><nCFe>000001</nCFe><dEmi>20261214</dEmi>"
    "<hEmi>102030</hEmi><tpAmb>%1</tpAmb><assinaturaQRCODE>QRSIG</assinaturaQRCODE><numeroCaixa>001</numeroCaixa></ide>"
    "<emit><CNPJ>12345678000195</CNPJ><xNome>POSTO DEMONSTRACAO LTDA</xNome><xFant>POSTO DEMO</xFant><enderEmit>"
    "<xLgr>AV DAS BOMBAS</xLgr><nro>100</nro><xBairro>CENTRO</xBairro><xMun>SAO PAULO</xMun><CEP>01001000</CEP>"
    "</enderEmit><IE>111111119</IE><cRegTrib>1</cRegTrib></emit><dest><CPF>12345678909</CPF></dest>"
    "<det nItem=\"1\"><prod><cProd>7</cProd><xProd>CAFE</xProd><qCom>2.0000</qCom><uCom>Un</uCom><vUnCom>5.50</vUnCom>"
    "<vProd>11.00</vProd><vDesc>1.00</vDesc><vItem>10.00</vItem></prod><imposto><vItem12741>1.34</vItem12741></imposto>"
    "</det><total><ICMSTot><vProd>11.00</vProd><vDesc>1.00</vDesc><vOutro>0.00</vOutro></ICMSTot><vCFe>10.00</vCFe>"
    "<vCFeLei12741>1.34</vCFeLei12741></total><pgto><MP><cMP>01</cMP><vMP>20.00</vMP></MP><vTroco>10.00</vTroco>"
    "</pgto><infAdic><infCpl>OBRIGADO.  VOLTE SEMPRE</infCpl></infAdic></infCFe></CFe>";

}  // namespace

// The extract of a sale, line by line, in the printer's 48 columns and in the 41-column text.
TEST(ExtratoSAT, TheSaleExtractLineByLine) {
    const QString xml = QString::fromLatin1(CFeEmitido).arg(1);
    const QStringList largo = SAT_GereExtratoVenda(xml, false, 48);
    const QStringList esperado{
        "                   POSTO DEMO                   ",
        "            POSTO DEMONSTRACAO LTDA             ",
        "              AV DAS BOMBAS N. 100              ",
        "     BAIRRO CENTRO CEP: 01001-000 SAO PAULO     ",
        "      CNPJ:12.345.678/0001-95 IE:111111119      ",
        "------------------------------------------------",
        "@BOLD                 EXTRATO 000001                 ",
        "@BOLD         CUPOM FISCAL ELETRÔNICO - SAT          ",
        "------------------------------------------------",
        "CPF/CNPJ do consumidor:123.456.789-09           ",
        "Nome do consumidor:                             ",
        "------------------------------------------------",
        "#|COD|DESC|",
        "QTD|UN|VL UN R$|(VL TR R$)*|VL ITEM R$",
        "------------------------------------------------",
        "001 00000000000007 CAFE                         ",
        "2,000 Un x 5,500 (1,34)                    11,00",
        "Desconto                                  - 1,00",
        "Valor líquido                              10,00",
        "",
        "Subtotal                                   11,00",
        "Descontos                                 - 1,00",
        "@BOLDTOTAL R$                                   10,00",
        "DINHEIRO R$                                20,00",
        "TROCO R$                                   10,00",
        "",
        "ICMS a ser recolhido conforme LC 123/2006 - Simp",
        "les Nacional                                    ",
        "------------------------------------------------",
        "OBSERVAÇÕES DO CONTRIBUINTE                     ",
        "OBRIGADO                                        ",
        "VOLTE SEMPRE                                    ",
        "",
        "Valor aproximado dos tributos deste cu      1,34",
        "Conforme Lei Federal 12.741/2012                ",
        "",
        "* Valor aproximado dos tributos do ítem         ",
        "------------------------------------------------",
        "@BOLD               SAT No. 900004019                ",
        "              14/12/2026 10:20:30               ",
        "",
        "@BOLD          3526 1212 3456 7800 0195 59           ",
        "@BOLD          0009 0001 9000 0011 2345 61           ",
        "",
        "@BARCODE35261212345678000195590009000190000011234561",
        "",
        "@QRCODE35261212345678000195590009000190000011234561|20261214102030|10.00|12345678909|QRSIG",
        "Consulte o QrCode pelo aplicativo \"De Olho na No",
        "ta\", disponível na AppStore (Apple) PlayStore (A",
        "ndroid)                                         ",
    };
    EXPECT_EQ(largo, esperado) << largo.join('\n').toStdString();
    const QString texto = largo.join('\n');
    EXPECT_FALSE(texto.contains("OBRIGADO.")) << "a line ending at a period loses it";

    // Narrow: 41 columns, the heading on two lines, the key on two lines; test environment.
    const QStringList estreito = SAT_GereExtratoVenda(QString::fromLatin1(CFeEmitido).arg(2), true);
    const QString t2 = estreito.join('\n');
    EXPECT_TRUE(t2.contains("EXTRATO 000000"));
    EXPECT_TRUE(t2.contains("= TESTE ="));
    EXPECT_TRUE(t2.contains(QString(41, '>')));
    EXPECT_TRUE(estreito.contains("#|COD|DESC|"));
    EXPECT_TRUE(t2.contains("3526 1212 3456 7800 0195 59"));
    EXPECT_TRUE(t2.contains("0009 0001 9000 0011 2345 61"));

    // The cancellation extract: the sale's blocks, then the cancellation's.
    const QString canc = "<CFeCanc><infCFe Id=\"CFe35261212345678000195590009000190000021234560\"><ide><nserieSAT>900004019"
                         "</nserieSAT><nCFe>000002</nCFe><dEmi>20261214</dEmi><hEmi>103000</hEmi></ide><total><vCFe>10.00"
                         "</vCFe></total></infCFe></CFeCanc>";
    const QString t3 = SAT_GereExtratoCancelamento(xml, canc, false, 48).join('\n');
    EXPECT_TRUE(t3.contains("CANCELAMENTO"));
    EXPECT_TRUE(t3.contains("DADOS DO CUPOM FISCAL CANCELADO"));
    EXPECT_TRUE(t3.contains("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"));
    EXPECT_TRUE(t3.contains("@BARCODE35261212345678000195590009000190000021234560"));

    OperadorRoteirizado operador;
    operador.responda(1);
    EXPECT_TRUE(SAT_GereExtratoVenda("", false, 48).isEmpty());
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos().first().texto, "Xml não informado para a impressão!");
}

// The key a cancellation CF-e cancels is its own infCFe's chCanc, read from a document read whole;
// any other place, a broken document or a key of another shape names nothing.
TEST(CFeSAT, TheCancelledKeyIsTheCancellationsOwnChCanc) {
    const QString chave = "35261212345678000195590000000010000011234561";
    struct Caso {
        const char* nome;
        QString xml;
        QString chave;
    } casos[] = {
        {"its own", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe Id=\"CFe35261212345678000195590000000020000021234562\" "
                    "chCanc=\"CFe" + chave + "\"><ide/></infCFe></CFeCanc>",
         chave},
        {"malformed", "<CFeCanc><infCFe chCanc=\"CFe" + chave + "\"><ide></infCFe></CFeCanc>", ""},
        {"cut", "<CFeCanc><infCFe chCanc=\"CFe" + chave + "\"><ide/>", ""},
        {"elsewhere first", "<!-- chCanc=\"CFe" + chave + "\" --><CFeCanc><infCFe chCanc=\"CFe"
                            "35261212345678000195590000000020000021234562\"><obs chCanc=\"CFe" + chave + "\"/></infCFe></CFeCanc>",
         "35261212345678000195590000000020000021234562"},
        {"only in a text", "<CFeCanc><infCFe><obs>chCanc=\"CFe" + chave + "\"</obs></infCFe></CFeCanc>", ""},
        {"only deeper", "<CFeCanc><infCFe><ide chCanc=\"CFe" + chave + "\"/></infCFe></CFeCanc>", ""},
        {"a sale, not a cancellation", "<CFe><infCFe chCanc=\"CFe" + chave + "\"/></CFe>", ""},
        {"missing", "<CFeCanc><infCFe><ide/></infCFe></CFeCanc>", ""},
        {"short", "<CFeCanc><infCFe chCanc=\"CFe" + chave.left(43) + "\"/></CFeCanc>", ""},
        {"long", "<CFeCanc><infCFe chCanc=\"CFe" + chave + "1\"/></CFeCanc>", ""},
        {"without its prefix", "<CFeCanc><infCFe chCanc=\"" + chave + "\"/></CFeCanc>", ""},
        {"not digits", "<CFeCanc><infCFe chCanc=\"CFe" + chave.left(43) + "X\"/></CFeCanc>", ""},
        {"two of them", "<CFeCanc><infCFe chCanc=\"CFe" + chave + "\"/><infCFe chCanc=\"CFe" + chave + "\"/></CFeCanc>", ""},
        {"empty", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(SAT_ChaveCanceladaDoXML(c.xml), c.chave);
    }
}

namespace {

class SATSimuladoTeste : public SpoolerBase {
protected:
    void SetUp() override {
        SpoolerBase::SetUp();
        EstadoMain& e = frmMain();
        e.TipoDFe = TipoDFe::SAT;
        e.PastaPrograma = estacao.pasta();
        e.PastaLog = estacao.pasta() + "LOG/";
        QDir().mkpath(e.PastaLog);
        estadoServidor().FabricanteSAT = 98;
        configSpooler().AssinaturaAC = QStringLiteral("ASSINATURA");
        CodigoAtivacaoSAT() = QStringLiteral("12345678");
        QString erro;
        ASSERT_TRUE(biblioteca_.carregue(QStringLiteral(PDV_SAT_SIMULADO), &erro)) << erro.toStdString();
        pastaSAT = estacao.pasta() + "SAT_SIMULADO/";
        biblioteca_.definaPastaSimulador(pastaSAT);
        instaleDispositivoSAT(&dispositivo_);
        instaleProcessadorFilaDFe(&spooler);
    }
    void TearDown() override {
        instaleProcessadorFilaDFe(nullptr);
        instaleDispositivoSAT(nullptr);
        CodigoAtivacaoSAT().clear();
        SpoolerBase::TearDown();
    }
    void falhas(const QString& linhas) {
        QFile f(pastaSAT + "FALHAS.INI");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(linhas.toUtf8());
    }
    int cfeEmitidos() { return QSettings(pastaSAT + "ESTADO.INI", QSettings::IniFormat).value("UltimoCFe").toInt(); }
    // A sale queued as the station queues it.
    void venda(int32_t id, const QStringList& lista) {
        documento(id, 59, 0, 1, 0, 1, SAT_GereXMLCFe(lista, "0.07"));
    }
    QStringList vendaSimples() const {
        return {cabecalhoLista(), itemLista(0, "REFRIGERANTE 2L", "1,0000", "9,90"), pagamentoLista("01", "9,90")};
    }
    QString valorXML(const QString& xml, const char* tag) {
        const QString t = QString::fromLatin1(tag);
        const qsizetype i = xml.indexOf('<' + t + '>');
        return i < 0 ? QString() : xml.mid(i + t.size() + 2, xml.indexOf("</" + t + '>', i) - i - t.size() - 2);
    }

    QString pastaSAT;
    BibliotecaSAT biblioteca_;
    DispositivoBibliotecaSAT dispositivo_{biblioteca_};
};

}  // namespace

// Sales issued on the simulated SAT: totals to the cent, the CF-e signed with its QR signature,
// the extract from what the SAT returned, and the cancellation of the last one.
TEST_F(SATSimuladoTeste, SalesAreIssuedToTheCentAndTheLastIsCancelled) {
    struct Caso {
        const char* nome;
        QStringList lista;
        const char* total;
        const char* troco;
    } casos[] = {
        {"um item", vendaSimples(), "9.90", "0.00"},
        {"combustivel e loja",
         {cabecalhoLista("12345678909"), itemLista(1, "GASOLINA COMUM", "20,0000", "5,990", "T", "0,00", "0,00", "500", "5656"),
          itemLista(0, "AGUA 500ML", "1,0000", "3,50"), pagamentoLista("01", "130,00")},
         "123.30", "6.70"},
        {"litros fracionados arredondados",
         {cabecalhoLista(), itemLista(1, "DIESEL S10", "33,4570", "4,299", "A", "0,00", "0,00", "500", "5656"),
          pagamentoLista("03", "143,83")},
         "143.83", "0.00"},
        {"desconto e acrescimo",
         {cabecalhoLista(), itemLista(0, "CAFE", "1,0000", "11,11", "T", "1,11"), itemLista(0, "PAO", "3,0000", "0,50"),
          itemLista(0, "LEITE", "2,0000", "4,25", "T", "0,00", "0,30"), itemLista(0, "BOLO", "1,0000", "7,00"),
          itemLista(0, "SUCO", "1,0000", "6,00"), pagamentoLista("01", "10,00"), pagamentoLista("04", "25,80")},
         "33.30", "2.50"},
    };
    int32_t id = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        venda(++id, c.lista);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        const DadosDFe d = linha(id);
        ASSERT_EQ(d.STATUS, 1000) << d.MENSAGEM_ERRO.toStdString();
        EXPECT_EQ(d.NUMERONF, id);
        EXPECT_EQ(d.CHAVE_ACESSO.size(), 44);
        EXPECT_EQ(valorXML(d.XML_RETORNO, "vCFe"), c.total);
        EXPECT_EQ(valorXML(d.XML_RETORNO, "vTroco"), c.troco);
        EXPECT_TRUE(d.XML_RETORNO.contains("<Signature"));
        EXPECT_FALSE(valorXML(d.XML_RETORNO, "assinaturaQRCODE").isEmpty());
        const QString extrato = SAT_GereExtratoVenda(d.XML_RETORNO, false, 48).join('\n');
        EXPECT_TRUE(extrato.contains("@BARCODE" + d.CHAVE_ACESSO));
        EXPECT_TRUE(extrato.contains(QString(c.total).replace('.', ','))) << extrato.toStdString();
        // The folder of the program's month, which the station's clock gives, never the machine's.
        EXPECT_TRUE(QFile::exists(frmMain().PastaPrograma + "SAT/XML_DESTINATARIO/" +
                                  relogio.agora().toString("yyyy-MM") + "/AD" + d.CHAVE_ACESSO + ".xml"));
    }
    EXPECT_EQ(cfeEmitidos(), 4);
    // The SAT log keeps every request and reply, the activation code masked.
    QFile log(frmMain().PastaLog + "SAT 15-12-2026.LOG");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray registro = log.readAll();
    EXPECT_TRUE(registro.contains("> EnviarDadosVenda ( ") && registro.contains("******78"));
    EXPECT_FALSE(registro.contains(", 12345678,") || registro.contains(", 12345678 )"));
    EXPECT_EQ(valor("select count(*) from REGS where SESSAO = 'SAT_ENVIARVENDAS' and VALOR <> ''"), "0");

    const DadosDFe ultima = linha(id);
    documento(10, 599, 0, 1, 0, 1, SAT_GereXMLCancelamento(ultima.XML_RETORNO));
    campo(10, "INDEXFIELD_DFE_CANCELAMENTO", id);
    campo(10, "CHAVE_ACESSO", ultima.CHAVE_ACESSO);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    const DadosDFe c = linha(10);
    EXPECT_EQ(c.STATUS, 1009) << c.MENSAGEM_ERRO.toStdString();
    EXPECT_TRUE(c.XML_RETORNO.contains("chCanc=\"CFe" + ultima.CHAVE_ACESSO));
    EXPECT_EQ(linha(id).INDEXFIELD_DFE_CANCELAMENTO, 10);
    EXPECT_FALSE(SAT_GereExtratoCancelamento(ultima.XML_RETORNO, c.XML_RETORNO, false, 48).isEmpty());
}

// Before a cancellation the SAT is asked for its last sale: a device that does not say (silent, or
// cut short) has decided nothing, and the cancellation waits for the next pass without being sent
// blind; only a device of layout 00.07, which has no such question, is not asked.
TEST_F(SATSimuladoTeste, ACancellationWaitsForTheSATToSayItsLastSale) {
    const auto cancelamentosEnviados = [&] {
        QFile j(pastaSAT + "JORNAL.TXT");
        return j.open(QIODevice::ReadOnly) ? j.readAll().count("\nCancelarUltimaVenda ") : -1;
    };
    const auto cancele = [&](int32_t venda, int32_t id) {
        const DadosDFe d = linha(venda);
        documento(id, 599, 0, 1, 0, 1, SAT_GereXMLCancelamento(d.XML_RETORNO));
        campo(id, "INDEXFIELD_DFE_CANCELAMENTO", venda);
        campo(id, "CHAVE_ACESSO", d.CHAVE_ACESSO);
    };
    venda(1, vendaSimples());
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    ASSERT_EQ(linha(1).STATUS, 1000);
    cancele(1, 10);
    for (const char* f : {"UltimaSessaoCalada=S", "UltimaSessaoCortada=S"}) {
        SCOPED_TRACE(f);
        falhas(QString::fromLatin1(f));
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        const DadosDFe c = linha(10);
        EXPECT_EQ(c.STATUS, 10) << c.MENSAGEM_ERRO.toStdString();
        EXPECT_EQ(c.MENSAGEM_ERRO, QString::fromUtf8("O SAT não informou a sua última venda: o cancelamento será tentado "
                                                     "novamente."));
        EXPECT_EQ(cancelamentosEnviados(), 0);
        EXPECT_EQ(linha(1).INDEXFIELD_DFE_CANCELAMENTO, 0);
    }
    falhas("");
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(linha(10).STATUS, 1009) << linha(10).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(linha(1).INDEXFIELD_DFE_CANCELAMENTO, 10);
    EXPECT_EQ(cancelamentosEnviados(), 1);

    // Layout 00.07: not asked, cancelled on the device's own check of the key.
    venda(2, vendaSimples());
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    ASSERT_EQ(linha(2).STATUS, 1000);
    cancele(2, 11);
    falhas("UltimaSessaoCalada=S");
    estadoServidor().JanelaServidorAberta = true;
    REGS_GravarValor("LAYOUT_SAT", "ULTIMO", {}, JunteCamposDelimitadosLista(DelimitadorCampos, {"900004019", "", "00.07"}));
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    estadoServidor().JanelaServidorAberta = false;
    EXPECT_EQ(linha(11).STATUS, 1009) << linha(11).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(cancelamentosEnviados(), 2);
    falhas("");
}

// Each fault of the device ends as the layer decides: refused, released, or the sale found again
// by its session and stored once.
TEST_F(SATSimuladoTeste, EachFaultOfTheDeviceEndsAsItShould) {
    struct Caso {
        const char* falha;
        int status;
        const char* mensagem;  // start of MENSAGEM_ERRO
        int emitidos;          // CF-e the device issued for the sale
    } casos[] = {
        {"CodigoVenda=06001", 900, "(06001) Falha simulada.", 0},
        {"CodigoVenda=06098", 900, "(06098) Falha simulada.", 0},
        {"CodigoVenda=06099", 900, "(06099) Falha simulada.", 0},
        {"SessaoErrada=S", 1000, "(06000) ", 1},
        {"RespostaIncompleta=S", 1000, "(06000) ", 1},
        {"RespostaPerdida=S", 1000, "(06000) ", 1},
        {"ForaDeOperacao=S", 900, "Falha em comunicar com o aparelho SAT", 0},
        {"AtrasoMs=300", 1000, "(06000) ", 1},
    };
    int32_t id = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.falha);
        falhas(c.falha);
        const int antes = cfeEmitidos();
        venda(++id, vendaSimples());
        QElapsedTimer tempo;
        tempo.start();
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        const DadosDFe d = linha(id);
        EXPECT_EQ(d.STATUS, c.status);
        EXPECT_TRUE(d.MENSAGEM_ERRO.startsWith(QString::fromUtf8(c.mensagem))) << d.MENSAGEM_ERRO.toStdString();
        EXPECT_EQ(cfeEmitidos() - antes, c.emitidos);
        if (c.status == 1000) EXPECT_EQ(d.NUMERONF, cfeEmitidos());
        if (QString(c.falha).startsWith("AtrasoMs")) EXPECT_GE(tempo.elapsed(), 300);
        // Nothing is left in time-out: a refused sale never reached the device (its session does
        // not exist there), a found one is stored.
        EXPECT_EQ(valor("select count(*) from DFE_ESTACAO_SESSAO"), "0");
        EXPECT_EQ(valor("select count(*) from REGS where SESSAO = 'SAT_ENVIARVENDAS' and VALOR <> ''"), "0");
    }
    // A refused cancellation.
    falhas("CancelamentoRecusado=S");
    const DadosDFe ultima = linha(id);
    documento(20, 599, 0, 1, 0, 1, SAT_GereXMLCancelamento(ultima.XML_RETORNO));
    campo(20, "INDEXFIELD_DFE_CANCELAMENTO", id);
    campo(20, "CHAVE_ACESSO", ultima.CHAVE_ACESSO);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(linha(20).STATUS, 909);
    EXPECT_TRUE(linha(20).MENSAGEM_ERRO.startsWith("(07007) Tempo limite")) << linha(20).MENSAGEM_ERRO.toStdString();
}

// A server stopped after the SAT issued a sale and before its reply was stored: at the next start
// the sale left marked is recorded in time-out and the recovery finds it by its session, cancels
// it on the device and stores both; no second CF-e is ever issued for it.
TEST_F(SATSimuladoTeste, ASaleIssuedBehindADeadServerIsFoundByItsSession) {
    GatilhoFilaTeste gatilho;
    frmMain().MaquinaEmissoraDFe = frmMain().NomeMaquina;
    rode("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, NUMERO_COO, COD_CAIXA) "
         "values (77, 'F', 0, 0, 9.9, 0, 5)");
    venda(1, vendaSimples());
    campo(1, "INDEXFIELD_CUPOM_MAIN", 77);
    campo(1, "STATUS", 11);
    // What the dead server left: the mark with the sale's session and the CF-e on the device.
    const int sessao = SAT_ProximaSessao();
    REGS_GravarValor("SAT_ENVIARVENDAS", "ULTIMODFE", {},
                     JunteCamposDelimitadosLista(DelimitadorCampos, {"SERVIDOR01", "1", QString::number(sessao)}));
    dispositivoSAT().EnviarDadosVenda(sessao, CodigoAtivacaoSAT(), linha(1).XML_PEDIDO);
    ASSERT_EQ(cfeEmitidos(), 1);

    estadoServidor().JanelaServidorAberta = true;
    QStringList sessoes;
    ASSERT_TRUE(ListeSessoesSATTimeOut(sessoes));
    EXPECT_EQ(ReturnCampo(2, DelimitadorCampos, sessoes.first()).toInt(), sessao);
    EXPECT_TRUE(SAT_RecupereUltimaSessao(sessoes));
    // The coupon's cancellation is the server's: no operator answers for it.
    EXPECT_EQ(valor("select INDEXFIELD_CUPOM || ' ' || COD_CAIXA || ' ' || cast(VALOR as numeric(18, 2)) || ' ' || "
                    "RESPONSAVEL_CANCELAMENTO_CODPEM || ' ' || MOTIVO_CANCELAMENTO from CUPOM_CANCELADO"),
              "77 5 9.90 -1 (SERVER) CANCELAMENTO AUTOMATICO POR FALTA DE COMUNICAÇÃO COM O SAT");
    const DadosDFe d = linha(1);
    EXPECT_EQ(d.STATUS, 91009);
    EXPECT_EQ(d.NUMERONF, 1);
    EXPECT_EQ(d.INDEXFIELD_CUPOM_MAIN_TIMEOUT, 77);
    ASSERT_GT(d.INDEXFIELD_DFE_CANCELAMENTO, 0);
    const DadosDFe c = linha(d.INDEXFIELD_DFE_CANCELAMENTO);
    EXPECT_EQ(c.STATUS, 91009);
    EXPECT_EQ(c.MODELO, 599);
    EXPECT_EQ(c.NUMERONF, 2);
    EXPECT_EQ(valor("select CANCELADO from CUPOM_MAIN where INDEXFIELD = 77"), "T");
    EXPECT_EQ(valor("select NUMERO_NF from SAT_CANCELADO where CUPOM_MAIN_ID = 77"), "1");
    EXPECT_EQ(cfeEmitidos(), 2) << "the sale and its cancellation, no sale again";
    EXPECT_EQ(valor("select count(*) from REGS where SESSAO = 'SAT_ENVIARVENDAS' and VALOR <> ''"), "0");
    estadoServidor().JanelaServidorAberta = false;
}

// The server killed (SIGKILL) after the SAT issued its sale and before the reply was stored: at
// the restart the sale left marked is found by its session and stored with its cancellation; the
// device issued one CF-e for the sale and is never asked to issue it again.
TEST_F(SATSimuladoTeste, AServerKilledWhileTheSATRepliesFindsTheSaleByItsSessionAtRestart) {
    GatilhoFilaTeste gatilho;
    frmMain().MaquinaEmissoraDFe = frmMain().NomeMaquina;
    rode("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, NUMERO_COO, COD_CAIXA) "
         "values (78, 'F', 0, 0, 9.9, 0, 5)");
    venda(1, vendaSimples());
    campo(1, "INDEXFIELD_CUPOM_MAIN", 78);
    // The server runs on the computer's clock.
    campo(1, "SOLICITACAO_DATAHORA", QDateTime::currentDateTime());
    falhas("AtrasoAposEmitirMs=20000");
    TBD::libere();  // the queue is the server's alone while it runs
    QProcess servidor;
    servidor.start(PDV_SAT_FILHO, {estacao.pasta(), PDV_SAT_SIMULADO});
    ASSERT_TRUE(servidor.waitForStarted());
    QElapsedTimer tempo;
    tempo.start();
    // The device has issued when its journal names the CF-e (its state and the session's reply are
    // stored by then).
    const auto emitido = [&] {
        QFile j(pastaSAT + "JORNAL.TXT");
        return j.open(QIODevice::ReadOnly) && j.readAll().contains("CFe 1 ");
    };
    bool terminou = false;
    while (!emitido() && tempo.elapsed() < 15000 && !terminou) terminou = servidor.waitForFinished(20);
    ASSERT_FALSE(terminou) << "the server ended by itself: " << servidor.exitCode() << ' '
                           << servidor.readAllStandardError().toStdString();
    ASSERT_EQ(cfeEmitidos(), 1);
    servidor.kill();
    ASSERT_TRUE(servidor.waitForFinished(5000));
    EXPECT_EQ(servidor.exitStatus(), QProcess::CrashExit);
    falhas("");

    // The restarted server: the sale is still being sent and the mark names its session.
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_EQ(linha(1).STATUS, 11);
    estadoServidor().JanelaServidorAberta = true;
    QStringList sessoes;
    ASSERT_TRUE(ListeSessoesSATTimeOut(sessoes));
    ASSERT_EQ(sessoes.size(), 1);
    EXPECT_TRUE(SAT_RecupereUltimaSessao(sessoes));
    estadoServidor().JanelaServidorAberta = false;
    const DadosDFe d = linha(1);
    EXPECT_EQ(d.STATUS, 91009);
    EXPECT_EQ(d.NUMERONF, 1);
    EXPECT_EQ(d.CHAVE_ACESSO.size(), 44);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    QFile jornal(pastaSAT + "JORNAL.TXT");
    ASSERT_TRUE(jornal.open(QIODevice::ReadOnly));
    const QByteArray j = jornal.readAll();
    EXPECT_EQ(j.count("\nCFe ") + j.startsWith("CFe "), 1) << "one CF-e for the sale\n" << j.toStdString();
    EXPECT_FALSE(j.contains("EnviarDadosVenda ")) << "the sale is never sent again";
    EXPECT_EQ(cfeEmitidos(), 2) << "the sale and its cancellation";
    EXPECT_EQ(valor("select count(*) from REGS where SESSAO = 'SAT_ENVIARVENDAS' and VALOR <> ''"), "0");
}

// The panel's clock and battery from the device's status, the diagnostic dump with the activation
// code masked, and the option files that name the SAT, its code, its maker and the signature.
TEST_F(SATSimuladoTeste, TheDeviceStatusDiagnosticAndOptionFiles) {
    // The clock guard notes each stop and start of its timer.
    QList<bool> guarda;
    protecaoRelogio().temporizador = [&guarda](bool ligado) { guarda << ligado; };
    struct Caso {
        int adiante;  // seconds the computer's clock is ahead of the device's
        bool divergente;
        bool aviso;
    } casos[] = {{0, false, false}, {50, false, false}, {70, true, false}, {400, true, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.adiante);
        relogio.ajuste(QDateTime::currentDateTime().addSecs(c.adiante));
        relogio.avance(1000);
        if (c.aviso) operador.responda(1);
        const qsizetype antes = operador.pedidos().size();
        guarda.clear();
        EstadoSAT sat;
        SAT_AtualizeStatusServidor(sat);
        EXPECT_EQ(sat.RelogioDivergente, c.divergente) << sat.Relogio.toStdString();
        EXPECT_EQ(operador.pedidos().size() - antes, c.aviso ? 1 : 0);
        if (c.aviso) EXPECT_EQ(operador.pedidos().last().titulo, "CORRIJA A DATA E HORA DO COMPUTADOR");
        // A divergent device clock stops the guard and starts it again from the computer's time.
        EXPECT_EQ(guarda, c.divergente ? QList<bool>({false, true}) : QList<bool>());
        if (c.divergente) {
            const ReferenciasRelogio& r = protecaoRelogio().referencias();
            EXPECT_EQ(r.segundosDia, relogio.agora().time().msecsSinceStartOfDay() / 1000);
            EXPECT_EQ(r.dia, relogio.agora().date().toJulianDay());
            EXPECT_EQ(r.ticks, relogio.milissegundos() * 10000);
            EXPECT_TRUE(protecaoRelogio().ativo());
        }
        EXPECT_EQ(sat.Bateria, 100);
        EXPECT_EQ(sat.CorBateria, "lime");
        EXPECT_EQ(sat.Serie, "900004019");
    }
    for (const auto& [nivel, percentual, cor] : {std::tuple{"BAIXO", 30, "red"}, {"MEDIO", 60, "yellow"}}) {
        int p = 0;
        QString k;
        SAT_NivelBateria(nivel, p, k);
        EXPECT_EQ(p, percentual);
        EXPECT_EQ(k, cor);
    }

    protecaoRelogio().temporizador = nullptr;
    protecaoRelogio().Pare();

    operador.responda(1);
    const QStringList d = SAT_DiagnosticoEquipamento();
    EXPECT_EQ(operador.pedidos().last().texto, "10000");
    EXPECT_TRUE(d.contains("CFG_DFe_SAT_Fabricante=EMULADOR"));
    EXPECT_TRUE(d.contains("CFG_DFe_SAT_CodigoDeAtivacao=******78"));
    QFile arquivo(frmMain().PastaPrograma + "SAT_CHECKSTATUS_EQUIPAMENTO.TXT");
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray gravado = arquivo.readAll();
    EXPECT_TRUE(gravado.contains("SAT_CheckStatusEquipamento:"));
    EXPECT_FALSE(gravado.contains("12345678"));

    // The option files of the back office, check-lined.
    EstadoMain& e = frmMain();
    e.PastaDados = estacao.pasta() + "DATA/";
    QDir().mkpath(e.PastaDados);
    namespace K = ConstantesVerificacao;
    const auto grave = [&](const char* nome, const QStringList& linhas) {
        ASSERT_TRUE(SalveListaComControle(linhas, e.PastaDados + nome, K::ListaFiscalP1, K::ListaFiscalP2));
    };
    const auto spooler = [](const QString& maquina, const QString& codigo, const QString& fabricante) {
        return "SPOOLER=" + registroLista({maquina, "", codigo, "", fabricante});
    };
    struct Spooler {
        QStringList linhas;
        bool atribuido;
        const char* codigo;
        int fabricante;
    } spoolers[] = {
        {{spooler("OUTRA", "AAAA1111", "98")}, false, "12345678", 99},
        {{spooler("OUTRA", "AAAA1111", "98"), spooler("SERVIDOR01", "Abc98765", "98")}, true, "Abc98765", 98},
        {{spooler("SERVIDOR01", "Zz123456", "1")}, true, "Zz123456", 1},
        {{spooler("SERVIDOR01", "Zz123456", "50")}, true, "Zz123456", 99},
    };
    for (const Spooler& c : spoolers) {
        SCOPED_TRACE(c.linhas.join(' ').toStdString());
        CodigoAtivacaoSAT() = "12345678";
        estadoServidor().FabricanteSAT = 99;
        grave("WC6169071.PEMU", c.linhas);
        if (!c.atribuido) operador.responda(1);
        const qsizetype antes = operador.pedidos().size();
        EXPECT_EQ(CarregueSpoolerWC6169071("SERVIDOR01"), c.atribuido);
        EXPECT_EQ(CodigoAtivacaoSAT(), c.codigo);
        EXPECT_EQ(estadoServidor().FabricanteSAT, c.fabricante);
        EXPECT_EQ(estadoServidor().MaquinaSpoolerSAT, c.atribuido ? "SERVIDOR01" : "FALTA CFG");
        EXPECT_EQ(operador.pedidos().size() - antes, c.atribuido ? 0 : 1);
    }
    const QString assinatura(344, u'A');
    struct Assinatura {
        QString assinatura;
        bool demo;
        QString tomada;
        bool erro;
    } assinaturas[] = {{assinatura, false, assinatura, false}, {"CURTA", false, "", true}, {"CURTA", true, "CURTA", false}};
    for (const Assinatura& c : assinaturas) {
        SCOPED_TRACE(c.assinatura.toStdString() + (c.demo ? " demo" : ""));
        grave("WC6169072.PEMU", {"OUTRA=1", "SIGNAC=" + registroLista({c.assinatura})});
        if (c.demo) ASSERT_TRUE(SaveFileFromStringList(e.PastaPrograma + "SAT.DEMO", {"Desenvolvedor_CNPJ=16716114000172"}));
        if (c.erro) operador.responda(1);
        const qsizetype antes = operador.pedidos().size();
        EXPECT_TRUE(CarregueOpcoesSAT());
        EXPECT_EQ(configSpooler().AssinaturaAC, c.tomada);
        EXPECT_EQ(operador.pedidos().size() - antes, c.erro ? 1 : 0);
        QFile::remove(e.PastaPrograma + "SAT.DEMO");
    }
    e.PastaDados.clear();
}

// The approximate taxes of the sales screen's table: each item's figure in its CF-e record, and the
// coupon's federal, state and municipal sums on the extract of its CF-e.
TEST_F(SATSimuladoTeste, TheApproximateTaxesGoIntoTheItemAndTheExtract) {
    EstadoMain& e = frmMain();
    e.PastaDados = estacao.pasta() + "DATA/";
    QDir().mkpath(e.PastaDados);
    RegProduto p;
    p.grave<"INDEXFIELD">(1);
    p.grave<"CODIGOPEMU">(10);
    p.grave<"TIPO">(TipoProduto::Produto);
    p.grave<"DESCRICAO">(QStringLiteral("CAFE"));
    p.grave<"CODIGOBARRA">(Valor::deInteiro(7891000315507));
    p.grave<"CODIGONCM">(Valor::deInteiro(9012100));
    p.grave<"CST_CFOP_SAIDA">(5102 * 1000 + 102);
    p.grave<"CHECKSUM">(CalculeCheckSumProduto(p));
    ASSERT_EQ(GraveRegistroOrdenado(e.PastaDados + "PRODUTOS.DAT", p, true), ResultadoGravacao::Ok);
    rode("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, NUMERO_COO, COD_CAIXA) "
         "values (80, 'F', 0, 0, 10, 0, 5)");
    rode("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, PRODUTO_COD, TIPOITEM, QUANTIDADE, PRECO_TABELA, "
         "PRECO_VENDA, TOTAL, DESCACRES_ITEM, CANCELADO) values (80, 1, 1, 0, 1, 10, 10, 10, 0, 'F')");
    // The product's NCM line of the table, which names its source.
    tabelaIBPT().defina("9" + QString(QChar(0xFE)) + "09012100",
                        LinhaIBPT{Valor::deBruto(134000), Valor::deBruto(84000), Valor::deBruto(50000), Valor(),
                                  QStringLiteral("IBPT 24.1")});
    const QStringList lista = SAT_ReturnDadosCupom(80, false);
    ASSERT_EQ(lista.size(), 2) << lista.join('\n').toStdString();
    EXPECT_EQ(ReturnCampo(14, DelimitadorCampos, lista[1]), "1,34");

    const QString xml = QString::fromLatin1(CFeEmitido).arg(1);
    documento(1, 59, 1000);
    campo(1, "CHAVE_ACESSO", "35261212345678000195590009000190000011234561");
    campo(1, "INDEXFIELD_CUPOM_MAIN", 80);
    const QString extrato = SAT_GereExtratoVenda(xml, false, 48).join('\n');
    EXPECT_TRUE(extrato.contains("Federal R$ 0,84 Estadual R$ 0,50 IBPT IBPT 24.1")) << extrato.toStdString();
    tabelaIBPT().limpe();
    EXPECT_FALSE(SAT_GereExtratoVenda(xml, false, 48).join('\n').contains("Federal R$"));
    e.PastaDados.clear();
}

// The server's SAT panel from the simulated device: every field in operation, the five of
// ConsultarSAT out of it, and the defaults when the device does not answer.
TEST_F(SATSimuladoTeste, TheServerPanelShowsTheDeviceInAndOutOfOperation) {
    relogio.ajuste(QDateTime::currentDateTime());
    const QString semConexao = QString::fromUtf8("SEM CONEXÃO C/ SAT");
    struct Caso {
        const char* nome;
        const char* falhas;
        bool semDispositivo;
        const char* retorno;
        const char* mensagem;
        const char* serie;
        QString ip;
        const char* estado;
        bool estadoVazio;
    } casos[] = {
        {"em operacao", "", false, "10000", "Resposta com Sucesso.", "900004019", "192.168.0.50", "DESBLOQUEADO", false},
        {"bloqueado", "ForaDeOperacao=S", false, "08098", "SAT EM PROCESSAMENTO. TENTE NOVAMENTE.", "", semConexao,
         "(N/D)", true},
        {"sem resposta", "", true, "(N/D)", "ERRO AO LER STATUS (SAT_CHECKSTATUSEQUIPAMENTO)", "", semConexao, "(N/D)",
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        falhas(QString::fromLatin1(c.falhas));
        if (c.semDispositivo) instaleDispositivoSAT(nullptr);
        EstadoSAT sat;
        SAT_AtualizeStatusServidor(sat);
        EXPECT_EQ(sat.EEEEE, c.retorno);
        EXPECT_EQ(sat.Mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(sat.Serie, c.serie);
        EXPECT_EQ(sat.IP, c.ip);
        EXPECT_EQ(sat.StatusLAN, c.ip == semConexao ? semConexao : QStringLiteral("CONECTADO"));
        EXPECT_EQ(sat.EstadoOperacaoMsg, QString::fromUtf8(c.estado));
        EXPECT_EQ(sat.EstadoOperacaoVazio, c.estadoVazio);
        EXPECT_EQ(sat.DataHoraUltimoStatus, relogio.agora().toString("dd/MM/yyyy HH:mm:ss"));
        if (c.semDispositivo) EXPECT_EQ(sat.NumeroSessao, "(N/D)");
        else EXPECT_EQ(sat.NumeroSessao.size(), 6) << sat.NumeroSessao.toStdString();
        if (QByteArray(c.retorno) == "10000") {
            EXPECT_EQ(sat.TipoLAN, "DHCP");
            EXPECT_EQ(sat.Mac, "00:11:22:33:44:55");
            EXPECT_EQ(sat.Mask, "255.255.255.0");
            EXPECT_EQ(sat.Gateway, "192.168.0.1");
            EXPECT_EQ(sat.DNS1 + ' ' + sat.DNS2, "8.8.8.8 8.8.4.4");
            EXPECT_EQ(sat.MemTotal + '/' + sat.MemOcupada, "2 GB/12 MB");
            EXPECT_EQ(sat.VersaoSB + ' ' + sat.VersaoLayout, "01.00.00 00.07");
            EXPECT_EQ(sat.CD_Emissao + ' ' + sat.CD_Validade, "01/01/2026 01/01/2031");
            EXPECT_EQ(sat.EstadoOperacaoDica, "0");
            EXPECT_EQ(sat.Relogio.size(), 19);
            EXPECT_EQ(sat.Bateria, 100);
        } else {
            EXPECT_TRUE(sat.Relogio.isEmpty());
            EXPECT_TRUE((sat.Mac + sat.Mask + sat.DNS2) == semConexao + semConexao + semConexao);
            EXPECT_EQ(sat.Bateria, 60);
        }
        if (c.semDispositivo) instaleDispositivoSAT(&dispositivo_);
    }
    falhas("");
}

// The oldest CF-e the device still holds for transmission: its number, how many wait, its status
// and age from the queue, looked up once per number.
TEST_F(SATSimuladoTeste, TheOldestPendingCFeIsLookedUpOnceAndMarkedByItsAge) {
    relogio.ajuste(QDateTime::currentDateTime());
    const QString base = "3526121234567800019559000900419";
    const QString primeira = base + "0001201234567", ultima = base + "0001251234567";
    documento(1, 59, 1000, 4 * 86400);
    campo(1, "CHAVE_ACESSO", primeira);
    falhas("SemComunicacaoSEFAZ=S");
    {
        QSettings estado(pastaSAT + "ESTADO.INI", QSettings::IniFormat);
        estado.setValue("PrimeiraPendente", primeira);
        estado.setValue("UltimaPendente", ultima);
    }
    EstadoSAT sat;
    SAT_AtualizeStatusServidor(sat);
    EXPECT_EQ(sat.QdeCFePendente, 6);
    EXPECT_EQ(sat.NumeroCFePendente, "120");
    const QDateTime pedido = relogio.agora().addDays(-4);
    const QString data = pedido.toString("dd/MM/yyyy");
    EXPECT_EQ(sat.DadosCFePendente, QString::fromUtf8("Nº 120 (N)  ") + data);
    EXPECT_EQ(sat.DadosCFePendenteDica, QString::fromUtf8("CUPOM MAIS ANTIGO PENDENTE PARA ENVIO\r\rNº : 120\rSTATUS : "
                                                          "NORMAL\rEMISSÃO : ") +
                                            data + "\r\rPENDENTE HA 4 DIA(S)");
    EXPECT_EQ(sat.MarcaCFePendente, "N");
    EXPECT_EQ(sat.DataHoraCFePendente, data + ' ' + pedido.toString("HH:mm:ss"));
    EXPECT_EQ(sat.CorFonteCFePendente, "yellow");
    EXPECT_EQ(sat.CorFundoCFePendente, "maroon");

    // The same number at the next query: the row is not read again.
    campo(1, "STATUS", 1009);
    SAT_AtualizeStatusServidor(sat);
    EXPECT_EQ(sat.MarcaCFePendente, "N");

    // Once transmitted, nothing waits and the count hides.
    falhas("");
    SAT_AtualizeStatusServidor(sat);
    EXPECT_EQ(sat.QdeCFePendente, 0);
}

// The server's view of the device: the status fields, the operation state, the pending count.
TEST(StatusSAT, TheStatusFieldsOverTheirDefaults) {
    const QStringList padrao = SAT_CamposStatus({"1", "08098", "SAT EM PROCESSAMENTO", "", ""}, 8098);
    EXPECT_EQ(padrao[1], "08098");
    EXPECT_EQ(padrao[5], "(N/D)");
    EXPECT_EQ(padrao[7], QString::fromUtf8("SEM CONEXÃO C/ SAT"));
    EXPECT_EQ(SAT_TextoEstadoOperacao("2", "X"), "BLOQUEIO CONTRIBUINTE");
    EXPECT_EQ(SAT_TextoEstadoOperacao("", "X"), "(N/D)");
    EXPECT_EQ(SAT_TextoEstadoOperacao("9", "X"), "X");
    const QString base = "3526121234567800019559000900419";
    EXPECT_EQ(SAT_QuantidadePendente(base + "000120123456", base + "000125123456"), 6);
    EXPECT_EQ(SAT_QuantidadePendente("", ""), 0);
    EXPECT_EQ(SAT_FormateDataHora("20261214102030"), "14/12/2026 10:20:30");
    EXPECT_EQ(SAT_FormateData(" 20261214 "), "14/12/2026");
    EXPECT_EQ(SAT_FormateData("2026"), "2026");
    for (const auto& [texto, bytes] : {std::pair{"512 MB", "536870912"}, {"2 GB", "2147483648"}, {"100", "100"},
                                       {"3 kbytes", "3072"}, {"7 bytes", "7"}, {"5 TB", "5"}})
        EXPECT_EQ(ConvertaTamanhoParaBytes(texto), bytes) << texto;
}

// The certificate's expiry as the issuer sees it from the date the server stored.
TEST_F(FilaDFeTeste, TheCertificateExpiryWarnsInTimeAndStopsWhenExpired) {
    const QDate hoje = relogio.agora().date();
    struct Caso {
        int dias;
        bool valido;
        const char* contem;
    } casos[] = {
        {2, true, "vencerá em DOIS dias"},
        {20, true, "Em 20 dias o sistema"},
        {30, true, ""},
        {0, false, "VENCEU em "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dias);
        REGS_GravarValor("SQLSERVER", "Data vencimento certificado digital", "SERVIDOR01",
                         hoje.addDays(c.dias).toString("dd/MM/yyyy"));
        QString mensagem;
        EXPECT_EQ(VerifiqueValidadeDoCertificadoDigital("SERVIDOR01", false, true, mensagem), c.valido);
        if (*c.contem) EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.contem))) << mensagem.toStdString();
        else EXPECT_TRUE(mensagem.isEmpty()) << mensagem.toStdString();
    }
    REGS_GravarValor("SQLSERVER", "Data vencimento certificado digital", "SERVIDOR01", "");
    QString mensagem;
    EXPECT_FALSE(VerifiqueValidadeDoCertificadoDigital("SERVIDOR01", false, true, mensagem));
    EXPECT_TRUE(mensagem.startsWith("Não foi possível determinar a data de vencimento"));
}
