#include "dfe/simulador/verificacao_sefaz.h"
#include "dfe/sefaz_teste.h"
#include "support/tabela_http_teste.h"

#include "support/espera_teste.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using SefazTeste::Assinante;

class SefazSimuladaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        certs_ = new QTemporaryDir;
        const QString p = certs_->path();
        ASSERT_TRUE(SefazTeste::GereCertificados(p));
        ASSERT_TRUE(SefazTeste::EmitaCertificado(p, QStringLiteral("vencido"), QString::fromLatin1(DFeTeste::CnpjEmitente), -400, -2));
        ASSERT_TRUE(SefazTeste::EmitaCertificado(p, QStringLiteral("outro_cnpj"), QStringLiteral("98765432000198"), -1, 300));
        // A signer of another authority, which the simulated one does not trust.
        estranha_ = new QTemporaryDir;
        ASSERT_TRUE(SefazTeste::GereCertificados(estranha_->path()));
    }
    static void TearDownTestSuite() {
        delete certs_;
        delete estranha_;
    }
    void SetUp() override {
        sefaz_ = std::make_unique<SefazTeste::Programa>(estado_.path(), certs_->path());
        ASSERT_TRUE(sefaz_->inicie());
    }

    QString certs() const { return certs_->path(); }
    Assinante emitente() const { return Assinante::De(certs()); }
    SefazTeste::Resposta chame(const QString& servico, const QByteArray& mensagem, int limiteMs = 10000) {
        return SefazTeste::Chame(sefaz_->porta(), certs(), servico, mensagem, emitente(), limiteMs);
    }
    // Sends the document; the whole answer.
    SefazTeste::Resposta envie(const DFeTeste::NFCe& d, const Assinante* a = nullptr, int limiteMs = 10000) {
        return chame(QStringLiteral("NFeAutorizacao4"),
                     SefazTeste::EnviNFe(SefazTeste::NFCeAssinada(d, a ? *a : emitente())), limiteMs);
    }
    QString situacao(const QString& chave) {
        return SefazTeste::Campo(chame(QStringLiteral("NFeConsultaProtocolo4"), SefazTeste::ConsSitNFe(chave)).corpo, "cStat");
    }
    static DFeTeste::NFCe nfce(int numero) {
        DFeTeste::NFCe d;
        d.numero = numero;
        return d;
    }

    static QTemporaryDir* certs_;
    static QTemporaryDir* estranha_;
    QTemporaryDir estado_;
    std::unique_ptr<SefazTeste::Programa> sefaz_;
};

QTemporaryDir* SefazSimuladaTest::certs_ = nullptr;
QTemporaryDir* SefazSimuladaTest::estranha_ = nullptr;

// The answer's message against its official schema.
QString ErroEsquemaResposta(const QByteArray& soap, const char* esquema) {
    DocXml env = LeiaXmlSefaz(soap);
    xmlNodePtr msg = CaminhoSefaz(xmlDocGetRootElement(env.get()), {"Body", "nfeResultMsg"});
    xmlNodePtr m = msg ? msg->children : nullptr;
    while (m && m->type != XML_ELEMENT_NODE) m = m->next;
    if (!m) return QStringLiteral("sem mensagem");
    DocXml doc = LeiaXmlSefaz(EscrevaXmlSefaz(m));
    VerificadorSefaz v(QStringLiteral(PDV_PASTA_ESQUEMAS_DFE), QString());
    return v.erroEsquema(doc.get(), QString::fromLatin1(esquema));
}

}  // namespace

