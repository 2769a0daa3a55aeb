// The PDV server's document tools: the next-number change of a series, the repairs of a rejected
// contingency document's XML, the monitoring report and the upload records.
#include "spooler_base.h"

#include "common/acesso_funcionarios.h"
#include "dfe/servidor/proximo_numero_dfe.h"
#include "dfe/servidor/reparo_xml_dfe.h"
#include "dfe/servidor/monitoramento_servidor.h"
#include "dfe/servidor/partida_servidor_dfe.h"
#include "dfe/servidor/sync_dfe.h"
#include "common/codec.h"
#include "common/calendario.h"
#include "data/regs_flags.h"
#include "common/config_ini.h"
#include "common/lista_controle.h"
#include "dfe/certificados_dfe_teste.h"
#include "dfe/fila/dfe_estacao.h"
#include "support/dfe_documento_teste.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QRegularExpression>

namespace {

// Employee 7 may use the tools; employee 8 has the option refused.
class FuncionariosFerramentasDFe final : public CadastroFuncionarios {
public:
    bool porIndice(int32_t indice, DadosFuncionario& f) override {
        if (indice < 7 || indice > 8) return false;
        f = DadosFuncionario{};
        f.Index = indice;
        f.Codigo = indice;
        f.Nome = QStringLiteral("GERENTE %1").arg(indice);
        return true;
    }
    int32_t indicePorCodigo(int32_t codigo) override { return codigo >= 7 && codigo <= 8 ? codigo : 0; }
    BuscaFuncionario porNome(const QString&, DadosFuncionario&) override { return BuscaFuncionario::NaoEncontrado; }
    bool confiraSenha(int32_t, const QString& digitada) override { return digitada == QStringLiteral("4321"); }
    bool flagsAcesso(int32_t indice, QString& flags) override {
        flags = QString(QuantidadeOpcoesAcesso, QChar('0'));
        if (indice == 8) flags[OpcaoAcessoFerramentasDFe - 1] = QChar('1');
        return true;
    }
    QString descricaoOpcao(int opcao) override { return QStringLiteral("OPÇÃO %1").arg(opcao); }
};

class FerramentasServidorTest : public SpoolerBase {
protected:
    void SetUp() override {
        SpoolerBase::SetUp();
        frmMain().PastaLog = estacao.pasta() + "LOG/";
        QDir().mkpath(frmMain().PastaLog);
        instaleCadastroFuncionarios(&funcionarios);
    }
    void TearDown() override {
        instaleCadastroFuncionarios(nullptr);
        SpoolerBase::TearDown();
    }
    QString logNomeado(const QString& prefixo) {
        QString texto;
        for (QDirIterator it(frmMain().PastaLog, {prefixo + "*"}); it.hasNext();) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) texto += QString::fromLatin1(f.readAll());
        }
        return texto;
    }
    int64_t gerador(const QString& nome) { return valor("select gen_id(" + nome + ", 0) from RDB$DATABASE").toLongLong(); }
    // Fills the panel and registers; true when the change was made.
    bool altere(AlteracaoProximoNumero& p, int tipo, const QString& serie, const QString& numero,
                const QString& funcionario = QStringLiteral("7"), const QString& senha = QStringLiteral("4321")) {
        p.MostreAlteracaoProximoNumero();
        p.TipoDocumento = tipo;
        p.Serie = serie;
        p.UltimoNumero = numero;
        p.CodFuncionario = funcionario;
        p.Senha = senha;
        return p.btnRegistrarClick();
    }

    FuncionariosFerramentasDFe funcionarios;
};

}  // namespace

// The generator of the type and series is created and set to the last number issued; a number
// the series already handed out is refused, a gap ahead is allowed, and each refusal leaves the
// generator as it was. Input and authority checks come before the database: type, series 1 to
// 899, the employee's password and access option; a queue with any row refuses the change.
TEST_F(FerramentasServidorTest, TheNextNumberChangeNeverGivesAUsedNumber) {
    {
    AlteracaoProximoNumero p;
    ASSERT_TRUE(altere(p, 1, "1", "0"));
    EXPECT_EQ(p.Gerador, "DFE_NUMERONF_NFE_001_G2");
    EXPECT_EQ(gerador("DFE_NUMERONF_NFE_001_G2"), 0);
    EXPECT_EQ(p.MensagemResultado, "Reinício executado com sucesso!");
    EXPECT_FALSE(p.PainelVisivel);

    const struct {
        int tipo;
        const char* serie;
        const char* numero;
        bool aceita;
        int64_t depois;
        const char* mensagem;
    } casos[] = {
        {2, "12", "500", true, 500, "Reinício executado com sucesso!"},
        {2, "12", "500", true, 500, "Reinício executado com sucesso!"},   // the same number again
        {2, "12", "499", false, 500, "O número 499 é menor que o último número já usado nesta série (500)!"},
        {2, "12", "0", false, 500, "O número 0 é menor que o último número já usado nesta série (500)!"},
        {2, "12", "900", true, 900, "Reinício executado com sucesso!"},   // a gap ahead
        {2, "12", "abc", false, 900, "O número 0 é menor"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(altere(p, c.tipo, c.serie, c.numero), c.aceita) << c.numero;
        EXPECT_EQ(p.Gerador, "DFE_NUMERONF_012_G2");
        EXPECT_EQ(gerador("DFE_NUMERONF_012_G2"), c.depois) << c.numero;
        EXPECT_TRUE(p.MensagemResultado.startsWith(QString::fromUtf8(c.mensagem))) << p.MensagemResultado.toStdString();
    }
    // The queue draws the next number from it.
    EXPECT_EQ(DFe_Spooler_ReturnNumeroNF(TipoDFe::NFCe, "SERVIDOR01", 12), 901);
    EXPECT_FALSE(altere(p, 2, "12", "900"));

    const QString log = logNomeado("NFCe_REINICIO");
    EXPECT_TRUE(log.contains(QString::fromUtf8("NÚMERO SEQUENCIAL ALTERADO DE 0 PARA 500 (FUNCIONÁRIO 7 - GERENTE 7)")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8("ALTERADO DE 500 PARA 900")));
    }
    {
        AlteracaoProximoNumero p;
        const struct {
            int tipo;
            const char* serie;
            const char* funcionario;
            const char* senha;
            const char* erro;       // error box
            const char* resultado;  // result panel
        } casos[] = {
            {0, "1", "7", "4321", "Escolha o tipo de documento!", ""},
            {1, "0", "7", "4321", "Informe um número de série de NFe VÁLIDO no intervalo entre 1 a 899!", ""},
            {2, "900", "7", "4321", "Informe um número de série de NFCe VÁLIDO no intervalo entre 1 a 899!", ""},
            {2, "", "7", "4321", "Informe um número de série de NFCe VÁLIDO no intervalo entre 1 a 899!", ""},
            {2, "899", "7", "1234", "", "Senha incorreta!"},
            {2, "899", "8", "4321", "", "ACESSO NÃO AUTORIZADO A ESTA OPÇÃO!"},
            {2, "899", "55", "4321", "", "Funcionário NÃO encontrado!"},
        };
        for (const auto& c : casos) {
            const int antes = operador.pedidos().size();
            if (*c.erro) operador.responda(mrOk);
            EXPECT_FALSE(altere(p, c.tipo, c.serie, "10", c.funcionario, c.senha)) << c.erro << c.resultado;
            if (*c.erro) {
                ASSERT_EQ(operador.pedidos().size(), antes + 1);
                EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8(c.erro));
                EXPECT_TRUE(p.PainelVisivel);
            } else {
                EXPECT_EQ(p.MensagemResultado, QString::fromUtf8(c.resultado));
            }
        }
        EXPECT_EQ(valor("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'DFE_NUMERONF_899_G2'"), "0");
        EXPECT_TRUE(logNomeado("NFCe_REINICIO").contains(QString::fromUtf8("SENHA INVÁLIDA PARA ALTERAÇÃO DO NÚMERO SEQUENCIAL")));

        documento(1, 65, 1000);
        EXPECT_FALSE(altere(p, 2, "1", "10"));
        EXPECT_EQ(p.MensagemResultado, QString::fromUtf8("Tabela DFE_MAIN não está vazia!"));
        EXPECT_EQ(valor("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'DFE_NUMERONF_001_G2'"), "0");
        // Only an NFC-e server opens the panel.
        frmMain().TipoDFe = TipoDFe::SAT;
        EXPECT_FALSE(p.MostreAlteracaoProximoNumero());
    }
}

