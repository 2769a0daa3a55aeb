// The NF-e the till issues for the sale on its screen, on the form's rules: the recipient's
// checks in their order, the five request texts from the open document, the refusals of the
// settings, of a missing product and of the issuer, the issued XML kept, ESC during the issue.
#include "dfe/nfe/emissao_nfe.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/buffer_documento.h"
#include "data/records/registros_ordenados.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/formularios/frmvendas_emissaonfe.h"
#include "registry/arquivos_cadastros.h"
#include "registry/produtos/produtos.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

Valor vEmissao(const char* texto) { return TextoToValor4Dec(QString::fromLatin1(texto)); }

class EmissaoNFeTest : public ::testing::Test {
public:
    void SetUp() override {
        EstadoMain& m = frmMain();
        m.definaPastas(estacao.pasta());
        ASSERT_TRUE(QFile::copy(QStringLiteral(PDV_PASTA_IBGE "/IBGE.DAT"), estacao.pasta() + "IBGE.DAT"));
        m.NomeFantasia = QStringLiteral("POSTO DEMO");
        m.RazaoSocial = QStringLiteral("POSTO DEMONSTRACAO LTDA");
        m.CNPJ = QStringLiteral("12.345.678/0001-95");
        m.InscricaoEstadual = QStringLiteral("111.111.111.119");
        m.Logradouro = QStringLiteral("AVENIDA BRASIL");
        m.Bairro = QStringLiteral("CENTRO");
        m.Cidade = QStringLiteral("SAO PAULO");
        m.UF = QStringLiteral("SP");
        m.NumeroPDV = 3;
        m.VersaoSistema = QStringLiteral("3.1.7");
        configDFe() = ConfiguracaoDFe();
        configDFe().NFeNumeroSerieCertificado = QStringLiteral("4F2A");
        configDFe().NFeRegimeTributario = 3;
        configDFe().EmitenteCEP = QStringLiteral("01000-000");
        configDFe().EmitenteTelefone = QStringLiteral("(11) 3333-4444");
        configDFe().EmitenteNumero = QStringLiteral("1000");
        configDFe().EmitenteComplemento = QStringLiteral("LOJA 2");
        produto(11, "ADITIVO", 0, 51023102);
        produto(12, "GASOLINA COMUM", 1, 56560060);

        RegCupom c;
        c.grave<"INDEXFIELD">(0);
        c.grave<"NUMERO_COO">(57);
        c.grave<"DATA">(QStringLiteral("14/12/2026"));
        c.grave<"HORA">(QStringLiteral("10:15"));
        c.grave<"TOTAL">(vEmissao("83,50"));
        documento.BUFFER_GraveCupom(c);
        item(1, 11, "ADITIVO", "2", "10,00", "19,00", "-1,00", "18");
        item(2, 12, "GASOLINA COMUM", "10", "6,00", "57,50", "-2,50", "0");
        item(3, 11, "ADITIVO", "1", "7,00", "7,00", "0,00", "0");
        item(4, 11, "ADITIVO", "1", "5,00", "5,50", "0,50", "999");  // exempt
        cancele(3);
    }
    void TearDown() override { configDFe() = ConfiguracaoDFe(); }