TEST_F(SefazSimuladaTest, AuthorisesASignedDocumentAndFindsItByItsKey) {
    const DFeTeste::NFCe d = nfce(1);
    const SefazTeste::Resposta r = envie(d);
    ASSERT_TRUE(r.respondeu);
    EXPECT_EQ(r.http, 200);
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat"), QStringLiteral("104"));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "infProt"), QStringLiteral("100"));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "chNFe"), d.chaveCalculada());
    const QString protocolo = SefazTeste::Campo(r.corpo, "nProt");
    EXPECT_EQ(protocolo.size(), 15);
    EXPECT_FALSE(SefazTeste::Campo(r.corpo, "digVal").isEmpty());
    EXPECT_TRUE(r.corpo.contains("nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\""));
    EXPECT_EQ(ErroEsquemaResposta(r.corpo, "retEnviNFe_v4.00.xsd"), QString());

    const SefazTeste::Resposta c = chame(QStringLiteral("NFeConsultaProtocolo4"), SefazTeste::ConsSitNFe(d.chaveCalculada()));
    EXPECT_EQ(SefazTeste::Campo(c.corpo, "cStat"), QStringLiteral("100"));
    EXPECT_EQ(SefazTeste::Campo(c.corpo, "nProt"), protocolo);
    EXPECT_EQ(ErroEsquemaResposta(c.corpo, "retConsSitNFe_v4.00.xsd"), QString());

    const SefazTeste::Resposta s = chame(QStringLiteral("NFeStatusServico4"), SefazTeste::ConsStatServ());
    EXPECT_EQ(SefazTeste::Campo(s.corpo, "cStat"), QStringLiteral("107"));
    EXPECT_EQ(ErroEsquemaResposta(s.corpo, "retConsStatServ_v4.00.xsd"), QString());

    const auto jornal = sefaz_->jornal();
    ASSERT_GE(jornal.size(), 1);
    EXPECT_EQ(jornal[0].mid(2), (QStringList{QStringLiteral("NFeAutorizacao4"), QStringLiteral("RESPONDIDO"),
                                             QStringLiteral("1"), d.chaveCalculada(), QStringLiteral("100")}));
}

TEST_F(SefazSimuladaTest, DuplicatesAreFoundAcrossARestart) {
    const DFeTeste::NFCe d = nfce(7);
    ASSERT_EQ(SefazTeste::Campo(envie(d).corpo, "cStat", "infProt"), QStringLiteral("100"));
    EXPECT_EQ(sefaz_->pare(), 0);
    ASSERT_TRUE(sefaz_->inicie());

    EXPECT_EQ(SefazTeste::Campo(envie(d).corpo, "cStat", "infProt"), QStringLiteral("204"));
    DFeTeste::NFCe outra = d;
    outra.codigoNumerico = QStringLiteral("55667788");  // same series and number, another key
    const SefazTeste::Resposta r = envie(outra);
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "infProt"), QStringLiteral("539"));
    EXPECT_TRUE(SefazTeste::Campo(r.corpo, "xMotivo", "infProt").contains(d.chaveCalculada()));
    EXPECT_EQ(situacao(d.chaveCalculada()), QStringLiteral("100"));
    EXPECT_EQ(situacao(outra.chaveCalculada()), QStringLiteral("217"));
    // Another series is another number.
    outra.serie = 2;
    EXPECT_EQ(SefazTeste::Campo(envie(outra).corpo, "cStat", "infProt"), QStringLiteral("100"));
}