namespace {

QString itemReparo(int n, const QString& ncm, const QString& resto, const QString& icms) {
    return QStringLiteral("<det nItem=\"%1\"><prod><cProd>%1</cProd><NCM>%2</NCM>%3</prod><imposto><ICMS>%4</ICMS>"
                          "</imposto></det>")
        .arg(n)
        .arg(ncm, resto, icms);
}

}  // namespace

// Each item repair works inside its own item: two items with the same old ICMS group each get
// their own new one; a CEST already there stays; cBenef goes after CEST, else NCM, else nowhere.
TEST(ReparoXMLItens, EachItemIsRepairedInsideItself) {
    const QString icmsVelho = QStringLiteral("<ICMS00><orig>0</orig><CST>00</CST></ICMS00>");
    QString armazenado = QStringLiteral("<NFe><infNFe>") + itemReparo(1, "11111111", "", icmsVelho) +
                         itemReparo(2, "22222222", "<CEST>0100100</CEST><cBenef>VELHO</cBenef>", icmsVelho) +
                         QStringLiteral("<det nItem=\"3\"><prod><cBenef>X</cBenef></prod></det></infNFe></NFe>");
    const QString gerado =
        itemReparo(1, "27101259", "<CEST>0600500</CEST><cBenef>SP800001</cBenef>", "<ICMS60><CST>60</CST></ICMS60>") +
        itemReparo(2, "27101932", "<CEST>0699999</CEST><cBenef>SP800002</cBenef>", "<ICMS40><CST>41</CST></ICMS40>") +
        QStringLiteral("<det nItem=\"3\"><prod><cBenef>SP3</cBenef></prod></det>");

    QString xml = armazenado;
    CorrijaNCMCESTItens(3, gerado, xml);
    EXPECT_EQ(DFe_ItemXML(xml, 1), itemReparo(1, "27101259", "<CEST>0600500</CEST>", icmsVelho));
    EXPECT_EQ(DFe_ItemXML(xml, 2), itemReparo(2, "27101932", "<CEST>0100100</CEST><cBenef>VELHO</cBenef>", icmsVelho));

    xml = armazenado;
    CorrijaCBenefItens(3, gerado, xml);
    EXPECT_EQ(DFe_ItemXML(xml, 1), itemReparo(1, "11111111", "<cBenef>SP800001</cBenef>", icmsVelho));
    EXPECT_EQ(DFe_ItemXML(xml, 2), itemReparo(2, "22222222", "<CEST>0100100</CEST><cBenef>SP800002</cBenef>", icmsVelho));
    EXPECT_EQ(DFe_ItemXML(xml, 3), "<det nItem=\"3\"><prod></prod></det>");

    xml = armazenado;
    CorrijaICMSItens(3, gerado, xml);
    EXPECT_EQ(DFe_ItemXML(xml, 1), itemReparo(1, "11111111", "", "<ICMS60><CST>60</CST></ICMS60>"));
    EXPECT_EQ(DFe_ItemXML(xml, 2),
              itemReparo(2, "22222222", "<CEST>0100100</CEST><cBenef>VELHO</cBenef>", "<ICMS40><CST>41</CST></ICMS40>"));
    // Items missing in either XML are left alone.
    xml = armazenado;
    CorrijaICMSItens(5, gerado, xml);
    EXPECT_EQ(DFe_ItemXML(xml, 3), DFe_ItemXML(armazenado, 3));
}

