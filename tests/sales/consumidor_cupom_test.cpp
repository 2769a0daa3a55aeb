// The consumer of the fiscal document: the checks of the dialog with their messages, the row of
// CONSUMIDOR_CUPOM stored once per document and found again, and its number reaching the coupon.
#include "data/estacao_bd.h"

#include "common/estado.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"
#include "common/campos.h"
#include "sales/cliente/consulta_cep.h"
#include "sales/cliente/consumidor_cupom.h"
#include "sales/cliente/frmconsumidor_cupom.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QMap>

namespace {

using CC = ConsumidorCupom::Campo;

class ConsumidorCupomTeste : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        frmMain().definaPastas(estacao.pasta());
        ASSERT_TRUE(QFile::copy(QStringLiteral(PDV_PASTA_IBGE "/IBGE.DAT"), estacao.pasta() + "IBGE.DAT"));
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        bool criada = false;
        for (const Passo& p : TBDVersion::Passos())
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def && i.tabela->def->nome == QLatin1String("CONSUMIDOR_CUPOM") &&
                    p.banco == BancoEsquema::Servidor) {
                    ASSERT_TRUE(TBDVersion::RodePasso(p));
                    criada = true;
                }
        ASSERT_TRUE(criada);
    }
    OperadorRoteirizado operadorFixo_;
    void TearDown() override {
        frmMain().BDServerConectado = false;
        EstacaoBD::TearDown();
    }
    static int linhas() {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select count(*) as N from CONSUMIDOR_CUPOM"));
        int n = -1;
        if (BD().FB_OpenQuery(*q) && !q->eof()) n = q->campo(QStringLiteral("N")).inteiro();
        q->feche();
        t->confirme();
        return n;
    }
    // The dialog's fields typed in as the operator types them, the document left as on leaving it.
    static void preencha(ConsumidorCupom& c, const QString& documento, bool endereco) {
        c.focalize(CC::Identificacao);
        c.digite(CC::Identificacao, documento);
        c.IdentificacaoExit();
        c.digite(CC::Cliente, QStringLiteral("maria da silva"));
        if (!endereco) return;
        c.digite(CC::Logradouro, QStringLiteral("Rua das Flores"));
        c.digite(CC::Numero, QStringLiteral("12"));
        c.digite(CC::Bairro, QStringLiteral("Centro"));
        c.digite(CC::Cidade, QStringLiteral("Sao Paulo"));
        c.digite(CC::UF, QStringLiteral("SP"));
    }
};