    void produto(int32_t chave, const char* descricao, int unidade, int32_t cfopCst) {
        RegProduto p;
        p.grave<"INDEXFIELD">(chave);
        p.grave<"CODIGOPEMU">(chave + 1000);
        p.grave<"CODIGOBARRA">(Valor::deInteiro(7890000000000 + chave));
        p.grave<"DESCRICAO">(QString::fromLatin1(descricao));
        p.grave<"UNIDADE">(unidade);
        p.grave<"CODIGONCM">(Valor::deInteiro(27101259));
        p.grave<"CODIGOANP">(Valor::deInteiro(unidade == 1 ? 320102001 : 0));
        p.grave<"CST_CFOP_SAIDA">(cfopCst);
        ASSERT_EQ(SaveProdutoComIndices(p), 0);
    }
    void item(int numero, int32_t produto, const char* descricao, const char* quantidade, const char* preco,
              const char* total, const char* descAcres, const char* aliquota) {
        RegCupomProduto i;
        i.grave<"INDEXFIELD_CUPOM_MAIN">(0);
        i.grave<"NUMERO_ITEM">(uint16_t(numero));
        i.grave<"TIPOITEM">(uint16_t(produto == 12 ? 1 : 0));
        i.grave<"PRODUTO_CODBARRAS">(Valor::deInteiro(7890000000000 + produto));
        i.grave<"PRODUTO_COD">(produto);
        i.grave<"PRODUTO_DESC">(QString::fromLatin1(descricao));
        i.grave<"QUANTIDADE">(vEmissao(quantidade));
        i.grave<"PRECO_VENDA">(vEmissao(preco));
        i.grave<"TOTAL">(vEmissao(total));
        i.grave<"DESCACRES_ITEM">(vEmissao(descAcres));
        i.grave<"ALIQUOTA_ICMS">(vEmissao(aliquota));
        documento.BUFFER_AddProduto(i);
    }
    void cancele(int numero) {
        for (RegCupomProduto i : documento.itens())
            if (i.leia<"NUMERO_ITEM">() == numero) {
                i.grave<"CANCELADO">(true);
                documento.BUFFER_AddProduto(i);
            }
    }
    // A recipient that passes every check.
    static void preenchaValido(EmissaoNFe& e) {
        DestinatarioEmissaoNFe& d = e.Destinatario;
        d.Nome = QStringLiteral("TRANSPORTADORA RIO LTDA");
        d.CpfCnpj = QStringLiteral("11.222.333/0001-81");
        d.IE = QStringLiteral("ISENTO");
        d.Logradouro = QStringLiteral("RUA DAS FLORES");
        d.Numero = QString();
        d.Bairro = QStringLiteral("JARDIM");
        d.Cidade = QStringLiteral("CAMPINAS");
        d.UF = QStringLiteral("SP");
        d.CEP = QStringLiteral("13010000");
    }
    EmissorNFe emissorQueEmite(int* chamadas, TextosEmissaoNFe* recebidos = nullptr) {
        return [chamadas, recebidos](const TextosEmissaoNFe& t, QString& chave, QString& xml, QString&) {
            ++*chamadas;
            if (recebidos) *recebidos = t;
            chave = QStringLiteral("35261212345678000195550020000000581000000585");
            xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc><xNome>JOSÉ</xNome></nfeProc>");
            return true;
        };
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    DocumentoEmMemoria documento;
};

}  // namespace

