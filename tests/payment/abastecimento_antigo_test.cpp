// The restrictions on old fuelings at the closing: the customer-voucher release and the cash-only
// notice, by the fueling's age against the automation server's clock, with their log lines.
#include "payment/pagamento_teste.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "payment/abastecimento_antigo.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <gtest/gtest.h>

namespace {

class AbastecimentoAntigoTeste : public ::testing::Test {
protected:
    AbastecimentoAntigoTeste() : relogio_(QDateTime(QDate(2024, 3, 15), QTime(10, 30))) {
        instaleRelogio(&relogio_);
        EXPECT_TRUE(CrieCadastrosDemo(estacao_.pasta()));
        RegFuncionario f;
        f.grave<"INDEXFIELD">(1);
        f.grave<"CODIGOPEMU">(1001);
        f.grave<"CODIGO">(1);
        f.grave<"NOME">(QStringLiteral("GERENTE DEMO"));
        f.grave<"SENHA">(QString::number(ReturnCodigoSenha(QStringLiteral("1234"))));
        EXPECT_EQ(GraveFuncionario(f), 0);
        configAbastecimentoAntigo() = ConfigAbastecimentoAntigo();
        configAbastecimentoAntigo().SenhaDesbloqueioValeCliente = QStringLiteral("Libera");
        configAbastecimentoAntigo().ObrigarPgtoDinheiro = true;
        configAbastecimentoAntigo().TempoObrigarPgtoDinheiro = 30;
        venda_.agora = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        venda_.caixa = 7;
        venda_.numeroCupom = QStringLiteral("000123");
        venda_.total = TextoToValor("50,00");
        venda_.cliente = QStringLiteral("TRANSPORTES SILVA");
    }
    ~AbastecimentoAntigoTeste() override {
        configAbastecimentoAntigo() = ConfigAbastecimentoAntigo();
        instaleRelogio(nullptr);
    }
    // A fueling that ended minutos before the server's clock (a product when bico is 0).
    void item(int minutos, int bico = 1) {
        RegCupomProduto r;
        r.grave<"NUMERO_ITEM">(uint16_t(venda_.itens.size() + 1));
        r.grave<"BICO_COD">(bico);
        const QDateTime fim = venda_.agora.addSecs(-60 * minutos);
        r.grave<"AUTOMACAO_DATA">(DataToDiaSerial(fim.date().toString("dd/MM/yyyy")));
        r.grave<"AUTOMACAO_HORA">(fim.time().hour() * 60 + fim.time().minute());
        venda_.itens << r;
    }
    // The program's message dialog with this text, answered Ok.
    void espereMensagemTimer(const QString& texto) {
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [this, texto](QDialog& d) {
            mensagens_ << static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            EXPECT_TRUE(mensagens_.last().contains(texto)) << mensagens_.last().toStdString();
            return int(mrOk);
        });
    }
    QStringList log() const {
        QStringList l;
        CarregueArquivoTexto(caminho(frmMain().PastaDados, "DOC/CX/CX7.LOG"), l);
        return l;
    }

    RelogioFixo relogio_;
    EstacaoTemporaria estacao_;
    OperadorRoteirizado operador_;
    VendaAbastecimentoAntigo venda_;
    QStringList mensagens_;
};

TEST_F(AbastecimentoAntigoTeste, AFuelingIsOldPastTheLimitByTheServersClock) {
    struct Caso {
        int minutos, bico, limite;
        bool antigo;
    };
    const Caso casos[] = {{21, 1, 20, true}, {20, 1, 20, false}, {0, 1, 20, false}, {600, 0, 20, false},
                          {24 * 60 + 5, 1, 20, true}, {31, 2, 30, true}};
    for (const Caso& c : casos) {
        venda_.itens.clear();
        item(c.minutos, c.bico);
        EXPECT_EQ(TemAbastecimentoAntigo(venda_.itens, venda_.agora, c.limite), c.antigo) << c.minutos << " " << c.bico;
    }
}

