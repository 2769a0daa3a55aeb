// The cashback partner's client through the helper program to the simulated partner: a sale opened
// once per document and mirrored in its table, each of the partner's faults ending the call with
// its message (never a hang), and the cancellations the partner answers.
#include "common/erro.h"
#include "partners/cashback/ciclo_beblue.h"
#include "partners/cashback/cliente_beblue.h"
#include "partners/cashback/resgates_beblue.h"
#include "partners/cashback/tabelas_beblue.h"
#include "support/bancos_servidor_teste.h"
#include "support/beblue_teste.h"
#include "support/estacao_temporaria.h"

#include <functional>

namespace {

class ClienteBeBlue : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        estacao_ = new EstacaoTemporaria;
        CrieBancosEstacaoTeste(estacao_->pasta());
    }
    static void TearDownTestSuite() {
        TBD::libere();
        delete estacao_;
        estacao_ = nullptr;
    }
    void SetUp() override {
        RodeNoServidorTeste(QStringLiteral("delete from BEBLUE_TRANSACOES_PGTOS"));
        RodeNoServidorTeste(QStringLiteral("delete from BEBLUE_TRANSACOES_MAIN"));
        frmMain().NumeroPDV = 3;
        parceiro_.inicie(7);
    }
    void TearDown() override { parceiro_.termine(); }
    static TBeBlueSale novaVenda() {
        TBeBlueSale v;
        v.storeKey = QStringLiteral("LOJA-TESTE");
        v.terminalId = v.saleReference = QStringLiteral("3");
        return v;
    }
    static QString falha(const std::function<void()>& f) {
        try {
            f();
        } catch (const ErroSistema& e) {
            return e.mensagem();
        }
        return {};
    }
    static QStringList linhas(const QString& sql) { return LinhasDoServidorTeste(sql); }
    static inline EstacaoTemporaria* estacao_ = nullptr;
    ParceiroBeBlueTeste parceiro_;
};

}  // namespace

// The partner answers "pending" in small letters; a second redemption on the same open document
// takes the sale the first opened instead of opening another.
TEST_F(ClienteBeBlue, TheDocumentsSaleIsOpenedOnceAndMirrored) {
    TBeBlueSale v = novaVenda();
    InicieVendaBeBlue(-3, &v);
    EXPECT_EQ(v.status, "PENDING");
    EXPECT_EQ(v.saleId, "S000001");
    EXPECT_EQ(linhas("select CUPOMMAIN_ID, SALE_ID, STATUS, STATUS_PEMU, TIPO_OPERACAO from BEBLUE_TRANSACOES_MAIN"),
              QStringList{"-3|S000001|PENDING|0|0"});
    TBeBlueSale outra = novaVenda();
    InicieVendaBeBlue(-3, &outra);
    EXPECT_EQ(outra.saleId, "S000001");
    EXPECT_EQ(parceiro_.jornal().filter("POST /sales ").size(), 1) << parceiro_.jornal().join('\n').toStdString();
    EXPECT_TRUE(parceiro_.jornal().first().contains("\"storeKey\":\"LOJA-TESTE\""));
}

TEST_F(ClienteBeBlue, EachFaultOfThePartnerEndsTheCallWithItsMessage) {
    const struct {
        const char* falhas;
        const char* mensagem;  // empty: the call goes through
    } casos[] = {
        {"Recusa=Loja bloqueada pela rede\n", "LOJA BLOQUEADA PELA REDE"},
        {"Recusa=Erro ao inicializar o pagamento. Rede invalida.\n", "Código do estabelecimento (StoreKey) inválido."},
        {"Lixo=S\n", "Impossível converter o retorno do servidor"},
        {"Silencio=S\n", "Falha ao enviar requisição para o servidor BeBlue: Programa PEMUNET.jar sem resposta após 3 segundos."},
        {"AtrasoMs=400\n", ""},
    };
    for (const auto& c : casos) {
        parceiro_.falhas(c.falhas);
        TBeBlueSale v = novaVenda();
        EXPECT_EQ(falha([&] { PosteVendaBeBlue(v); }).toStdString(), std::string(c.mensagem)) << c.falhas;
        EXPECT_EQ(v.saleId.isEmpty(), *c.mensagem != 0) << c.falhas;
    }
}