TEST_F(SefazSimuladaTest, ARequestHeldForALateProcessingIsUnknownUntilTheAuthorityGetsRoundToIt) {
    sefaz_->roteiro("nfce 40 tardia\nnfce 41 tardia 3600\nnfce 42 tardia 3600\n");
    // Held and never answered; the consultation finds it unknown, and the authority finishes it
    // right after that answer.
    const QString k40 = nfce(40).chaveCalculada();
    EXPECT_FALSE(envie(nfce(40), nullptr, 1500).respondeu);
    EXPECT_EQ(situacao(k40), QStringLiteral("217"));
    EXPECT_TRUE(EspereAte([&] { return situacao(k40) == QLatin1String("100"); }, 10000));
    // The same number under another key finds it authorised.
    DFeTeste::NFCe outra40 = nfce(40);
    outra40.codigoNumerico = QStringLiteral("55667788");
    SefazTeste::Resposta r = envie(outra40);
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "infProt"), QStringLiteral("539"));
    EXPECT_TRUE(SefazTeste::Campo(r.corpo, "xMotivo", "infProt").contains(k40));

    // Due an hour after its first 217: still unknown meanwhile, and kept across a restart.
    const QString k41 = nfce(41).chaveCalculada();
    EXPECT_FALSE(envie(nfce(41), nullptr, 1500).respondeu);
    EXPECT_EQ(situacao(k41), QStringLiteral("217"));
    EXPECT_EQ(situacao(k41), QStringLiteral("217"));
    EXPECT_TRUE(QFile::exists(estado_.path() + QStringLiteral("/TARDIOS/") + k41 + QStringLiteral(".json")));
    EXPECT_EQ(sefaz_->pare(), 0);
    ASSERT_TRUE(sefaz_->inicie());
    EXPECT_EQ(situacao(k41), QStringLiteral("217"));
    // Another request for its number comes: the held one, received first, is processed first.
    EXPECT_FALSE(envie(nfce(42), nullptr, 1500).respondeu);
    DFeTeste::NFCe outra42 = nfce(42);
    outra42.codigoNumerico = QStringLiteral("55667788");
    r = envie(outra42);
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "infProt"), QStringLiteral("539"));
    EXPECT_EQ(situacao(nfce(42).chaveCalculada()), QStringLiteral("100"));
    EXPECT_EQ(situacao(outra42.chaveCalculada()), QStringLiteral("217"));

    QStringList situacoes;
    for (const QStringList& l : sefaz_->jornal())
        if (l[2] == QLatin1String("NFeAutorizacao4")) situacoes << l[4] + u':' + l[3] + u':' + l[6];
    EXPECT_EQ(situacoes, (QStringList{QStringLiteral("40:RETIDO:-"), QStringLiteral("40:PROCESSADO-TARDE:100"),
                                      QStringLiteral("40:RESPONDIDO:539"), QStringLiteral("41:RETIDO:-"),
                                      QStringLiteral("42:RETIDO:-"), QStringLiteral("42:PROCESSADO-TARDE:100"),
                                      QStringLiteral("42:RESPONDIDO:539")}));
}