TEST_F(EmissaoNFeTest, TheRecipientsChecksRefuseInTheirOrderAndFocusTheField) {
    struct Caso {
        const char* nome;
        std::function<void(EmissaoNFe&)> estrague;
        CampoEmissaoNFe campo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"sem CFOP", [](EmissaoNFe& e) { e.CFOP = QStringLiteral("0"); }, CampoEmissaoNFe::CFOP, "Informe o CFOP para continuar."},
        {"natureza em branco", [](EmissaoNFe& e) { e.NaturezaOperacao = QStringLiteral("     "); },
         CampoEmissaoNFe::NaturezaOperacao, "Informe a natureza da operação para continuar."},
        {"natureza de 4", [](EmissaoNFe& e) { e.NaturezaOperacao = QStringLiteral("VEND"); }, CampoEmissaoNFe::NaturezaOperacao,
         "A natureza da operação deve ter no mínimo 5 caracteres."},
        {"sem nome", [](EmissaoNFe& e) { e.Destinatario.Nome.clear(); }, CampoEmissaoNFe::NomeCliente,
         "Informe o nome do destinatário."},
        {"sem documento", [](EmissaoNFe& e) { e.Destinatario.CpfCnpj.clear(); }, CampoEmissaoNFe::CpfCnpj,
         "Informe o CPF/CNPJ do destinatário."},
        {"CPF errado", [](EmissaoNFe& e) { e.Destinatario.CpfCnpj = QStringLiteral("12345678900"); }, CampoEmissaoNFe::CpfCnpj,
         "Informe o CPF do destinatário."},
        {"CNPJ errado", [](EmissaoNFe& e) { e.Destinatario.CpfCnpj = QStringLiteral("11222333000180"); },
         CampoEmissaoNFe::CpfCnpj, "Informe o CNPJ do destinatário."},
        {"sem inscrição", [](EmissaoNFe& e) { e.Destinatario.IE.clear(); }, CampoEmissaoNFe::IE,
         "Informe a inscrição estadual do destinatário."},
        {"sem logradouro", [](EmissaoNFe& e) { e.Destinatario.Logradouro.clear(); }, CampoEmissaoNFe::Logradouro,
         "Informe o logradouro do destinatário."},
        {"sem bairro", [](EmissaoNFe& e) { e.Destinatario.Bairro.clear(); }, CampoEmissaoNFe::Bairro,
         "Informe o bairro do destinatário."},
        {"sem cidade", [](EmissaoNFe& e) { e.Destinatario.Cidade.clear(); }, CampoEmissaoNFe::Cidade,
         "Informe a Cidade do destinatário."},
        {"sem UF", [](EmissaoNFe& e) { e.Destinatario.UF.clear(); }, CampoEmissaoNFe::UF, "Informe a UF do destinatário."},
        {"UF inexistente", [](EmissaoNFe& e) { e.Destinatario.UF = QStringLiteral("XX"); }, CampoEmissaoNFe::UF, "UF inválida."},
        {"sem CEP", [](EmissaoNFe& e) { e.Destinatario.CEP = QStringLiteral("  "); }, CampoEmissaoNFe::CEP,
         "Informe o CEP do destinatário."},
        {"CFOP interno a outro estado", [](EmissaoNFe& e) { e.Destinatario.UF = QStringLiteral("SC"); }, CampoEmissaoNFe::CFOP,
         "O destinatário é de outro estado (SC).\rInforme um CFOP de operação interestadual (iniciado por 6)."},
        {"CFOP interestadual no estado", [](EmissaoNFe& e) { e.CFOP = QStringLiteral("6102"); }, CampoEmissaoNFe::CFOP,
         "O destinatário é deste estado.\rInforme um CFOP de operação interna (iniciado por 5)."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        int chamadas = 0;
        EmissaoNFe e(58, 2, documento, emissorQueEmite(&chamadas));
        preenchaValido(e);
        caso.estrague(e);
        operador.responda(mrOk);
        e.Emita();
        EXPECT_EQ(e.foco, caso.campo);
        ASSERT_FALSE(operador.pedidos().isEmpty());
        EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8(caso.mensagem));
        // A failed check leaves the form open and asks nothing of the issuer.
        EXPECT_EQ(e.resultado(), 0);
        EXPECT_EQ(chamadas, 0);
    }
}