TEST_F(ClienteBeBlue, AWrongPasswordIsToldWithTheCustomersCPF) {
    TBeBlueSale v = novaVenda();
    PosteVendaBeBlue(v);
    TBeBlueSaleInfoPayment p;
    p.number = 1;
    p.type = "cashback";
    p.brand = "beblue";
    p.amount = Valor::deInteiro(10);
    p.credentials = TBeBlueSaleInfoPaymentCredentials{ParceiroBeBlueTeste::CPF, 4321};
    EXPECT_EQ(falha([&] { PostePagamentoBeBlue(v, p); }), "CPF: 529.982.247-25 motivo: SENHA INVÁLIDA");
    p.credentials->password = 1234;
    EXPECT_TRUE(falha([&] { PostePagamentoBeBlue(v, p); }).isEmpty());
    EXPECT_EQ(p.status, "FINALIZED");
    EXPECT_FALSE(p.paymentId.isEmpty());
    // The password never reaches the partner's journal in clear.
    EXPECT_FALSE(parceiro_.jornal().join('\n').contains("1234"));
}

// A sale the partner already cancelled ends cancelled without an error and its row untouched.
TEST_F(ClienteBeBlue, ACancelledSaleCancelledAgainIsLeftAlone) {
    TBeBlueSale v = novaVenda();
    InicieVendaBeBlue(-3, &v);
    CanceleVendaServidorBeBlue(v, false);
    EXPECT_EQ(v.status, "CANCELLED");
    EXPECT_EQ(linhas("select STATUS, STATUS_PEMU from BEBLUE_TRANSACOES_MAIN"), QStringList{"CANCELLED|901"});
    TBeBlueSale de_novo = novaVenda();
    de_novo.saleId = v.saleId;
    de_novo.status = "PENDING";
    EXPECT_TRUE(falha([&] { CanceleVendaServidorBeBlue(de_novo, true); }).isEmpty());
    EXPECT_EQ(de_novo.status, "CANCELLED");
    EXPECT_EQ(linhas("select STATUS, STATUS_PEMU from BEBLUE_TRANSACOES_MAIN"), QStringList{"CANCELLED|901"});
}

// A body that fails its checks is never sent.
TEST_F(ClienteBeBlue, ASaleThatFailsItsChecksIsNotSent) {
    TBeBlueSale v;
    EXPECT_EQ(falha([&] { PosteVendaBeBlue(v); }),
              "Falha na validação dos dados a serem enviados ao servidor:Valor não informado no campo \"Identificador do "
              "estabelecimento\"");
    EXPECT_TRUE(parceiro_.jornal().isEmpty());
}

// A partner that answers the opening of a new sale with the id it gave an earlier coupon takes
// nothing over: the earlier coupon's row stays where it is, the new document opens no sale, the
// operator is told, and dropping the new document cancels nothing at the partner.
TEST_F(ClienteBeBlue, AnEarlierSalesIdGivenToANewSaleIsRefusedAndTold) {
    TBeBlueSale primeira = novaVenda();
    InicieVendaBeBlue(-3, &primeira);
    ASSERT_EQ(primeira.saleId, "S000001");
    ASSERT_TRUE(TransfiraTransacaoPendenteCupom(41, -3, "S000001"));
    ASSERT_TRUE(AtualizeStatusTransacaoBeBlue("S000001", 1, StatusPemuRegistrada));
    const QStringList antes = linhas("select INDEXFIELD, CUPOMMAIN_ID, SALE_ID, STATUS, STATUS_PEMU from BEBLUE_TRANSACOES_MAIN");
    for (const char* aberto : {"-3", "41"}) {
        parceiro_.falhas("IdVenda=S000001\n");
        TBeBlueSale nova = novaVenda();
        const int32_t chave = QByteArray(aberto).toInt();
        const QString erro = falha([&] { InicieVendaBeBlue(chave == 41 ? 42 : chave, &nova); });
        EXPECT_TRUE(erro.contains("\"S000001\", que já pertence a outra venda (cupom de chave 41)")) << erro.toStdString();
        EXPECT_TRUE(nova.saleId.isEmpty()) << aberto;
        EXPECT_TRUE(nova.status.isEmpty()) << aberto;
        EXPECT_EQ(linhas("select INDEXFIELD, CUPOMMAIN_ID, SALE_ID, STATUS, STATUS_PEMU from BEBLUE_TRANSACOES_MAIN"), antes);
        parceiro_.falhas("");
        CanceleVendaBeBlue(&nova);
    }
    EXPECT_TRUE(parceiro_.jornal().filter("DELETE").isEmpty()) << parceiro_.jornal().join('\n').toStdString();
    EXPECT_EQ(parceiro_.vendas().value(0).section('|', 0, 1), "S000001|PENDING");
}