TEST_F(SefazSimuladaTest, ARequestHeldAndFoundUnknownBeforeARestartIsProcessedAfterIt) {
    sefaz_->roteiro("nfce 43 tardia 3600\n");
    const QString k43 = nfce(43).chaveCalculada();
    EXPECT_FALSE(envie(nfce(43), nullptr, 1500).respondeu);
    EXPECT_EQ(situacao(k43), QStringLiteral("217"));
    // The authority stopped with the request due for its processing meanwhile: done at its return.
    QFile f(estado_.path() + QStringLiteral("/TARDIOS/") + k43 + QStringLiteral(".json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    EXPECT_TRUE(o.value(QStringLiteral("consultado")).toBool());
    EXPECT_EQ(sefaz_->pare(), 0);
    o.insert(QStringLiteral("devido"), QDateTime::currentDateTimeUtc().addSecs(-1).toString(Qt::ISODate));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(o).toJson());
    f.close();
    ASSERT_TRUE(sefaz_->inicie());
    EXPECT_TRUE(EspereAte([&] { return situacao(k43) == QLatin1String("100"); }, 10000));
    EXPECT_FALSE(QFile::exists(f.fileName()));
}

TEST_F(SefazSimuladaTest, RefusesWhatTheAuthorityRefuses) {
    const Assinante vencido = Assinante::De(certs(), QStringLiteral("vencido"));
    const Assinante outroCnpj = Assinante::De(certs(), QStringLiteral("outro_cnpj"));
    const Assinante estranho = Assinante::De(estranha_->path());
    DFeTeste::NFCe digitoErrado = nfce(20);
    digitoErrado.chave = digitoErrado.chaveCalculada();
    digitoErrado.chave[43] = QChar(u'0' + (digitoErrado.chave[43].digitValue() + 1) % 10);
    DFeTeste::NFCe chaveDeOutroNumero = nfce(21);
    chaveDeOutroNumero.chave = nfce(22).chaveCalculada();

    struct Caso {
        const char* nome;
        QByteArray mensagem;
        const char* cStatLote;
        const char* cStatDocumento;
    };
    const QByteArray assinada = SefazTeste::NFCeAssinada(nfce(23), emitente());
    QByteArray adulterada = assinada;
    adulterada.replace("<vNF>10.00</vNF>", "<vNF>1.00</vNF>");
    const Caso casos[] = {
        {"unsigned", SefazTeste::EnviNFe(nfce(24).xml().toUtf8().mid(39)), "225", ""},
        {"changed after signing", SefazTeste::EnviNFe(adulterada), "104", "297"},
        {"expired certificate", SefazTeste::EnviNFe(SefazTeste::NFCeAssinada(nfce(25), vencido)), "104", "291"},
        {"untrusted authority", SefazTeste::EnviNFe(SefazTeste::NFCeAssinada(nfce(26), estranho)), "104", "295"},
        {"certificate of another CNPJ", SefazTeste::EnviNFe(SefazTeste::NFCeAssinada(nfce(27), outroCnpj)), "104", "213"},
        {"key check digit", SefazTeste::EnviNFe(SefazTeste::NFCeAssinada(digitoErrado, emitente())), "104", "253"},
        {"key of other fields", SefazTeste::EnviNFe(SefazTeste::NFCeAssinada(chaveDeOutroNumero, emitente())), "104", "502"},
    };
    for (const Caso& c : casos) {
        const SefazTeste::Resposta r = chame(QStringLiteral("NFeAutorizacao4"), c.mensagem);
        ASSERT_TRUE(r.respondeu) << c.nome;
        EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat"), QLatin1String(c.cStatLote)) << c.nome;
        EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "infProt"), QLatin1String(c.cStatDocumento)) << c.nome;
        EXPECT_TRUE(SefazTeste::Campo(r.corpo, "nProt").isEmpty()) << c.nome;
    }
    // Nothing refused was kept: each number is still free.
    EXPECT_EQ(SefazTeste::Campo(envie(nfce(21)).corpo, "cStat", "infProt"), QStringLiteral("100"));
    EXPECT_EQ(SefazTeste::Campo(envie(nfce(23)).corpo, "cStat", "infProt"), QStringLiteral("100"));

    // A client without a certificate of the authority never gets an answer.
    const SefazTeste::Resposta semCertificado =
        SefazTeste::Chame(sefaz_->porta(), certs(), QStringLiteral("NFeStatusServico4"), SefazTeste::ConsStatServ(), {}, 3000);
    EXPECT_FALSE(semCertificado.respondeu);
    const SefazTeste::Resposta deOutraAutoridade = SefazTeste::Chame(
        sefaz_->porta(), certs(), QStringLiteral("NFeStatusServico4"), SefazTeste::ConsStatServ(), estranho, 3000);
    EXPECT_FALSE(deOutraAutoridade.respondeu);
}