TEST(ReparoXMLItens, ItemsAreRenumberedInTheirOrder) {
    const struct {
        QList<int> antes;
        int validos;
        QList<int> depois;
    } casos[] = {
        {{1, 3, 4}, 3, {1, 2, 3}},
        {{2, 5}, 2, {1, 2}},
        {{1, 2, 3}, 3, {1, 2, 3}},
        {{1, 3, 99}, 3, {1, 2, 99}},   // from 99 on an item stays
        {{4, 6, 7}, 2, {1, 2, 7}},     // no more than the coupon's valid items
    };
    for (const auto& c : casos) {
        QString xml = QStringLiteral("<NFe>");
        for (int n : c.antes) xml += QStringLiteral("<det nItem=\"%1\"><prod><cProd>P%1</cProd></prod></det>").arg(n);
        const QString r = RenumereItensXMLDFe(xml + "</NFe>", c.validos);
        for (int i = 0; i < c.antes.size(); ++i)
            EXPECT_TRUE(DFe_ItemXML(r, c.depois[i]).contains(QStringLiteral("<cProd>P%1</cProd>").arg(c.antes[i])))
                << r.toStdString();
    }
}

namespace {

// The real document library, with a step a test runs while it signs (the spooler's move).
class BibliotecaReparoTeste final : public BibliotecaDFe {
public:
    explicit BibliotecaReparoTeste(BibliotecaDFe& real) : real_(real) {}
    bool AssinarXML(int modelo, const QString& configuracao, const QString& xml, QString& assinado, QString& erro) override {
        if (aoAssinar) aoAssinar();
        return real_.AssinarXML(modelo, configuracao, xml, assinado, erro);
    }
    QString Validar(int m, const QString& c, int n, const QString& x) override { return real_.Validar(m, c, n, x); }
    QStringList ReturnDadosXml(const QString& xml) override { return real_.ReturnDadosXml(xml); }
    QString GetURLQRCode(int a, int b, const QString& c, const QString& d, const QString& e, const QString& f,
                         const QString& g, const QString& h) override {
        return real_.GetURLQRCode(a, b, c, d, e, f, g, h);
    }
    QDate RetorneDataVencimento(const QString& a, const QString& b) override { return real_.RetorneDataVencimento(a, b); }
    QString VersaoTecnospeed(int m) override { return real_.VersaoTecnospeed(m); }
    std::function<void()> aoAssinar;

private:
    BibliotecaDFe& real_;
};

// The coupon's XML built anew: the items' NCM/CEST, the totals and the payment of the sale.
class GeradorReparoTeste final : public GeradorXMLDFe {
public:
    bool GereXML(const PedidoXMLDFe& p, QString& xml, QString& chave, QString&) override {
        pedidos << p;
        xml = gerado;
        chave = QStringLiteral("35");
        return true;
    }
    QString gerado;
    QList<PedidoXMLDFe> pedidos;
};

class ReparoXMLTest : public FerramentasServidorTest {
protected:
    void SetUp() override {
        FerramentasServidorTest::SetUp();
        ASSERT_FALSE(CertificadosTeste::pasta().isEmpty());
        ASSERT_TRUE(CertificadosTeste::instale(CertificadosTeste::pasta(), estacao.pasta()));
        instaleBibliotecaDFe(nullptr);
        reparo_ = std::make_unique<BibliotecaReparoTeste>(bibliotecaDFe());
        instaleBibliotecaDFe(reparo_.get());
        instaleGeradorXMLDFe(&gerador);
        servicosSpooler().MonteConfiguracao = [](int, bool) {
            return QStringLiteral("Ambiente=2\r\nUF=SP\r\nNomeCertificado=") + QString::fromLatin1(CertificadosTeste::Sujeito) +
                   QStringLiteral("\r\nVersaoManual=400\r\n");
        };
        nfce.tipoEmissao = 9;
        nfce.numero = 42;
    }
    void TearDown() override {
        instaleGeradorXMLDFe(nullptr);
        instaleBibliotecaDFe(&biblioteca);
        FerramentasServidorTest::TearDown();
    }
    // The test NFC-e with its items numbered as given, signed as a till signs in contingency.
    QString assinado(const QList<int>& itens, const QString& trocaTotal = {}) {
        QString xml = nfce.xml();
        const QString det = DFe_ItemXML(xml, 1);
        QString dets;
        for (int n : itens) dets += QString(det).replace("<det nItem=\"1\"", QStringLiteral("<det nItem=\"%1\"").arg(n));
        xml.replace(det, dets);
        if (!trocaTotal.isEmpty()) {
            xml.replace(QRegularExpression("<total>.*</total>"), trocaTotal);
            xml.replace(QRegularExpression("<pag>.*</pag>"), "<pag/>");
        }
        QString r, erro;
        EXPECT_TRUE(bibliotecaDFe().AssinarXML(65, servicosSpooler().MonteConfiguracao(2, true), xml, r, erro))
            << erro.toStdString();
        return r;
    }
    // A rejected contingency document of coupon 10 with that XML and three valid items.
    void rejeitado(int32_t id, const QString& xml) {
        documento(id, 65, 1003, 5, 42, 9, xml);
        campo(id, "CHAVE_ACESSO", nfce.chaveDoDocumento());
        campo(id, "INDEXFIELD_CUPOM_MAIN", 10);
        rode(QStringLiteral("insert into DFE_HISTORICO_REJEICAO (INDEXFIELD, INDEXFIELD_DFE_MAIN) values (%1, %1)").arg(id));
    }
    void cupom(int itensValidos) {
        rode("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, NUMERO_COO) "
             "values (10, 'F', 0, 0, 10, 0)");
        for (int i = 1; i <= itensValidos + 2; ++i)
            rode(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, PRODUTO_DESC, TOTAL, TIPOITEM, "
                                "CANCELADO) values (10, %1, 'ITEM', 1, '%2', '%3')")
                     .arg(i)
                     .arg(i == itensValidos + 1 ? 4 : 0)
                     .arg(i == itensValidos + 2 ? "T" : "F"));
    }
    QString xmlDe(int32_t id) { return linha(id).XML_PEDIDO; }
    // The next message dialog: its texts noted, answered OK.
    void dialogo() {
        operador.conduza(QStringLiteral("TfrmMyTimerDialog"), [this](QDialog& d) {
            QStringList textos;
            for (QLabel* l : d.findChildren<QLabel*>()) textos << l->text();
            for (QTextEdit* t : d.findChildren<QTextEdit*>()) textos << t->toPlainText();
            dialogos << textos.join(u'\n');
            return int(mrOk);
        });
    }
    void registre(int tipo, const QString& index = "0") {
        reparo.RefazerXmlNfceDblClick();
        reparo.Tipo = tipo;
        reparo.tipoChange();
        reparo.IndexField = index;
        reparo.CodFuncionario = "7";
        reparo.Senha = "4321";
        reparo.btnRegistrarClick();
    }