TEST_F(EmissaoNFeTest, TheTextsCarryTheSaleTheIssuerAndTheRecipientAndTheXmlIsKept) {
    int chamadas = 0;
    TextosEmissaoNFe t;
    EmissaoNFe e(58, 2, documento, emissorQueEmite(&chamadas, &t));
    EXPECT_EQ(e.lblNumeroNFe(), QStringLiteral("00000058"));
    EXPECT_EQ(e.lblSerieNFe(), QStringLiteral("002"));
    EXPECT_EQ(e.ambiente(), 2);
    preenchaValido(e);
    e.Destinatario.IE = QStringLiteral("ISENTO");
    e.Emita();
    ASSERT_EQ(e.resultado(), 1);
    EXPECT_EQ(chamadas, 1);

    const QStringList cabecalho = t.cabecalho.split(u'\r');
    ASSERT_EQ(cabecalho.size(), 11);
    EXPECT_EQ(cabecalho.mid(0, 8), (QStringList{"58", "2", "5102", "VENDA A VISTA", "3", "F", "PEMUPDV v.3.1.7", "4F2A"}));
    EXPECT_EQ(cabecalho[9], QStringLiteral("58"));
    EXPECT_EQ(t.emitente.split(u'\r'),
              (QStringList{"POSTO DEMO", "POSTO DEMONSTRACAO LTDA", "12345678000195", "111111111119", "AVENIDA BRASIL", "1000",
                           "LOJA 2",
                           "CENTRO", "3550308", "SAO PAULO", "SP", "01000000", "1133334444"}));
    // ISENTO goes as 0 and an empty house number as 0.
    EXPECT_EQ(t.destinatario.split(u'\r'),
              (QStringList{"TRANSPORTADORA RIO LTDA", "11222333000181", "0", "RUA DAS FLORES", "0", "", "JARDIM", "3509502",
                           "CAMPINAS", "SP", "13010000"}));
    // The cancelled item is left out; 1,00 and 2,50 of discount make 3,50; a surcharge is no discount.
    EXPECT_EQ(t.totais.split(u'\r'), (QStringList{"57", "14/12/2026", "10:15", "3", "3,50", "83,50"}));
    const QStringList linhas = t.itens.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3);
    const auto campos = [](const QString& l) { return l.mid(1, l.size() - 2).split(QStringLiteral("\u00FE\u00FE")); };
    EXPECT_EQ(campos(linhas[0]), (QStringList{"1", "0", "07890000000011", "ADITIVO", "27101259", "0", "102", "Un", "2,000",
                                              "10,000", "1,00", "19,00", "18,00", "19,00", "3,42", "100,00", "0,00", "0,00",
                                              "0,00"}));
    EXPECT_EQ(campos(linhas[1]).mid(0, 16), (QStringList{"2", "1", "07890000000012", "GASOLINA COMUM", "27101259", "320102001",
                                                         "60", "L", "10,000", "6,000", "2,50", "57,50", "0,00", "0,00",
                                                         "0,00", "0,00"}));
    EXPECT_EQ(campos(linhas[2])[0], QStringLiteral("3"));
    EXPECT_EQ(campos(linhas[2]).mid(10, 2), (QStringList{"0,00", "5,50"}));
    // The exempt item's code is no rate: nothing of ICMS.
    EXPECT_EQ(campos(linhas[2]).mid(12, 4), (QStringList{"0,00", "0,00", "0,00", "0,00"}));

    EXPECT_EQ(e.chave(), QStringLiteral("35261212345678000195550020000000581000000585"));
    QFile xml(NFe_PastaEmitidas() + e.chave() + QStringLiteral(".XML"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    // Byte for byte as its declaration says: UTF-8.
    EXPECT_EQ(xml.readAll(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc><xNome>JOSÉ</xNome></nfeProc>").toUtf8());
}

TEST_F(EmissaoNFeTest, RefusedSettingsAMissingProductAndARefusingIssuerEachEndAsThePartSays) {
    struct Caso {
        const char* nome;
        std::function<void(EmissaoNFeTest&)> prepare;
        bool issuerRefuses;
        int resultado;
        const char* mensagem;  // the start of the message shown
    };
    const Caso casos[] = {
        {"sem certificado", [](EmissaoNFeTest&) { configDFe().NFeNumeroSerieCertificado = QStringLiteral("  "); }, false, -1,
         "O número de série do certificado digital não foi especificado."},
        {"certificado não configurado",
         [](EmissaoNFeTest&) { configDFe().NFeNumeroSerieCertificado = QStringLiteral("NÃO CONFIGURADO NO PEMUGAS"); }, false,
         -1, "O número de série do certificado digital não foi especificado."},
        {"sem regime", [](EmissaoNFeTest&) { configDFe().NFeRegimeTributario = 0; }, false, -1,
         "O regime tributário de emissão da NFe não foi especificado."},
        {"recusa da biblioteca", [](EmissaoNFeTest&) {}, true, -1, "Rejeição 539: duplicidade"},
        // Last: the item stays in the document.
        {"produto ausente",
         [](EmissaoNFeTest& t) { t.item(5, 99, "PRODUTO SUMIDO", "1", "1,00", "1,00", "0,00", "0"); }, false, 0,
         "Foi(ram) encontrado(s) o(s) seguinte(s) erro(s): \rNão foi possível retornar os dados dos seguintes produtos\r"
         "PRODUTO SUMIDO\r\r\rEmissão da NFe abortada."},
        {"sem cadastro de produtos",
         [](EmissaoNFeTest&) { QFile::remove(caminho(frmMain().PastaDados, "PRODUTOS.DAT")); }, false, 0,
         "Não foi possível abrir o cadastro de produtos (PRODUTOS.DAT)."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        configDFe().NFeNumeroSerieCertificado = QStringLiteral("4F2A");
        configDFe().NFeRegimeTributario = 3;
        caso.prepare(*this);
        int chamadas = 0;
        EmissorNFe emissor = caso.issuerRefuses ? EmissorNFe([&chamadas](const TextosEmissaoNFe&, QString&, QString&, QString& m) {
            ++chamadas;
            m = QStringLiteral("Rejeição 539: duplicidade");
            return false;
        })
                                                : emissorQueEmite(&chamadas);
        EmissaoNFe e(58, 2, documento, emissor);
        preenchaValido(e);
        operador.responda(mrOk);
        e.Emita();
        EXPECT_EQ(e.resultado(), caso.resultado);
        EXPECT_EQ(chamadas, caso.issuerRefuses ? 1 : 0);
        ASSERT_FALSE(operador.pedidos().isEmpty());
        EXPECT_TRUE(operador.pedidos().last().texto.startsWith(QString::fromUtf8(caso.mensagem)))
            << operador.pedidos().last().texto.toStdString();
        EXPECT_TRUE(e.chave().isEmpty());
        EXPECT_FALSE(e.emitindo());
    }
}

TEST_F(EmissaoNFeTest, EscDuringTheIssueIsIgnoredAndEscOtherwiseGivesUp) {
    EmissaoNFe* emissao = nullptr;
    EmissaoNFe e(58, 2, documento, [&emissao](const TextosEmissaoNFe&, QString& chave, QString& xml, QString&) {
        emissao->Retorne();
        chave = QStringLiteral("35261212345678000195550020000000581000000585");
        xml = QStringLiteral("<nfeProc/>");
        return true;
    });
    emissao = &e;
    preenchaValido(e);
    e.Emita();
    EXPECT_EQ(e.resultado(), 1);

    EmissaoNFe outra(58, 2, documento, nullptr);
    outra.Retorne();
    EXPECT_EQ(outra.resultado(), -1);
}

TEST_F(EmissaoNFeTest, TheSalesCustomerPrefillsAndATypedRecipientIsNoCustomer) {
    RegCliente c;
    c.grave<"INDEXFIELD">(7);
    c.grave<"NOME">(QStringLiteral("ANA TRANSPORTES"));
    c.grave<"CNPJ">(QStringLiteral("11.222.333/0001-81"));
    c.grave<"LOGRADOURO">(QStringLiteral("RUA A"));
    c.grave<"BAIRRO">(QStringLiteral("CENTRO"));
    c.grave<"CIDADE">(QStringLiteral("CAMPINAS"));
    c.grave<"UF">(QStringLiteral("SP"));
    c.grave<"CEP">(QStringLiteral("13010-000"));
    ASSERT_EQ(GraveRegistroCadastro(caminho(frmMain().PastaDados, "CLIENTES.DAT"), c), 0);
    RegCupom cabecalho = documento.cabecalho();
    cabecalho.grave<"CLIENTE_COD">(7);
    documento.BUFFER_GraveCupom(cabecalho);

    EmissaoNFe e(58, 2, documento, nullptr);
    e.PreenchaDestinatarioDaVenda();
    EXPECT_EQ(e.Destinatario.Nome, QStringLiteral("ANA TRANSPORTES"));
    EXPECT_EQ(e.Destinatario.CpfCnpj, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(e.Destinatario.IE, QStringLiteral("ISENTO"));
    EXPECT_EQ(e.Destinatario.Numero, QStringLiteral("0"));
    EXPECT_EQ(e.Destinatario.CEP, QStringLiteral("13010000"));
    // The prefill does not make the recipient a customer chosen by the form.
    EXPECT_FALSE(e.clienteEscolhido());

    // A name typed over it forgets the rest; a code that no customer has clears the name too.
    e.Destinatario.Nome = QStringLiteral("ANA T");
    e.NomeAlterado();
    EXPECT_TRUE(e.Destinatario.CpfCnpj.isEmpty());
    EXPECT_TRUE(e.Destinatario.Cidade.isEmpty());
    EXPECT_EQ(e.Destinatario.Nome, QStringLiteral("ANA T"));
    e.Destinatario.Nome = QStringLiteral("4242");
    e.NomeAlterado();
    operador.responda(mrOk);
    e.ProcureCliente();
    EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("Cliente código 4242 não encontrado!"));
    EXPECT_TRUE(e.Destinatario.Nome.isEmpty());

    // The document field: an invalid one is refused and cleared, a valid one masked and named.
    e.Destinatario.CpfCnpj = QStringLiteral("123");
    operador.responda(mrOk);
    e.SaiaCpfCnpj();
    EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("CPF/CNPJ inválido!"));
    EXPECT_TRUE(e.Destinatario.CpfCnpj.isEmpty());
    e.Destinatario.CpfCnpj = QStringLiteral("12345678909");
    e.MudeCpfCnpj();
    EXPECT_EQ(e.lCPFCNPJ(), QStringLiteral("CPF"));
    e.SaiaCpfCnpj();
    EXPECT_EQ(e.Destinatario.CpfCnpj, QStringLiteral("123.456.789-09"));
    e.SaiaIE();
    EXPECT_EQ(e.Destinatario.IE, QStringLiteral("ISENTO"));
}

// A recipient in another state takes the interstate operation into the request, whether it came
// from the sale's customer or was typed; back in the station's state, the internal one.
TEST_F(EmissaoNFeTest, ARecipientInAnotherStateTurnsTheSalesCFOPInterstate) {
    RegCliente c;
    c.grave<"INDEXFIELD">(8);
    c.grave<"NOME">(QStringLiteral("TRANSPORTADORA RIO SUL"));
    c.grave<"CNPJ">(QStringLiteral("11.222.333/0001-81"));
    c.grave<"LOGRADOURO">(QStringLiteral("RUA DAS FLORES"));
    c.grave<"BAIRRO">(QStringLiteral("CENTRO"));
    c.grave<"CIDADE">(QStringLiteral("LAGES"));
    c.grave<"UF">(QStringLiteral("SC"));
    c.grave<"CEP">(QStringLiteral("88501-000"));
    ASSERT_EQ(GraveRegistroCadastro(caminho(frmMain().PastaDados, "CLIENTES.DAT"), c), 0);
    RegCupom cabecalho = documento.cabecalho();
    cabecalho.grave<"CLIENTE_COD">(8);
    documento.BUFFER_GraveCupom(cabecalho);

    int chamadas = 0;
    TextosEmissaoNFe t;
    EmissaoNFe e(58, 2, documento, emissorQueEmite(&chamadas, &t));
    e.PreenchaDestinatarioDaVenda();
    EXPECT_EQ(e.CFOP, QStringLiteral("6102"));
    e.Emita();
    ASSERT_EQ(chamadas, 1);
    EXPECT_EQ(t.cabecalho.split(u'\r').value(2), QStringLiteral("6102"));

    // Typed: the state's field decides when left; a code that is no sale's operation stays.
    EmissaoNFe digitado(59, 2, documento, nullptr);
    digitado.Destinatario.UF = QStringLiteral("RJ");
    digitado.SaiaUF();
    EXPECT_EQ(digitado.CFOP, QStringLiteral("6102"));
    digitado.Destinatario.UF = QStringLiteral("SP");
    digitado.SaiaUF();
    EXPECT_EQ(digitado.CFOP, QStringLiteral("5102"));
    digitado.CFOP = QStringLiteral("1102");
    digitado.Destinatario.UF = QStringLiteral("RJ");
    digitado.SaiaUF();
    EXPECT_EQ(digitado.CFOP, QStringLiteral("1102"));
}

TEST_F(EmissaoNFeTest, TheNatureComesFromTheCFOPFileUnlessTypedOrDeleted) {
    const auto grave = [](int32_t codigo, bool apagado, const char* descricao) {
        QByteArray r(108, '\0');
        memcpy(r.data(), &codigo, 4);
        r[4] = apagado ? 1 : 0;
        const QByteArray d = QByteArray(descricao);
        r[5] = char(d.size());
        memcpy(r.data() + 6, d.constData(), size_t(d.size()));
        return r;
    };
    estacao.escreva(QStringLiteral("DATA/CFOP.DAT"), grave(5102, false, "VENDA DE MERCADORIA ADQUIRIDA") +
                                                         grave(5405, true, "VENDA COM ST") +
                                                         grave(5656, false, "VENDA DE COMBUSTIVEL"));
    EmissaoNFe e(58, 2, documento, nullptr);
    e.NaturezaOperacao.clear();
    e.SaiaCFOP();
    EXPECT_EQ(e.NaturezaOperacao, QStringLiteral("VENDA DE MERCADORIA ADQUIRIDA"));
    e.CFOP = QStringLiteral("5656");
    e.SaiaCFOP();  // a nature already there stays
    EXPECT_EQ(e.NaturezaOperacao, QStringLiteral("VENDA DE MERCADORIA ADQUIRIDA"));
    e.NaturezaOperacao.clear();
    e.CFOP = QStringLiteral("5405");
    e.SaiaCFOP();
    EXPECT_TRUE(e.NaturezaOperacao.isEmpty());
    e.CFOP = QStringLiteral("5933");
    e.SaiaCFOP();
    EXPECT_TRUE(e.NaturezaOperacao.isEmpty());
}

TEST_F(EmissaoNFeTest, WithoutAnOpenDocumentTheFormIsNotShown) {
    DocumentoEmMemoria vazio;
    ResultadoEmissaoNFe r;
    operador.responda(mrOk);
    EXPECT_EQ(TfrmVendas_EmissaoNFe::ExibaEmissao(58, 2, vazio, nullptr, r), 0);
    EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("O Buffer não está ativo"));
    EXPECT_TRUE(operador.formas().isEmpty());
}

TEST_F(EmissaoNFeTest, TheFormTakesTheKeyboardTheClosingHeldAndEscLeavesTheSaleOpen) {
    // The closing holds the keyboard and the mouse before it asks for the document.
    BloqueieTecladoMouse();
    operador.conduza(QString::fromLatin1(TfrmVendas_EmissaoNFe::NomeForma), [](QDialog& d) {
        auto& forma = static_cast<TfrmVendas_EmissaoNFe&>(d);
        QLineEdit* nome = forma.campo(CampoEmissaoNFe::NomeCliente);
        // Keys as the keyboard gives them, which the closing's hold would swallow.
        QTest::keyClicks(nome, QStringLiteral("ana"));
        EXPECT_EQ(nome->text(), QStringLiteral("ANA"));
        // Every control in the layout and no caption cut, on the smallest screen the stations have.
        DimensioneJanela(&forma, QSize(800, 600));
        EXPECT_TRUE(ControlesForaDeLayout(&forma).isEmpty()) << ControlesForaDeLayout(&forma).join(u',').toStdString();
        EXPECT_TRUE(RotulosCortados(&forma).isEmpty()) << RotulosCortados(&forma).join(u',').toStdString();
        QTest::keyClick(&forma, Qt::Key_Escape);
        return forma.result();
    });
    int chamadas = 0;
    ResultadoEmissaoNFe r;
    EXPECT_EQ(TfrmVendas_EmissaoNFe::ExibaEmissao(58, 2, documento, emissorQueEmite(&chamadas), r), -1);
    EXPECT_EQ(r.destinatario.Nome, QStringLiteral("ANA"));
    EXPECT_TRUE(r.chave.isEmpty());
    EXPECT_EQ(chamadas, 0);
    DesbloqueieTecladoMouse();
}

// The access key of the NF-e issued for a stored coupon, from the key file named by the
// coupon's key and number: its digits when more than ten, else nothing.
TEST(ChaveAcessoNFe, TheKeyFileOfTheCouponGivesItsDigits) {
    EstacaoTemporaria estacao;
    QDir().mkpath(NFe_PastaNFe());
    RegCupom cupom;
    cupom.grave<"INDEXFIELD">(1234);
    cupom.grave<"NUMERO_COO">(56);
    const QString arquivo = NFe_PastaNFe() + "00001234_00000056.CHA";
    const struct { const char* caso; QByteArray conteudo; QString chave; } casos[] = {
        {"a whole key", "35240312345678000199550010000000561000000561\r\nOUTRA\r\n",
         "35240312345678000199550010000000561000000561"},
        {"spaces and dots dropped", "NFe 3524.0312.3456\r\n", "352403123456"},
        {"eleven digits", "12345678901", "12345678901"},
        {"ten digits only", "1234567890\r\n", ""},
        {"the key on the second line", "\r\n35240312345678000199550010000000561000000561\r\n", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.conteudo);
        f.close();
        EXPECT_EQ(ReturnChaveAcessoNFe(cupom), c.chave);
    }
    // The file of another number, or none.
    cupom.grave<"NUMERO_COO">(57);
    EXPECT_TRUE(ReturnChaveAcessoNFe(cupom).isEmpty());
    QFile::remove(arquivo);
    cupom.grave<"NUMERO_COO">(56);
    EXPECT_TRUE(ReturnChaveAcessoNFe(cupom).isEmpty());
}