// The authority checks the document's figures as the real one does: an item's value against its
// quantity and unit price, the totals against the items, the total against its parts, the
// payments and the change against the total, the fuel group's totalizers. A discount carried as
// the item's vDesc with the price as sold passes.
TEST_F(SefazSimuladaTest, TheFiguresOfTheDocumentAreCheckedAsTheAuthorityChecksThem) {
    const QString comb = QStringLiteral("<comb><cProdANP>320102001</cProdANP><descANP>GASOLINA C COMUM</descANP>"
                                        "<UFCons>SP</UFCons>%1</comb>");
    const QString encerrante = QStringLiteral("<encerrante><nBico>1</nBico><nTanque>1</nTanque><vEncIni>%1</vEncIni>"
                                              "<vEncFin>%2</vEncFin></encerrante>");
    const QString combustivel = QStringLiteral("<CFOP>5656</CFOP>");
    struct Troca {
        QString de, para;
    };
    struct Caso {
        const char* nome;
        QList<Troca> trocas;
        const char* cStat;
    };
    const QList<Caso> casos = {
        {"unit price times quantity", {{"<vUnCom>10.00</vUnCom>", "<vUnCom>9.98</vUnCom>"}}, "629"},
        {"within a cent", {{"<vUnCom>10.00</vUnCom>", "<vUnCom>9.99</vUnCom>"}, {"<vUnTrib>10.00</vUnTrib>", "<vUnTrib>9.99</vUnTrib>"}}, "100"},
        {"taxable unit price", {{"<vUnTrib>10.00</vUnTrib>", "<vUnTrib>9.98</vUnTrib>"}}, "630"},
        {"products' total", {{"</vFCPSTRet><vProd>10.00</vProd>", "</vFCPSTRet><vProd>10.01</vProd>"}}, "564"},
        {"discounts' total", {{"<vDesc>0.00</vDesc>", "<vDesc>0.50</vDesc>"}}, "537"},
        {"document's total", {{"<vNF>10.00</vNF>", "<vNF>9.99</vNF>"}}, "610"},
        {"payments short", {{"<vPag>10.00</vPag>", "<vPag>9.00</vPag>"}}, "865"},
        {"change missing", {{"<vPag>10.00</vPag>", "<vPag>12.00</vPag>"}}, "866"},
        {"change wrong", {{"<vPag>10.00</vPag></detPag>", "<vPag>12.00</vPag></detPag><vTroco>1.50</vTroco>"}}, "869"},
        {"change right", {{"<vPag>10.00</vPag></detPag>", "<vPag>12.00</vPag></detPag><vTroco>2.00</vTroco>"}}, "100"},
        {"discount on the item at the price sold",
         {{"<vUnTrib>10.00</vUnTrib><indTot>", "<vUnTrib>10.00</vUnTrib><vDesc>0.50</vDesc><indTot>"},
          {"<vDesc>0.00</vDesc>", "<vDesc>0.50</vDesc>"}, {"<vNF>10.00</vNF>", "<vNF>9.50</vNF>"},
          {"<vPag>10.00</vPag>", "<vPag>9.50</vPag>"}},
         "100"},
        {"fuel without its group", {{"<CFOP>5102</CFOP>", combustivel}}, "660"},
        {"fuel without its totalizers", {{"<CFOP>5102</CFOP>", combustivel}, {"</indTot>", "</indTot>" + comb.arg(QString())}}, "378"},
        {"totalizers backwards",
         {{"<CFOP>5102</CFOP>", combustivel}, {"</indTot>", "</indTot>" + comb.arg(encerrante.arg("1010.000", "1000.000"))}},
         "380"},
        {"fuel with its totalizers",
         {{"<CFOP>5102</CFOP>", combustivel}, {"</indTot>", "</indTot>" + comb.arg(encerrante.arg("1000.000", "1001.000"))}},
         "100"},
    };
    int numero = 60;
    for (const Caso& c : casos) {
        DFeTeste::NFCe d = nfce(numero++);
        QString xml = d.xml();
        for (const Troca& t : c.trocas) {
            ASSERT_TRUE(xml.contains(t.de)) << c.nome << ": " << t.de.toStdString();
            xml.replace(t.de, t.para);
        }
        const QByteArray assinada = SefazTeste::Assine(xml.toUtf8(), "infNFe", emitente().chave, emitente().certificado);
        ASSERT_FALSE(assinada.isEmpty()) << c.nome;
        const SefazTeste::Resposta r = chame(QStringLiteral("NFeAutorizacao4"), SefazTeste::EnviNFe(assinada));
        ASSERT_TRUE(r.respondeu) << c.nome;
        EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat"), QStringLiteral("104")) << c.nome << "\n" << r.corpo.toStdString();
        EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "infProt"), QLatin1String(c.cStat))
            << c.nome << ": " << SefazTeste::Campo(r.corpo, "xMotivo", "infProt").toStdString();
    }
}