TEST_F(AbastecimentoAntigoTeste, ACustomerVoucherSaleOfRecentFuelingsClosesWithoutNoticeOrLog) {
    item(20);
    item(5);
    EXPECT_TRUE(ValeClienteAbastecimentoAntigo(venda_, [](LiberacaoValeCliente&, const QString&) {
        ADD_FAILURE() << "no dialog for recent fuelings";
        return false;
    }));
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(AbastecimentoAntigoTeste, AnOldFuelingOnCustomerVoucherNeedsTheEmployeeAndTheReleasePassword) {
    item(5);
    item(21);
    int chamadas = 0;
    const bool liberada = ValeClienteAbastecimentoAntigo(venda_, [&](LiberacaoValeCliente& l, const QString& texto) {
        ++chamadas;
        EXPECT_TRUE(texto.startsWith("\rO REGISTRO DO PAGAMENTO ATRAVÉS DA MODALIDADE VALE-CLIENTE")) << texto.toStdString();
        operador_.responda(mrOk);  // "Identifique-se através de seu código!"
        EXPECT_FALSE(l.Avancar("1234", "libera"));
        EXPECT_TRUE(l.CodigoExit("1"));
        EXPECT_EQ(l.nomeOperador(), "GERENTE DEMO");
        espereMensagemTimer("Senha de acesso incorreta!");
        EXPECT_FALSE(l.Avancar("9999", "libera"));
        espereMensagemTimer("Informe a senha de autorização!");
        EXPECT_FALSE(l.Avancar("1234", "  "));
        espereMensagemTimer("Senha de autorização incorreta!");
        EXPECT_FALSE(l.Avancar("1234", "outra"));
        return l.Avancar("1234", " libera ");
    });
    EXPECT_TRUE(liberada);
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(mensagens_.size(), 3);
    const QString l = log().join('\n');
    EXPECT_TRUE(l.contains("*** MENSAGEM APRESENTADA AO OPERADOR - VENDA A PRAZO (VALE-CLIENTE) DE ABASTECIMENTO ANTIGO ***"));
    EXPECT_TRUE(l.contains("*** ACESSO AUTORIZADO - VENDA A PRAZO (VALE-CLIENTE) DE ABASTECIMENTO ANTIGO ***"));
    EXPECT_TRUE(l.contains("Responsável pela liberação: GERENTE DEMO"));
    EXPECT_TRUE(l.contains("Cupom fiscal Nº: 000123"));
    EXPECT_TRUE(l.contains("Cliente: TRANSPORTES SILVA"));
    EXPECT_FALSE(l.contains("Libera")) << "the release password is never logged";
}

TEST_F(AbastecimentoAntigoTeste, TheCashOnlyNoticeRefusesOtherFormsForOldFuelings) {
    struct Caso {
        int minutos, bico;
        std::array<int32_t, 4> formas;
        bool segue;
    };
    const Caso casos[] = {
        {31, 1, {1, -1, -1, -1}, true},   // cash alone
        {31, 1, {1, 3, -1, -1}, false},   // cash and a debit card
        {30, 1, {4, -1, -1, -1}, true},   // not old yet
        {600, 0, {4, -1, -1, -1}, true},  // a product: no fueling
    };
    for (const Caso& c : casos) {
        venda_.itens.clear();
        item(c.minutos, c.bico);
        venda_.formas = c.formas;
        if (!c.segue) espereMensagemTimer("\"DINHEIRO\"");
        EXPECT_EQ(ObrigarPagamentoComDinheiroAbastecimentoAntigo(venda_), c.segue) << c.minutos << " " << c.formas[1];
    }
    ASSERT_EQ(mensagens_.size(), 1);
    EXPECT_TRUE(mensagens_[0].startsWith("\rO RECEBIMENTO DE ABASTECIMENTOS FINALIZADOS A MAIS DE 30 MINUTOS"));
    EXPECT_EQ(log().filter("RESTRITA A PGTO COM DINHEIRO").size(), 1);
}

}  // namespace

namespace {

// The payment screen with the cash-only rule: a sale of an old fueling refuses a card and closes
// in cash.
class AbastecimentoAntigoPagamentoTeste : public PagamentoTeste {
protected:
    void SetUp() override {
        abraVenda({{"GASOLINA", "10", "5,00"}});  // 50,00
        RegCupomProduto item = buffer_.itens()[0];
        ASSERT_TRUE(buffer_.BUFFER_RemovaItem(1));
        item.grave<"BICO_COD">(3);
        item.grave<"AUTOMACAO_DATA">(DataToDiaSerial("15/03/2024"));
        item.grave<"AUTOMACAO_HORA">(9 * 60 + 30);  // an hour before the clock
        buffer_.BUFFER_AddProduto(item);
        configAbastecimentoAntigo().ObrigarPgtoDinheiro = true;
        configAbastecimentoAntigo().TempoObrigarPgtoDinheiro = 30;
    }
    void TearDown() override { configAbastecimentoAntigo() = ConfigAbastecimentoAntigo(); }
};

TEST_F(AbastecimentoAntigoPagamentoTeste, AnOldFuelingIsRefusedByCardAndClosesInCash) {
    roteiro([](TelaPagamento& t) {
        linha(t, 1, "3", "50,00");
        t.btnOkClick();
        EXPECT_FALSE(t.fechada()) << "refused: back to the lines";
        linha(t, 1, "1", "50,00");
        t.Enter();
        t.Enter();
    });
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog& d) {
        EXPECT_TRUE(static_cast<TfrmMyTimerDialog&>(d).logica().mensagem().contains("\"DINHEIRO\""));
        return int(mrOk);
    });
    const ResultadoPagamento r = exiba();
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.linhas[0].formaPg, FormaTeste::Dinheiro);
}

TEST_F(AbastecimentoAntigoPagamentoTeste, AnOldFuelingWhoseConsumerDataComeIntoTheSaleIsPaidAsAnyOther) {
    int chamadas = 0;
    contexto_.servicos.dadosConsumidorAbastecimento = [&chamadas] {
        ++chamadas;
        return true;
    };
    roteiro([](TelaPagamento& t) {
        linha(t, 1, "3", "50,00");
        t.btnOkClick();
    });
    const ResultadoPagamento r = exiba();
    ASSERT_EQ(r.resultado, 1);
    EXPECT_EQ(r.linhas[0].formaPg, FormaTeste::CartaoDebito) << "by card, as any sale";
    EXPECT_EQ(chamadas, 1);
}

}  // namespace