TEST_F(ConsumidorCupomTeste, CadaDocumentoPassaOuRecebeAMensagemDaSuaRegra) {
    const struct {
        const char* caso;
        const char* documento;
        bool endereco;
        const char* email;
        const char* cidade;  // nullptr: the one typed by preencha
        const char* mensagem;  // nullptr: passes
        CC foco;
        const char* mostrado;  // the document as the field shows it after leaving it
    } casos[] = {
        {"CPF", "52998224725", true, "", nullptr, nullptr, CC::Identificacao, "529.982.247-25"},
        {"CNPJ", "11222333000181", true, "", nullptr, nullptr, CC::Identificacao, "11.222.333/0001-81"},
        {"CPF com máscara", "529.982.247-25", true, "", nullptr, nullptr, CC::Identificacao, "529.982.247-25"},
        {"sem documento e sem endereço", "", false, "", nullptr, nullptr, CC::Identificacao, ""},
        {"CPF com dígito errado", "52998224724", true, "", nullptr, "O CPF/CNPJ informado é inválido.",
         CC::Identificacao, "52998224724"},
        {"CNPJ com dígito errado", "11222333000182", true, "", nullptr, "O CPF/CNPJ informado é inválido.",
         CC::Identificacao, "11222333000182"},
        {"lixo", "12ab#%", true, "", nullptr, "O CPF/CNPJ informado é inválido.", CC::Identificacao, "12"},
        {"CPF sem endereço", "52998224725", false, "", nullptr,
         "O preenchimento do campo \"Logradouro\" é obrigatório.", CC::Logradouro, "529.982.247-25"},
        {"cidade inexistente", "52998224725", true, "", "CIDADE QUE NAO EXISTE",
         "A cidade informada não é uma cidade válida, favor informar corretamente.", CC::Cidade, "529.982.247-25"},
        {"e-mail inválido", "", false, "MARIA@", nullptr, "O email preenchido é inválido.", CC::Email, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ConsumidorCupom logica(true);
        logica.FormShow();
        preencha(logica, QString::fromUtf8(c.documento), c.endereco);
        logica.digite(CC::Email, QString::fromUtf8(c.email));
        if (c.cidade) logica.digite(CC::Cidade, QString::fromUtf8(c.cidade));
        EXPECT_EQ(logica.texto(CC::Identificacao), QString::fromUtf8(c.mostrado));
        OperadorRoteirizado operador;
        if (c.mensagem) operador.responda(mrOk);
        EXPECT_EQ(logica.VerifiqueConsumidor(), c.mensagem == nullptr);
        if (c.mensagem) {
            ASSERT_EQ(operador.pedidos().size(), 1);
            EXPECT_EQ(operador.pedidos().at(0).texto, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(logica.foco(), c.foco);
            EXPECT_TRUE(logica.selecionado());
        }
    }
}

TEST_F(ConsumidorCupomTeste, OMesmoDocumentoGuardaUmaLinhaQueVoltaComOsDados) {
    ConsumidorCupom primeira(true);
    primeira.FormShow();
    EXPECT_EQ(primeira.COD(), QStringLiteral("00000000"));
    preencha(primeira, QStringLiteral("52998224725"), true);
    EXPECT_EQ(primeira.texto(CC::TipoDocumento), QStringLiteral("CPF"));
    EXPECT_EQ(primeira.rotuloIE(), QStringLiteral("Identidade"));
    primeira.Registrar();
    EXPECT_TRUE(primeira.fechado());
    ASSERT_GT(primeira.consumidorID(), 0);
    EXPECT_EQ(primeira.COD(), QString::number(primeira.consumidorID()).rightJustified(8, u'0'));

    // Typed again as digits: leaving the field finds the row, which comes back whole.
    ConsumidorCupom segunda(true);
    segunda.FormShow();
    segunda.focalize(CC::Identificacao);
    segunda.digite(CC::Identificacao, QStringLiteral("52998224725"));
    segunda.IdentificacaoExit();
    EXPECT_EQ(segunda.COD(), primeira.COD());
    EXPECT_EQ(segunda.texto(CC::Cliente), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(segunda.texto(CC::Cidade), QStringLiteral("SAO PAULO"));
    segunda.digite(CC::Cliente, QStringLiteral("MARIA S."));
    segunda.Registrar();
    EXPECT_EQ(segunda.consumidorID(), primeira.consumidorID());
    EXPECT_EQ(linhas(), 1);

    // The operator typed everything again in a new dialog without leaving the field: the stored
    // row keeps its number.
    ConsumidorCupom terceira(true);
    terceira.FormShow();
    terceira.digite(CC::Identificacao, QStringLiteral("529.982.247-25"));
    for (CC c : {CC::Cliente, CC::Logradouro, CC::Numero, CC::Bairro, CC::Cidade, CC::UF})
        terceira.digite(c, c == CC::Cidade ? QStringLiteral("SAO PAULO") : c == CC::UF ? QStringLiteral("SP")
                                                                                       : QStringLiteral("X"));
    terceira.focalize(CC::Cliente);
    terceira.Registrar();
    EXPECT_EQ(terceira.consumidorID(), primeira.consumidorID());
    EXPECT_EQ(linhas(), 1);
}

// One database for the rest: a foreigner, F2, F4 on the form, and the database gone.
TEST_F(ConsumidorCupomTeste, EstrangeiroSemIdentificacaoEFalhaAoGravar) {
    ConsumidorCupom logica(true);
    logica.FormShow();
    logica.digite(CC::Logradouro, QStringLiteral("RUA A"));
    logica.EstrangeiroChange(1);
    EXPECT_EQ(logica.rotuloIdentificacao(), QStringLiteral("Documento:"));
    EXPECT_TRUE(logica.texto(CC::Logradouro).isEmpty());
    EXPECT_TRUE(logica.somenteLeitura(CC::Logradouro));
    logica.digite(CC::Identificacao, QStringLiteral("ab123456"));
    EXPECT_EQ(logica.texto(CC::Identificacao), QStringLiteral("AB123456"));
    {
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        logica.Registrar();
        EXPECT_FALSE(logica.fechado());
        ASSERT_EQ(operador.pedidos().size(), 1);
        EXPECT_EQ(operador.pedidos().at(0).texto,
                  QStringLiteral("O preenchimento do campo \"Tipo de documento\" é obrigatório."));
    }
    logica.digite(CC::TipoDocumento, QStringLiteral("passaporte"));
    logica.Registrar();
    EXPECT_TRUE(logica.fechado());
    EXPECT_GT(logica.consumidorID(), 0);

    // No foreign choice at all in an NFC-e sale.
    {
        ConsumidorCupom semEscolha(true);
        semEscolha.FormShow();
        semEscolha.EstrangeiroChange(-1);
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        EXPECT_FALSE(semEscolha.VerifiqueConsumidor());
        EXPECT_EQ(operador.pedidos().at(0).texto, QStringLiteral("O preenchimento do campo \"Estrangeiro?\" é obrigatório."));
    }

    ConsumidorCupom semIdentificacao(true);
    semIdentificacao.FormShow();
    preencha(semIdentificacao, QStringLiteral("11222333000181"), true);
    semIdentificacao.SemIdentificacao();
    EXPECT_TRUE(semIdentificacao.fechado());
    EXPECT_EQ(semIdentificacao.consumidorID(), 0);
    EXPECT_EQ(linhas(), 1);

    ConsumidorCupom pelaTela(true);
    pelaTela.FormShow();
    pelaTela.digite(CC::Email, QStringLiteral("maria@velho.com"));
    pelaTela.CompleteEmail(ConsumidorCupom::DominiosEmail().at(0));
    EXPECT_EQ(pelaTela.texto(CC::Email), QStringLiteral("MARIA@GMAIL.COM"));
    preencha(pelaTela, QStringLiteral("52998224725"), true);
    {
        TfrmConsumidor_Cupom tela(pelaTela);
        QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QCoreApplication::sendEvent(&tela, &f4);
    }
    EXPECT_TRUE(pelaTela.fechado());
    EXPECT_GT(pelaTela.consumidorID(), 0);

    // The server database gone: the message, and the dialog closes with no consumer.
    frmMain().BDServerConectado = false;
    ConsumidorCupom semBanco(true);
    semBanco.FormShow();
    preencha(semBanco, QStringLiteral("11222333000181"), true);
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    semBanco.Registrar();
    EXPECT_TRUE(semBanco.fechado());
    EXPECT_EQ(semBanco.consumidorID(), 0);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos().at(0).texto, QStringLiteral("Erro SQL na atualização do registro na tabela \"CONSUMIDOR_CUPOM\""));
}

}  // namespace

namespace {

// The postcode library as a table of CEPs; it notes each call and what the dialog showed then.
class BibliotecaCEPTeste final : public BibliotecaCEP {
public:
    bool ConsultaCEP(int64_t cep, QString& endereco, int modo) override {
        ++chamadas;
        ultimoCEP = cep;
        ultimoModo = modo;
        if (dialogo) {
            painelDuranteConsulta = painel;
            dialogo->btnConsultaCNPJClick();  // a second click while the panel is up
        }
        endereco = respostas.value(cep);
        return respostas.contains(cep);
    }
    QMap<int64_t, QString> respostas;
    ConsumidorCupom* dialogo = nullptr;
    bool painel = false, painelDuranteConsulta = false;
    int chamadas = 0, ultimoModo = 0;
    int64_t ultimoCEP = 0;
};

QString enderecoCEP(const char* tipo, const char* rua) {
    QString r;
    for (const QString& c : {QString::fromUtf8(tipo), QString::fromUtf8(rua), QStringLiteral("X"), QStringLiteral("BELA VISTA"),
                             QStringLiteral("SAO PAULO"), QStringLiteral("SP")})
        r += QChar(0xFE) + c + QChar(0xFE);
    return r;
}

}  // namespace

TEST(ConsultaCEPConsumidor, TheAddressOfTheCEPFillsTheFieldsWithItsStreetType) {
    BibliotecaCEPTeste biblioteca;
    instaleBibliotecaCEP(&biblioteca);
    const struct {
        const char* tipo;
        const char* rua;
        const char* sigla;
        const char* logradouro;
    } casos[] = {
        {"RUA", "AUGUSTA", "RUA", "AUGUSTA"},
        {"AVENIDA", "PAULISTA - LADO PAR", "AV.", "PAULISTA"},
        {"PRAÇA", "DA SE / LADO A", "PÇA", "DA SE"},
        {"PRACA", "DA REPUBLICA", "PÇA", "DA REPUBLICA"},
        {"ALAMEDA", "SANTOS", "ALM.", "SANTOS"},
        {"RODOVIA", "ANHANGUERA - KM 20", "ROD.", "ANHANGUERA"},
        {"ROD", "SP 330", "ROD.", "SP 330"},
        {"FAZENDA", "BOA VISTA", "FAZ.", "BOA VISTA"},
        {"SITIO", "DAS PEDRAS", "SIT.", "DAS PEDRAS"},
        {"TRAVESSA", "DO COMERCIO", "RUA", "DO COMERCIO"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        ConsumidorCupom c(true);
        c.FormShow();
        c.digite(CC::CEP, QStringLiteral("01310100"));
        biblioteca.respostas[1310100] = enderecoCEP(caso.tipo, caso.rua);
        c.btnConsultaCNPJClick();
        EXPECT_EQ(biblioteca.ultimoCEP, 1310100);
        EXPECT_EQ(biblioteca.ultimoModo, 3);
        EXPECT_EQ(ConsumidorCupom::TiposEndereco().value(c.tipoEndereco()), QString::fromUtf8(caso.sigla));
        EXPECT_EQ(c.texto(CC::Logradouro), QString::fromUtf8(caso.logradouro));
        EXPECT_EQ(c.texto(CC::Bairro), QStringLiteral("BELA VISTA"));
        EXPECT_EQ(c.texto(CC::Cidade), QStringLiteral("SAO PAULO"));
        EXPECT_EQ(c.texto(CC::UF), QStringLiteral("SP"));
    }
    instaleBibliotecaCEP(nullptr);
}

TEST(ConsultaCEPConsumidor, AFailedLookupLeavesTheAddressAndTheWaitingPanelGoes) {
    BibliotecaCEPTeste biblioteca;
    instaleBibliotecaCEP(&biblioteca);
    ConsumidorCupom c(true);
    c.FormShow();
    c.MostreBuscaCEP = [&](bool mostrar) { biblioteca.painel = mostrar; };
    biblioteca.dialogo = &c;
    c.digite(CC::Logradouro, QStringLiteral("Rua das Flores"));
    c.digite(CC::Cidade, QStringLiteral("Campinas"));
    c.digite(CC::CEP, QStringLiteral("99999999"));
    c.btnConsultaCNPJClick();
    // One call: the click made while the panel was up did nothing.
    EXPECT_EQ(biblioteca.chamadas, 1);
    EXPECT_TRUE(biblioteca.painelDuranteConsulta);
    EXPECT_FALSE(biblioteca.painel);
    EXPECT_FALSE(c.buscandoCEP());
    EXPECT_EQ(c.texto(CC::Logradouro), QStringLiteral("RUA DAS FLORES"));
    EXPECT_EQ(c.texto(CC::Cidade), QStringLiteral("CAMPINAS"));
    // A foreign consumer has no address to look up.
    c.EstrangeiroChange(1);
    c.btnConsultaCNPJClick();
    EXPECT_EQ(biblioteca.chamadas, 1);
    instaleBibliotecaCEP(nullptr);
}

TEST(ConsultaCEPConsumidor, TheCorreiosAnswerBecomesTheLibrarysFields) {
    QString endereco;
    ASSERT_TRUE(EnderecoDeRespostaViaCEP(
        QStringLiteral("{\"cep\": \"01310-100\", \"logradouro\": \"Avenida Paulista\", \"complemento\": \"de 612 a 1510\", "
                       "\"bairro\": \"Bela Vista\", \"localidade\": \"São Paulo\", \"uf\": \"SP\"}")
            .toUtf8(),
        endereco));
    QStringList campos;
    SepareCamposMinimo(QChar(0xFE), endereco, campos, 6);
    EXPECT_EQ(campos.mid(0, 6), (QStringList{QStringLiteral("AVENIDA"), QStringLiteral("PAULISTA"), QString(),
                                             QStringLiteral("BELA VISTA"), QStringLiteral("SÃO PAULO"), QStringLiteral("SP")}));
    EXPECT_FALSE(EnderecoDeRespostaViaCEP("{\"erro\": true}", endereco));
    EXPECT_FALSE(EnderecoDeRespostaViaCEP("<html>", endereco));
}

TEST(ConsultaCEPConsumidor, TheImageBesideTheCEPFillsTheWindowsAddress) {
    BibliotecaCEPTeste biblioteca;
    instaleBibliotecaCEP(&biblioteca);
    biblioteca.respostas[1310100] = enderecoCEP("AVENIDA", "PAULISTA");
    ConsumidorCupom c(true);
    c.FormShow();
    c.digite(CC::CEP, QStringLiteral("01310-100"));
    {
        TfrmConsumidor_Cupom tela(c);
        EXPECT_TRUE(ControlesForaDeLayout(&tela).isEmpty()) << ControlesForaDeLayout(&tela).join(u' ').toStdString();
        auto* imagem = tela.findChild<QToolButton*>(QStringLiteral("btnConsultaCNPJ"));
        ASSERT_NE(imagem, nullptr);
        EXPECT_EQ(imagem->toolTip(), QStringLiteral("Clique aqui para localizar o endereço pelo CEP na base dos Correios"));
        imagem->click();
        QStringList textos;
        for (const QLineEdit* e : tela.findChildren<QLineEdit*>()) textos << e->text();
        EXPECT_TRUE(textos.contains(QStringLiteral("PAULISTA"))) << textos.join(u'|').toStdString();
        EXPECT_TRUE(textos.contains(QStringLiteral("BELA VISTA")));
    }
    EXPECT_EQ(biblioteca.chamadas, 1);
    EXPECT_EQ(ConsumidorCupom::TiposEndereco().value(c.tipoEndereco()), QStringLiteral("AV."));
    instaleBibliotecaCEP(nullptr);
}