TEST_F(SefazSimuladaTest, ScriptedOutcomes) {
    sefaz_->roteiro("# outcomes by number\n"
                    "nfce 31 rejeitar 778 Rejeição: Informado NCM inexistente\n"
                    "nfce 32 denegar 302\n"
                    "nfce 33 atraso 2\n"
                    "nfce 34 resposta-perdida\n"
                    "nfce 35 sem-resposta\n");
    SefazTeste::Resposta r = envie(nfce(31));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "infProt"), QStringLiteral("778"));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "xMotivo", "infProt"), QStringLiteral("Rejeição: Informado NCM inexistente"));
    EXPECT_EQ(situacao(nfce(31).chaveCalculada()), QStringLiteral("217"));

    r = envie(nfce(32));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "infProt"), QStringLiteral("302"));
    EXPECT_FALSE(SefazTeste::Campo(r.corpo, "nProt").isEmpty());
    EXPECT_EQ(situacao(nfce(32).chaveCalculada()), QStringLiteral("302"));
    EXPECT_EQ(SefazTeste::Campo(envie(nfce(32)).corpo, "cStat", "infProt"), QStringLiteral("205"));

    r = envie(nfce(33));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "infProt"), QStringLiteral("100"));
    EXPECT_GE(r.ms, 1900);

    r = envie(nfce(34));
    EXPECT_FALSE(r.respondeu);
    EXPECT_LT(r.ms, 5000);  // closed, not held
    EXPECT_EQ(situacao(nfce(34).chaveCalculada()), QStringLiteral("100"));

    r = envie(nfce(35), nullptr, 1500);
    EXPECT_FALSE(r.respondeu);
    EXPECT_GE(r.ms, 1400);  // held open until the client gave up
    EXPECT_EQ(situacao(nfce(35).chaveCalculada()), QStringLiteral("217"));

    QStringList situacoes;
    for (const QStringList& l : sefaz_->jornal())
        if (l[2] == QLatin1String("NFeAutorizacao4")) situacoes << l[4] + u':' + l[3] + u':' + l[6];
    EXPECT_EQ(situacoes, (QStringList{QStringLiteral("31:RESPONDIDO:778"), QStringLiteral("32:RESPONDIDO:302"),
                                      QStringLiteral("32:RESPONDIDO:205"), QStringLiteral("33:RESPONDIDO:100"),
                                      QStringLiteral("34:RESPOSTA-PERDIDA:100"), QStringLiteral("35:SEM-RESPOSTA:-")}));

    // Series-qualified numbers touch only that series.
    sefaz_->roteiro("nfce 2/36 rejeitar 999\n");
    EXPECT_EQ(SefazTeste::Campo(envie(nfce(36)).corpo, "cStat", "infProt"), QStringLiteral("100"));
}

TEST_F(SefazSimuladaTest, StoppedServiceAndRefusedConnections) {
    sefaz_->roteiro("status 108\n");
    EXPECT_EQ(SefazTeste::Campo(chame(QStringLiteral("NFeStatusServico4"), SefazTeste::ConsStatServ()).corpo, "cStat"),
              QStringLiteral("108"));
    SefazTeste::Resposta r = envie(nfce(40));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat"), QStringLiteral("108"));
    EXPECT_TRUE(SefazTeste::Campo(r.corpo, "cStat", "infProt").isEmpty());

    sefaz_->roteiro("conexao recusar\n");
    QThread::msleep(600);
    r = envie(nfce(40), nullptr, 3000);
    EXPECT_FALSE(r.conectou);
    sefaz_->roteiro("");
    QThread::msleep(600);
    EXPECT_EQ(SefazTeste::Campo(envie(nfce(40)).corpo, "cStat", "infProt"), QStringLiteral("100"));
}