    std::unique_ptr<BibliotecaReparoTeste> reparo_;
    GeradorReparoTeste gerador;
    DFeTeste::NFCe nfce;
    ReparoXMLDFe reparo;
    QStringList dialogos;
};

}  // namespace

// The empty total and payment filled from the coupon's XML built anew, the paid value made the
// document's total, then signed again: the signature holds over the repaired document.
TEST_F(ReparoXMLTest, TheTotalsAndPaymentAreFilledAndSignedAgain) {
    cupom(1);
    rejeitado(2, assinado({1}, "<total><ICMSTot/></total>"));
    gerador.gerado = DFeTeste::NFCe{}.xml().replace("<NCM>27101932</NCM>", "<NCM>27101259</NCM><CEST>0600500</CEST>");
    dialogo();
    registre(1, "2");
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].contains(QString::fromUtf8("Alteração realizada com sucesso!"))) << dialogos[0].toStdString();
    const QString xml = xmlDe(2);
    EXPECT_TRUE(xml.contains("<NCM>27101259</NCM><CEST>0600500</CEST>"));
    EXPECT_TRUE(xml.contains("<vNF>10.00</vNF></ICMSTot></total>"));
    EXPECT_TRUE(xml.contains("<pag><detPag><tPag>01</tPag><vPag>10.00</vPag></detPag></pag>"));
    EXPECT_EQ(linha(2).STATUS, 1001);
    QString saida;
    EXPECT_TRUE(CertificadosTeste::assinaturaConfere(xml, &saida)) << saida.toStdString();
    ASSERT_EQ(gerador.pedidos.size(), 1);
    EXPECT_EQ(gerador.pedidos[0].cupom, 10);
    EXPECT_EQ(gerador.pedidos[0].tpEmis, 9);
}

// The items renumbered, the document signed again (checked by xmlsec alone), back at 1001 with
// its rejection history gone. A document the spooler moved on while the repair signed (issued:
// 1000) keeps its signed XML; a document not rejected in contingency is refused at once; a refused
// employee changes nothing.
TEST_F(ReparoXMLTest, RenumberedItemsAreSignedAgainAndAMovedDocumentIsLeft) {
    cupom(3);
    rejeitado(1, assinado({1, 3, 4}));
    const QString original = assinado({1, 3, 4});
    rejeitado(3, original);
    reparo_->aoAssinar = [this] { rode("update DFE_MAIN set STATUS = 1000 where INDEXFIELD = 3"); };
    dialogo();
    registre(0);
    const DadosDFe d = linha(1);
    EXPECT_EQ(d.STATUS, 1001);
    EXPECT_EQ(d.XML_PEDIDO.count("</Signature>"), 1);
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(DFe_ItemXML(d.XML_PEDIDO, n).isEmpty()) << n;
    EXPECT_TRUE(DFe_ItemXML(d.XML_PEDIDO, 4).isEmpty());
    QString saida;
    EXPECT_TRUE(CertificadosTeste::assinaturaConfere(d.XML_PEDIDO, &saida)) << saida.toStdString();

    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].contains(QString::fromUtf8("não está mais rejeitado"))) << dialogos[0].toStdString();
    EXPECT_EQ(linha(3).STATUS, 1000);
    EXPECT_EQ(xmlDe(3), original);
    EXPECT_EQ(valor("select list(INDEXFIELD_DFE_MAIN) from DFE_HISTORICO_REJEICAO"), "3");
    reparo_->aoAssinar = nullptr;

    dialogo();
    registre(1, "3");
    EXPECT_TRUE(dialogos.last().contains(QString::fromUtf8("Verifique se o indexfield está correto")));
    EXPECT_EQ(xmlDe(3), original);

    rode("update DFE_MAIN set STATUS = 1003 where INDEXFIELD = 3");
    reparo.RefazerXmlNfceDblClick();
    reparo.CodFuncionario = "8";
    reparo.Senha = "4321";
    dialogo();
    reparo.btnRegistrarClick();
    EXPECT_TRUE(dialogos.last().contains(QString::fromUtf8("ACESSO NÃO AUTORIZADO A ESTA OPÇÃO!")));
    EXPECT_EQ(xmlDe(3), original);
    EXPECT_TRUE(logNomeado("NFCe_REFAZER_XML").contains(QString::fromUtf8("SENHA INVÁLIDA PARA REFAZER O XML DA DFE")));
}

namespace {

class MonitoramentoTest : public FerramentasServidorTest {
protected:
    void SetUp() override {
        FerramentasServidorTest::SetUp();
        EstadoMain& e = frmMain();
        e.VersaoSistema = QStringLiteral("3.1.7-ação");
        e.CNPJ = QStringLiteral("12.345.678/0001-95");
        e.NomeFantasia = QStringLiteral("POSTO DEMO");
        e.RazaoSocial = QStringLiteral("POSTO DEMONSTRAÇÃO LTDA");
        e.Cidade = QStringLiteral("SÃO PAULO");
        e.UF = QStringLiteral("SP");
        dados.UpTime = QStringLiteral("15/12/2026 08:00:00");
        dados.TempoMedioEmissaoDica = QStringLiteral("2,5");
        dados.VersaoAutomacao = QStringLiteral("aut 2.0");
        dados.VersaoPemuGas = QStringLiteral("9.9");
        dados.CodigoClientePemu = QStringLiteral("123");
        dados.RegiaoClientePemu = QStringLiteral("7");
        dados.CarteiraSuporte = QStringLiteral("SUL");
        instalePostMonitoramento([this](const QString& url, const QString& texto) {
            urls << url;
            posts << texto;
        });
    }
    void TearDown() override {
        instalePostMonitoramento(nullptr);
        FerramentasServidorTest::TearDown();
    }
    QStringList bloco(const QString& p, int32_t id, int status, const QString& emissao = {}) {
        const auto v = [&](const char* c) { return valor(QStringLiteral("select %1 from DFE_MAIN where INDEXFIELD = %2").arg(c).arg(id)); };
        QStringList l{p + "SOL_ESTACAO=PDV01", p + "SOL_DATAHORA=" + v("SOLICITACAO_DATAHORA"), p + "MOD=NFCe", p + "SER=1",
                      p + "NUMNF=" + v("NUMERONF"), p + "STATUS=" + QString::number(status),
                      p + "STATUS_MSG=" + DFe_StatusDescricao(status), p + "SPOOLER_DTHR_INI=", p + "SPOOLER_DTHR_FIM=",
                      p + "CHAVE=" + v("CHAVE_ACESSO"), p + "PROT=" + v("PROTOCOLO_AUTORIZACAO"),
                      p + "DFE_MAIN=" + QString::number(id), p + "CUPOM_MAIN=" + v("INDEXFIELD_CUPOM_MAIN")};
        if (!emissao.isEmpty()) l << p + "EMISSAO_DTHR=" + emissao;
        return l;
    }