// Numbers in the partner's replies: a whole number a 64-bit integer holds is its text; a fraction
// or one of 2^63 or more is no value, and the reply is a failed one.
TEST_F(ClienteBeBlue, ANumberThatIsNotAWholeNumberInRangeFailsTheReply) {
    const struct {
        const char* nsu;
        const char* lido;  // nullptr: the reply fails
    } casos[] = {
        {"42", "42"},
        {"9223372036854775807", "9223372036854775807"},
        {"-5", "-5"},
        {"1e3", "1000"},
        {"12.5", nullptr},
        {"9223372036854775808", nullptr},
        {"18446744073709551616", nullptr},
        {"1e30", nullptr},
        {"-9.3e18", nullptr},
    };
    for (const auto& c : casos) {
        parceiro_.falhas(QByteArray("NsuBruto=") + c.nsu + "\n");
        TBeBlueSale v = novaVenda();
        const QString erro = falha([&] { PosteVendaBeBlue(v); });
        if (c.lido) {
            EXPECT_TRUE(erro.isEmpty()) << c.nsu << ": " << erro.toStdString();
            EXPECT_EQ(v.nsu.toStdString(), c.lido);
        } else {
            EXPECT_EQ(erro, "Falha ao ler retorno do servidor: Falha ao iniciar venda de resgate de cashback no servidor BeBlue")
                << c.nsu;
            EXPECT_TRUE(v.saleId.isEmpty()) << c.nsu;
        }
    }
    bool lido = true;
    EXPECT_TRUE(MembroBeBlue(QJsonObject{{"nsu", 0.5}}, "NSU", &lido).isEmpty());
    EXPECT_FALSE(lido);
}

// A sale the partner already cancelled (the first cancellation's answer lost, its row left pending)
// is settled when it is undone again: the partner's "already cancelled" ends the row too, and its
// payments.
TEST_F(ClienteBeBlue, UndoingASaleThePartnerAlreadyCancelledEndsItsRow) {
    TBeBlueSale v = novaVenda();
    InicieVendaBeBlue(-3, &v);
    ASSERT_TRUE(GravePagamentoBeBlue({v.saleId, 7, "PENDING", "", "", "cashback", Valor::deInteiro(5), 1}));
    TBeBlueSale copia = v;
    CanceleVendaServidorBeBlue(copia, false);
    RodeNoServidorTeste(QStringLiteral("update BEBLUE_TRANSACOES_MAIN set STATUS = 'PENDING', STATUS_PEMU = 0"));
    DesfacaVendaBeBlue(v, false);
    EXPECT_EQ(v.status, "CANCELLED");
    EXPECT_EQ(linhas("select STATUS, STATUS_PEMU from BEBLUE_TRANSACOES_MAIN"), QStringList{"CANCELLED|901"});
    EXPECT_EQ(linhas("select SEQ, STATUS from BEBLUE_TRANSACOES_PGTOS"), QStringList{"1|CANCELLED"});
}

// "Already cancelled" about another sale is no answer about this one: this sale stays as it was,
// its row untouched, and the cancellation fails.
TEST_F(ClienteBeBlue, AlreadyCancelledNamingAnotherSaleDoesNotCancelThisOne) {
    TBeBlueSale v = novaVenda();
    InicieVendaBeBlue(-3, &v);
    ASSERT_EQ(v.saleId, "S000001");
    parceiro_.falhas("IdCancelamento=S000099\n");
    EXPECT_FALSE(falha([&] { CanceleVendaServidorBeBlue(v, false); }).isEmpty());
    EXPECT_EQ(v.status, "PENDING");
    EXPECT_EQ(linhas("select STATUS, STATUS_PEMU from BEBLUE_TRANSACOES_MAIN"), QStringList{"PENDING|0"});
    parceiro_.falhas("");
    CanceleVendaServidorBeBlue(v, false);
    EXPECT_EQ(v.status, "CANCELLED");
    EXPECT_EQ(parceiro_.vendas().value(0).section('|', 0, 1), "S000001|CANCELLED");
}