TEST_F(SefazSimuladaTest, CancellationOfAnAuthorisedDocument) {
    sefaz_->roteiro("cancelamento 52 rejeitar 501 Rejeição: Prazo de Cancelamento Superior ao Previsto na Legislação\n");
    const DFeTeste::NFCe d = nfce(51), e = nfce(52);
    const QString protocolo = SefazTeste::Campo(envie(d).corpo, "nProt");
    const QString protocoloE = SefazTeste::Campo(envie(e).corpo, "nProt");
    ASSERT_FALSE(protocolo.isEmpty());

    SefazTeste::Resposta r = chame(QStringLiteral("NFeRecepcaoEvento4"),
                                   SefazTeste::Cancelamento(d.chaveCalculada(), QStringLiteral("135260000009999"), emitente()));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "retEvento"), QStringLiteral("222"));
    r = chame(QStringLiteral("NFeRecepcaoEvento4"), SefazTeste::Cancelamento(d.chaveCalculada(), protocolo, emitente()));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat"), QStringLiteral("128"));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "retEvento"), QStringLiteral("135"));
    EXPECT_FALSE(SefazTeste::Campo(r.corpo, "nProt", "retEvento").isEmpty());
    EXPECT_EQ(ErroEsquemaResposta(r.corpo, "retEnvEventoCancNFe_v1.00.xsd"), QString());
    EXPECT_EQ(situacao(d.chaveCalculada()), QStringLiteral("101"));
    r = chame(QStringLiteral("NFeRecepcaoEvento4"), SefazTeste::Cancelamento(d.chaveCalculada(), protocolo, emitente()));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "retEvento"), QStringLiteral("573"));

    r = chame(QStringLiteral("NFeRecepcaoEvento4"), SefazTeste::Cancelamento(e.chaveCalculada(), protocoloE, emitente()));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "retEvento"), QStringLiteral("501"));
    EXPECT_EQ(situacao(e.chaveCalculada()), QStringLiteral("100"));
    r = chame(QStringLiteral("NFeRecepcaoEvento4"),
              SefazTeste::Cancelamento(nfce(53).chaveCalculada(), protocolo, emitente()));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "retEvento"), QStringLiteral("217"));
}

TEST_F(SefazSimuladaTest, VoidingOfANumberRange) {
    ASSERT_EQ(SefazTeste::Campo(envie(nfce(62)).corpo, "cStat", "infProt"), QStringLiteral("100"));
    sefaz_->roteiro("inutilizacao 70 rejeitar 999 Rejeição: simulada\n");
    auto inutilize = [&](int inicio, int fim) {
        return chame(QStringLiteral("NFeInutilizacao4"), SefazTeste::Inutilizacao(1, inicio, fim, emitente()));
    };
    SefazTeste::Resposta r = inutilize(60, 63);
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat"), QStringLiteral("241"));
    r = inutilize(63, 65);
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat"), QStringLiteral("102"));
    EXPECT_FALSE(SefazTeste::Campo(r.corpo, "nProt").isEmpty());
    EXPECT_EQ(ErroEsquemaResposta(r.corpo, "retInutNFe_v4.00.xsd"), QString());
    EXPECT_EQ(SefazTeste::Campo(inutilize(65, 66).corpo, "cStat"), QStringLiteral("256"));
    EXPECT_EQ(SefazTeste::Campo(inutilize(70, 70).corpo, "cStat"), QStringLiteral("999"));
    EXPECT_EQ(SefazTeste::Campo(envie(nfce(64)).corpo, "cStat", "infProt"), QStringLiteral("206"));
    const Assinante outroCnpj = Assinante::De(certs(), QStringLiteral("outro_cnpj"));
    r = chame(QStringLiteral("NFeInutilizacao4"), SefazTeste::Inutilizacao(1, 80, 80, outroCnpj));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat"), QStringLiteral("213"));
}