    DadosMonitoramento dados;
    QStringList urls, posts;
};

}  // namespace

// With nothing waiting and nothing issued only the counts; the log file is written only when the
// station made it. Then the report's lines in their order: this spooler's first contingency and
// time-out documents and its last issued one, other spoolers' rows left out. Outside the document
// modes no report at all; the post does not wait for the service.
TEST_F(MonitoramentoTest, TheReportCarriesThisSpoolersDocuments) {
    const QString antes = QDir::currentPath();
    QDir::setCurrent(estacao.pasta());
    ASSERT_TRUE(EnvieMonitoramentoServidor(dados));
    EXPECT_TRUE(posts[0].endsWith("CONT_NFCE=F\r\nF_CONT_QDE_DOCS=0\r\nF_TOUT_QDE_DOCS=0")) << posts[0].toStdString();
    EXPECT_FALSE(QFile::exists("SERVER_CLOUD_MONITOR.LOG"));
    QFile(QStringLiteral("SERVER_CLOUD_MONITOR.LOG")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(EnvieMonitoramentoServidor(dados));
    QFile log(QStringLiteral("SERVER_CLOUD_MONITOR.LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Codec::deWin1252(log.readAll()).contains(posts[1]));
    QDir::setCurrent(antes);
    documento(1, 65, 1000, 50, 10);
    documento(2, 65, 1001, 40, 11, 9);
    documento(3, 65, 1003, 30, 12, 9);
    documento(4, 65, 901, 20, 13);
    documento(5, 65, 1002, 10, 14);
    documento(6, 65, 1001, 10, 15, 9);
    rode("update DFE_MAIN set NOME_SPOOLER = 'OUTRO' where INDEXFIELD = 6");
    rode("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, NUMERO_COO, DATA, HORA) "
         "values (77, 'F', 0, 0, 10, 0, 46000, 600)");
    campo(2, "INDEXFIELD_CUPOM_MAIN", 77);
    campo(5, "CHAVE_ACESSO", "35261212345678000195650010000000141100000001");
    dados.OperandoEmContingencia = true;
    dados.ContingenciaDesde = QStringLiteral("15/12/2026 09:00:00");
    dados.ContingenciaMotivo = QStringLiteral("SEM INTERNET");
    ASSERT_TRUE(EnvieMonitoramentoServidor(dados));
    ASSERT_EQ(posts.size(), 3);
    QStringList esperado{"PDV_MACHINE=SERVIDOR01", "PDV_DATA_HORA=15/12/2026 10:00:00", QString::fromUtf8("PDV_VER=3.1.7-AÇÃO"),
                         "PDV_UPTIME=15/12/2026 08:00:00", "TEMPO_MEDIO_EMISSAO=2,5", "AUT_VER=AUT 2.0", "MODELO=65",
                         "CLI_CODIGO_PEMU=123", "CLI_REGIAO_PEMU=7", "CLI_CNPJ=12345678000195", "CLI_NOME_FANTASIA=POSTO DEMO",
                         QString::fromUtf8("CLI_RAZAO_SOCIAL=POSTO DEMONSTRAÇÃO LTDA"), QString::fromUtf8("CLI_CIDADE=SÃO PAULO"),
                         "CLI_UF=SP", "CLI_CARTEIRA_SUPORTE=SUL", "PEMUGAS_VERSAO= 9.9", "CONT_NFCE=T",
                         "CONT_NFCE_DESDE=15/12/2026 09:00:00", "CONT_NFCE_JUST=SEM INTERNET", "F_CONT_QDE_DOCS=2"};
    esperado << bloco("F_CONT_PRI_DOC_", 2, 1001, QString::number(DiaSerialMinutosToSegundos(46000, 600).parteInteira()))
             << "F_TOUT_QDE_DOCS=1" << bloco("F_TOUT_PRI_DOC_", 4, 901) << bloco("F_ON_ULT_DOC_", 5, 1002);
    EXPECT_EQ(posts[2].toStdString(), esperado.join("\r\n").toStdString());
    EXPECT_TRUE(urls[2].isEmpty());   // no monitoring host named: nowhere to post
    // The post never holds the server's pass: a service that does not answer costs nothing, and
    // the report reaches it in the background.
    QTcpServer silencioso;
    ASSERT_TRUE(silencioso.listen(QHostAddress::LocalHost, 0));
    QFile ini(ArquivoConfigINI());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QStringLiteral("[PDV Server]\r\nHostMonitoramento=127.0.0.1:%1\r\n").arg(silencioso.serverPort()).toLatin1());
    ini.close();
    instalePostMonitoramento(nullptr);
    QElapsedTimer tempo;
    tempo.start();
    ASSERT_TRUE(EnvieMonitoramentoServidor(dados));
    EXPECT_LT(tempo.elapsed(), 1000);
    QByteArray recebido;
    for (int i = 0; i < 300 && !recebido.contains("F_TOUT_QDE_DOCS=0"); ++i) {
        QCoreApplication::processEvents();
        if (QTcpSocket* s = silencioso.nextPendingConnection()) s->setParent(&silencioso);
        for (QTcpSocket* s : silencioso.findChildren<QTcpSocket*>()) recebido += s->readAll();
        QThread::msleep(10);
    }
    EXPECT_TRUE(recebido.startsWith("POST /pemuws.php?APPID=6169&ACTION=SYNC_PDV_SERVER ")) << recebido.left(80).toStdString();
    EXPECT_TRUE(recebido.contains("PDV_MACHINE=SERVIDOR01\r\n"));
    frmMain().ModoDFeAtivo = false;
    EXPECT_FALSE(EnvieMonitoramentoServidor(dados));
    EXPECT_EQ(posts.size(), 3);
}

namespace {

class SyncDFeTest : public MonitoramentoTest {
protected:
    void SetUp() override {
        MonitoramentoTest::SetUp();
        antes = QDir::currentPath();
        QDir::setCurrent(estacao.pasta());
        QFile(QStringLiteral("SYNC_DFE_001.JAR")).open(QIODevice::WriteOnly);
        QFile ver(QStringLiteral("SYNC_DFE_001.VER"));
        ver.open(QIODevice::WriteOnly);
        ver.write("[LAUNCHER]\r\nVERSAO=1.4.2\r\n");
        ver.close();
        sync.CodigoClientePemu = "123";
        sync.RegiaoClientePemu = "7";
        sync.IniciarLauncher = [this](const QString& programa, const QStringList& argumentos) {
            lancamentos << (QStringList{programa} + argumentos);
            return true;
        };
        frmMain().BancoServer.Senha = QStringLiteral("segredo-do-banco");
    }
    void TearDown() override {
        QDir::setCurrent(antes);
        MonitoramentoTest::TearDown();
    }
    QStringList dadosArquivo(const QString& arquivo) {
        QStringList l;
        EXPECT_TRUE(CarregueListaComControle(arquivo, l, SyncDFeP1, SyncDFeP2)) << arquivo.toStdString();
        return l;
    }

    QString antes;
    SincronismoDFe sync;
    QList<QStringList> lancamentos;
};

}  // namespace

// A document without its coupon row: the lines up to its error message, exactly, the XML kept
// with its own line breaks; the station's identification in the first file of the run only. A
// coupon's rows follow the document: coupon, payments, items (a nozzle found adds its LMC lines),
// characteristics and cancellation, each section only when it has rows.
TEST_F(SyncDFeTest, TheExportFilesOfDocumentsAndTheirCoupons) {
    {
    documento(8, 65, 1000, 5, 42, 1, QStringLiteral("<NFe>\r\n<infNFe/>\r\n</NFe>"));
    campo(8, "CHAVE_ACESSO", "35261212345678000195650010000000421100000001");
    campo(8, "MENSAGEM_ERRO", QString::fromUtf8("Autorizado o uso"));
    const auto v = [&](const char* c) { return valor(QStringLiteral("select %1 from DFE_MAIN where INDEXFIELD = 8").arg(c)); };
    const QString arquivo = SincronismoDFe::NomeArquivoSync001(8);
    EXPECT_EQ(QFileInfo(arquivo).fileName(), "SYNC_DFE_001_0000000008_12345678000195.SYN");
    ASSERT_TRUE(sync.ExporteDFeParaSync(8, arquivo));
    const QStringList esperado{
        "EXP.DATA_HORA=15/12/2026 10:00:00", "EXP.MACHINE=SERVIDOR01", QString::fromUtf8("EXP.VER=3.1.7-AÇÃO"),
        "CLIENTE.CODIGO_PEMU=123", "CLIENTE.REGIAO_PEMU=7", "CLIENTE.CNPJ=12345678000195", "CLIENTE.NOME FANTASIA=POSTO DEMO",
        QString::fromUtf8("CLIENTE.RAZAO SOCIAL=POSTO DEMONSTRAÇÃO LTDA"), QString::fromUtf8("CLIENTE.CIDADE=SÃO PAULO"),
        "CLIENTE.UF=SP", "DFE_MAIN.INDEXFIELD=8", "DFE_MAIN.INDEXFIELD_CUPOM_MAIN=" + v("INDEXFIELD_CUPOM_MAIN"),
        "DFE_MAIN.INDEXFIELD_DFE_CANCELAMENTO=" + v("INDEXFIELD_DFE_CANCELAMENTO"), "DFE_MAIN.MODELO=65", "DFE_MAIN.SERIE=1",
        "DFE_MAIN.NUMERONF=42", "DFE_MAIN.STATUS=1000", "DFE_MAIN.NOME_SPOOLER=SERVIDOR01", "DFE_MAIN.SOLICITACAO_ESTACAO=PDV01",
        "DFE_MAIN.SOLICITACAO_DATAHORA=" + v("SOLICITACAO_DATAHORA"), "DFE_MAIN.SPOOLER_DATAHORA_INICIO=",
        "DFE_MAIN.SPOOLER_DATAHORA_FIM=", "DFE_MAIN.TP_AMB=2", "DFE_MAIN.TP_EMIS=1",
        "DFE_MAIN.XML_PEDIDO==<NFe>", "<infNFe/>", "</NFe>", "DFE_MAIN.XML_RETORNO==" + v("XML_RETORNO"),
        "DFE_MAIN.CHAVE_ACESSO=35261212345678000195650010000000421100000001",
        "DFE_MAIN.PROTOCOLO_AUTORIZACAO=" + v("PROTOCOLO_AUTORIZACAO"), "DFE_MAIN.MENSAGEM_ERRO=Autorizado o uso"};
    EXPECT_EQ(dadosArquivo(arquivo).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith(Codec::paraWin1252(esperado.join("\r\n") + "\r\n")));
    // The second file of the run goes without the identification.
    ASSERT_TRUE(sync.ExporteDFeParaSync(8, arquivo));
    const QStringList segundo = dadosArquivo(arquivo);
    EXPECT_EQ(segundo.mid(3, 3).join(u' ').toStdString(), "CLIENTE.CODIGO_PEMU=123 CLIENTE.REGIAO_PEMU=7 DFE_MAIN.INDEXFIELD=8");
    }
    {
        documento(9, 65, 1000);
        rode("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, NUMERO_COO, CLIENTE_NOME) "
             "values (90, 'F', 0, 0, 10, 0, 'JOSÉ')");
        campo(9, "INDEXFIELD_CUPOM_MAIN", 90);
        rode("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, DATA_DEPOSITO, VALOR) "
             "values (90, 2, 3, 3, 0, 4)");
        rode("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, DATA_DEPOSITO, VALOR) "
             "values (90, 1, 1, 1, 0, 6)");
        rode("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, PRODUTO_DESC, TOTAL, BICO_COD) values (90, 1, 'OLEO', 10, 0)");
        const QString arquivo = SincronismoDFe::NomeArquivoSync001(9);
        ASSERT_TRUE(sync.ExporteDFeParaSync(9, arquivo));
        const QStringList l = dadosArquivo(arquivo);
        const qsizetype cupom = l.indexOf("CUPOM_MAIN.INDEXFIELD=90");
        ASSERT_GT(cupom, 0);
        EXPECT_EQ(l[cupom - 1], "DFE_MAIN.MENSAGEM_ERRO=");
        EXPECT_TRUE(l.contains(QString::fromUtf8("CUPOM_MAIN.CLIENTE_NOME=JOSÉ")));
        const qsizetype pgto = l.indexOf("CUPOM_PGTO.INDEXFIELD_CUPOM_MAIN=90");
        EXPECT_EQ(pgto, cupom + 34);
        EXPECT_EQ(l[pgto + 1], "CUPOM_PGTO.SEQ=1");
        EXPECT_EQ(l[pgto + 12], "CUPOM_PGTO.SEQ=2");
        const qsizetype item = l.indexOf("CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN=90");
        EXPECT_EQ(item, pgto + 22);
        EXPECT_EQ(l[item + 7], "CUPOM_ITENS.BICO_COD=0");
        EXPECT_EQ(l[item + 8], "CUPOM_ITENS.BICO_CODPEMU=" + valor("select BICO_CODPEMU from CUPOM_ITENS"));
        EXPECT_EQ(l.size(), item + 32);   // no characteristics, no cancellation
        EXPECT_TRUE(l.last().startsWith("CUPOM_ITENS.CHECKSUM="));
    }
}

// A document's minute after its end runs from when the sync first saw it ended, on its own
// counter: whatever the end stamp says against the clock, and whatever step the clock takes, each
// waits its minute and then goes once.
TEST_F(SyncDFeTest, AStepOfTheClockMovesNoDocumentsMinute) {
    const struct {
        const char* nome;
        qint64 passo;
    } casos[] = {{"an hour ahead", 3600}, {"an hour back", -3600}, {"ten minutes back", -600}};
    int32_t id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        SincronismoDFe s;
        s.IniciarLauncher = sync.IniciarLauncher;
        rode("delete from SYNC_DFE_001");
        rode("update DFE_MAIN set SYNC_DFE_001 = 1");
        const QString ids = QStringLiteral("%1,%2,%3").arg(id + 1).arg(id + 2).arg(id + 3);
        for (const qint64 fim : {qint64{0}, qint64{3000}, qint64{-7200}}) {
            documento(++id, 65, 1000);
            campo(id, "SPOOLER_DATAHORA_FIM", relogio.agora().addSecs(fim));
        }
        EXPECT_EQ(s.ProcesseSyncDFe001(), 0);
        relogio.ajuste(relogio.agora().addSecs(c.passo));
        relogio.avance(30000);
        EXPECT_EQ(s.ProcesseSyncDFe001(), 0);
        relogio.avance(30000);
        EXPECT_EQ(s.ProcesseSyncDFe001(), 3);
        EXPECT_EQ(s.ProcesseSyncDFe001(), 0);
        EXPECT_EQ(valor("select list(AGENT_REF) from (select AGENT_REF from SYNC_DFE_001 order by INDEXFIELD)"), ids);
    }
}

// Job 001: documents never ended exported at once, ended ones a minute after the sync first saw
// them, each recorded once; the launcher started with the pending rows, the database password
// kept off its command line. Job 002: one SAT file per machine, recorded once and re-armed after
// its upload.
TEST_F(SyncDFeTest, TheUploadJobsRecordTheirFilesOnce) {
    {
    documento(1, 65, 1000);
    documento(3, 65, 1000);
    campo(1, "SPOOLER_DATAHORA_FIM", relogio.agora().addSecs(-120));
    EXPECT_EQ(sync.ProcesseSyncDFe001(), 1);
    EXPECT_EQ(valor("select list(AGENT_REF) from SYNC_DFE_001"), "3");
    relogio.avance(60000);
    documento(2, 65, 1000);
    campo(2, "SPOOLER_DATAHORA_FIM", relogio.agora().addSecs(-30));
    EXPECT_EQ(sync.ProcesseSyncDFe001(), 1);
    EXPECT_EQ(sync.VersaoJAR, "1.4.2");
    EXPECT_EQ(sync.Qde001, "2");
    EXPECT_EQ(valor("select count(*) from SYNC_DFE_001 where UPL_DONE is null and AGENT_ID = 'PEMUPDV' and "
                    "AGENT_SESSION = 'DFE_MAIN' and SERVER_FOLDER = 'SYNC_DFE_001' and UPL_PERC_DONE = 0"),
              "2");
    EXPECT_EQ(valor("select list(AGENT_REF) from (select AGENT_REF from SYNC_DFE_001 order by INDEXFIELD)"), "3,1");
    EXPECT_EQ(valor("select FILENAME from SYNC_DFE_001 where AGENT_REF = '3'"), SincronismoDFe::NomeArquivoSync001(3));
    EXPECT_EQ(valor("select SYNC_DFE_001 from DFE_MAIN where INDEXFIELD = 2"), "0");
    EXPECT_NE(valor("select SYNC_DFE_001 from DFE_MAIN where INDEXFIELD = 1"), "0");
    ASSERT_EQ(lancamentos.size(), 2);
    const QStringList& a = lancamentos[1];
    EXPECT_TRUE(a[0].endsWith("/PEMUJarexec.bin"));
    EXPECT_TRUE(a.contains("/BDt:SYNC_DFE_001"));
    EXPECT_FALSE(a.join(' ').contains("segredo-do-banco"));
    const QString credenciais = a.filter("/BDc:").value(0).mid(5);
    QFile c(credenciais);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_TRUE(c.readAll().contains("SENHA=segredo-do-banco"));
    EXPECT_EQ(c.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions{});

    // Nothing new: the rows uploaded, no launcher; the fresh one goes once it is a minute old.
    rode("update SYNC_DFE_001 set UPL_DONE = current_timestamp");
    EXPECT_EQ(sync.ProcesseSyncDFe001(), 0);
    EXPECT_EQ(lancamentos.size(), 2);
    relogio.avance(60000);
    EXPECT_EQ(sync.ProcesseSyncDFe001(), 1);
    EXPECT_EQ(valor("select count(*) from SYNC_DFE_001"), "3");
    // Without its jar the job is off.
    QFile::remove("SYNC_DFE_001.JAR");
    EXPECT_EQ(sync.ProcesseSyncDFe001(), 0);
    EXPECT_EQ(sync.DataHora001, "Recurso INATIVO");
    }
    {
        QFile(QStringLiteral("SYNC_DFE_002.JAR")).open(QIODevice::WriteOnly);
        DadosSATSync sat;
        sat.MemTotal = "2 GB";
        sat.MemOcupada = "512 kbytes";
        sat.CodigoRetorno = "10000";
        sat.Mensagem = "Resposta com Sucesso";
        sat.TempoMedioEmissao = QString::fromUtf8("tempo médio emissão: 3,2s.");
        sat.QdeCFePendente = "0";
        sync.ProcesseSyncDFe002(sat);
        const QString arquivo = sync.NomeArquivoSync002();
        EXPECT_EQ(QFileInfo(arquivo).fileName(), "SYNC_DFE_002_SAT_7_123_SERVIDOR01.SYN");
        const QStringList l = dadosArquivo(arquivo);
        EXPECT_TRUE(l.contains("SAT.CAPACIDADE_TOTAL=2147483648"));
        EXPECT_TRUE(l.contains("SAT.ESPACO_OCUPADO=524288"));
        EXPECT_TRUE(l.contains("SAT.MENSAGEM_RETORNO_SEFAZ=10000 - RESPOSTA COM SUCESSO"));
        EXPECT_TRUE(l.contains("SAT.DFE_TEMPOMEDIOEMISSAO_FILAONLINE=3,2"));
        EXPECT_TRUE(l.contains("CLIENTE.UF=SP"));
        EXPECT_EQ(valor("select count(*) from SYNC_DFE_002 where UPL_DONE is null"), "1");
        ASSERT_EQ(lancamentos.size(), 4);
        EXPECT_TRUE(lancamentos.last().contains("/BDt:SYNC_DFE_002"));
        sync.ProcesseSyncDFe002(sat);
        EXPECT_EQ(valor("select count(*) from SYNC_DFE_002"), "1");
        rode("update SYNC_DFE_002 set UPL_DONE = current_timestamp, UPL_PERC_DONE = 100");
        sat.TempoMedioEmissao = "?s.";
        sync.ProcesseSyncDFe002(sat);
        EXPECT_EQ(valor("select count(*) from SYNC_DFE_002 where UPL_DONE is null and UPL_PERC_DONE = 0"), "1");
        EXPECT_FALSE(dadosArquivo(arquivo).filter("TEMPOMEDIO").size());
    }
}

// The server's start: the transmitter's CFOP revision is started with a configuration of its own,
// unless the program folder says REV-CFOP.OFF.
TEST_F(FerramentasServidorTest, TheCFOPRevisionStartsTheTransmitterUnlessSwitchedOff) {
    ASSERT_TRUE(DFe_ExecuteRevisaoCFOP());
    ASSERT_EQ(transmissor.operacoes(), QStringList({"/REV-CFOP"}));
    const QString config = transmissor.chamadas.first().first();
    ASSERT_TRUE(config.startsWith("/CONFIG:\"")) << config.toStdString();
    EXPECT_TRUE(QFile::exists(config.mid(9, config.size() - 10))) << config.toStdString();
    estacao.escreva("REV-CFOP.OFF", {});
    EXPECT_FALSE(DFe_ExecuteRevisaoCFOP());
    EXPECT_EQ(transmissor.chamadas.size(), 1);
}

// The rejection history is purged once, and only on stations of MG; the date of the purge is
// kept, so a later start leaves the new rejections alone.
TEST_F(FerramentasServidorTest, TheRejectionHistoryIsPurgedOnceOnStationsOfMG) {
    const QString uf = frmMain().UF;
    const auto rejeicoes = [this] { return valor("select count(*) from DFE_HISTORICO_REJEICAO").toInt(); };
    const auto rejeite = [this](int id) {
        rode(QStringLiteral("insert into DFE_HISTORICO_REJEICAO (INDEXFIELD, ORIGEM, REJEICAO) values (%1, 0, 539)").arg(id));
    };
    const auto marca = [] {
        QString v;
        REGS_LerValor("DFE", "LIMPAR_HISTORICO_REJEICAO", {}, v);
        return v;
    };
    rejeite(1);
    rejeite(2);
    const struct {
        const char* uf;
        int nova;         // a rejection recorded before this start (0: none)
        bool apagou;
        int ficam;
        const char* marca;
    } casos[] = {
        {"SP", 0, false, 2, ""},
        {"MG", 0, true, 0, "15/12/2026"},
        {"MG", 3, false, 1, "15/12/2026"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uf);
        if (c.nova > 0) rejeite(c.nova);
        frmMain().UF = QString::fromLatin1(c.uf);
        EXPECT_EQ(DFe_LimpeHistoricoRejeicao(), c.apagou);
        EXPECT_EQ(rejeicoes(), c.ficam);
        EXPECT_EQ(marca(), QString::fromLatin1(c.marca));
    }
    frmMain().UF = uf;
}