TEST_F(SefazSimuladaTest, BadRequestsGetASoapFault) {
    SefazTeste::Resposta r = chame(QStringLiteral("NFeAutorizacaoX"), SefazTeste::ConsStatServ());
    EXPECT_EQ(r.http, 500);
    EXPECT_TRUE(r.corpo.contains("soap12:Fault"));
    r = chame(QStringLiteral("NFeAutorizacao4"), "<naoNFe/>");
    EXPECT_EQ(r.http, 500);
    // The program is still serving.
    EXPECT_EQ(SefazTeste::Campo(chame(QStringLiteral("NFeStatusServico4"), SefazTeste::ConsStatServ()).corpo, "cStat"),
              QStringLiteral("107"));
    EXPECT_EQ(sefaz_->pare(), 0);
}

TEST_F(SefazSimuladaTest, AnAsynchronousLotIsAnsweredByItsReceipt) {
    const DFeTeste::NFCe d = nfce(90);
    const SefazTeste::Resposta r = chame(QStringLiteral("NFeAutorizacao4"), SefazTeste::EnviNFe(SefazTeste::NFCeAssinada(d, emitente()), 0));
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat"), QStringLiteral("103"));
    EXPECT_EQ(ErroEsquemaResposta(r.corpo, "retEnviNFe_v4.00.xsd"), QString());
    const QString recibo = SefazTeste::Campo(r.corpo, "nRec");
    ASSERT_EQ(recibo.size(), 15);
    auto consulte = [&](const QString& nRec) {
        return chame(QStringLiteral("NFeRetAutorizacao4"),
                     "<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><nRec>" +
                         nRec.toLatin1() + "</nRec></consReciNFe>");
    };
    const SefazTeste::Resposta c = consulte(recibo);
    EXPECT_EQ(SefazTeste::Campo(c.corpo, "cStat"), QStringLiteral("104"));
    EXPECT_EQ(SefazTeste::Campo(c.corpo, "cStat", "infProt"), QStringLiteral("100"));
    EXPECT_EQ(SefazTeste::Campo(c.corpo, "chNFe"), d.chaveCalculada());
    EXPECT_EQ(ErroEsquemaResposta(c.corpo, "retConsReciNFe_v4.00.xsd"), QString());
    EXPECT_EQ(SefazTeste::Campo(consulte(QStringLiteral("351234567890123")).corpo, "cStat"), QStringLiteral("106"));
}

// The authority frames each request exactly, or refuses it: the framing table of every HTTP
// server of ours, each request served counted in its journal.
TEST_F(SefazSimuladaTest, EachRequestIsFramedExactlyOrRefused) {
    TabelaHttp::Servidor s;
    s.porta = sefaz_->porta();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(certs() + QStringLiteral("/ac.pem")));
    QFile c(emitente().certificado), k(emitente().chave);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly) && k.open(QIODevice::ReadOnly));
    tls.setLocalCertificate(QSslCertificate(c.readAll()));
    tls.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa));
    s.tls = tls;
    s.metodo = "POST";
    s.alvo = "/ws/NFeStatusServico4";
    s.cabecalhos = {"Content-Type: application/soap+xml; charset=utf-8"};
    s.corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
              "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><nfeDadosMsg "
              "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">" +
              SefazTeste::ConsStatServ() + "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
    const QString jornal = estado_.path() + QStringLiteral("/JORNAL.TXT");
    s.atendidos = [jornal] {
        QFile f(jornal);
        if (!f.open(QIODevice::ReadOnly)) return 0;
        int n = 0;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.split('\t').value(3) == "PEDIDO") ++n;
        return n;
    };
    s.mantemConexao = true;
    TabelaHttp::VerifiqueTabela(s);
}
