// The coupon windows' rules without a screen and without a service: what each checks before it
// asks the service, what it shows for each answer, and that the form closes only when the
// coupon's owner was recorded.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "partners/cupons/cupom_desconto.h"
#include "partners/cupons/forms/frmzumpy_selecaoformapg.h"
#include "partners/cupons/forms/frmzumpy_venda.h"
#include "partners/cupons/venda_zumpy.h"
#include "registry/clientes/clientes.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/employees/senhas_funcionarios.h"
#include "data/records/registros_ordenados.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// The service as the test scripts it: the answers in order, each request noted.
struct ServicoRoteirizado {
    QStringList pedidos;
    QList<QByteArray> respostas;
    std::function<RespostaCupom(const QString&, const QString&)> zumpy() {
        return [this](const QString& acao, const QString& p) {
            pedidos << acao + ' ' + p;
            if (respostas.isEmpty()) {
                ADD_FAILURE() << "unexpected request: " << acao.toStdString();
                return RespostaCupom();
            }
            return LeiaRespostaZumpy(QString::fromUtf8(respostas.takeFirst()));
        };
    }
    std::function<RespostaCupom(const QString&, const QString&)> desconto() {
        return [this](const QString& acao, const QString& p) {
            pedidos << acao + ' ' + p;
            if (respostas.isEmpty()) {
                ADD_FAILURE() << "unexpected request: " << acao.toStdString();
                return RespostaCupom();
            }
            return LeiaRespostaCupomDesconto(QString::fromUtf8(respostas.takeFirst()));
        };
    }
};

class TelasCupons : public ::testing::Test {
protected:
    void SetUp() override {
        cnpj_ = frmMain().CNPJ;
        ASSERT_TRUE(CrieCadastrosDemo(estacao_.pasta()));
        RegFuncionario f;
        f.grave<"INDEXFIELD">(7);
        f.grave<"CODIGOPEMU">(1007);
        f.grave<"CODIGO">(7);
        f.grave<"NOME">(QStringLiteral("FRENTISTA CUPOM"));
        ASSERT_EQ(GraveFuncionario(f), 0);
        ASSERT_TRUE(GraveSenhaFuncionario(7, "777"));
        RegCliente z;
        LimpeRegistroCliente(z);
        z.grave<"INDEXFIELD">(1);
        z.grave<"CODIGOPEMU">(9500);
        z.grave<"NOME">(QStringLiteral("ZUMPY"));
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoClientes(), z, true), 0);
    }
    void TearDown() override { frmMain().CNPJ = cnpj_; }
    EstacaoTemporaria estacao_;
    ServicoRoteirizado servico_;
    QString cnpj_;
};

TEST_F(TelasCupons, ZumpyChecksSellerPasswordAndCouponBeforeAnyRequest) {
    OperadorRoteirizado operador;
    VendaZumpy v("1", "20,000", "5,899", "117,98", "55");
    v.requisicao = servico_.zumpy();
    ASSERT_TRUE(v.Inicie());
    EXPECT_EQ(v.lAbastecimento, "20,000L x R$ 5,899 = R$ 117,98");
    operador.responda(mrOk).responda(mrOk).responda(mrOk).responda(mrOk);
    v.Registre();  // no seller
    EXPECT_EQ(v.foco, VendaZumpy::Campo::VendedorCodigo);
    v.VendedorCodigoMudou("7");
    v.VendedorCodigoExit();
    EXPECT_EQ(v.vendedorNome, "FRENTISTA CUPOM");
    v.Registre();  // no password
    EXPECT_EQ(v.foco, VendaZumpy::Campo::Senha);
    v.senha = "111";
    v.Registre();  // wrong password
    v.senha = "777";
    v.cupom = " ZP12 ";
    v.Registre();  // a coupon of four characters
    EXPECT_EQ(v.foco, VendaZumpy::Campo::Cupom);
    EXPECT_TRUE(servico_.pedidos.isEmpty());
    QStringList textos;
    for (const PedidoOperador& p : operador.pedidos()) textos << p.texto;
    EXPECT_EQ(textos, QStringList({"Identifique-se para prosseguir!", "Informe sua senha!", "Senha incorreta!",
                                   "Informe um código de cupom válido!"}));
    // Five characters go to the service.
    operador.responda(mrOk);
    v.cupom = "ZP123";
    servico_.respostas << R"({"CODE":"200","DATA":{}})";
    v.Registre();
    ASSERT_EQ(servico_.pedidos.size(), 1);
    EXPECT_EQ(servico_.pedidos[0], "validate codeSecurity=ZP123&cnpj=");
    EXPECT_TRUE(operador.pedidos().last().texto.contains("formato antigo"));
    EXPECT_FALSE(v.fechado);
}

TEST_F(TelasCupons, ZumpyClosesWithoutConfirmationWhenTheFuelingCannotTakeTheOwner) {
    OperadorRoteirizado operador;
    VendaZumpy v("1", "20,000", "5,899", "117,98", "55");
    v.requisicao = servico_.zumpy();
    ASSERT_TRUE(v.Inicie());
    v.VendedorCodigoMudou("7");
    v.VendedorCodigoExit();
    v.senha = "777";
    v.cupom = "ZP12345";
    servico_.respostas << R"({"CODE":"200","DATA":{"products":[{"name":"GASOLINA - DINHEIRO","price":"5.199"}]}})"
                       << R"({"CODE":"200","DATA":{"cpf":"","email":"","plate":"","name":""}})";
    operador.conduza(TfrmZumpy_SelecaoFormaPG::Nome, [](QDialog& d) {
        static_cast<TfrmZumpy_SelecaoFormaPG&>(d).logica().escolha();
        return 1;
    });
    // No automation database here: the owner cannot be recorded; both messages, then the form closes.
    operador.responda(mrOk).responda(mrOk);
    v.Registre();
    EXPECT_EQ(servico_.pedidos.size(), 2);
    EXPECT_TRUE(servico_.pedidos[1].startsWith("use codeSecurity=ZP12345&cnpj=&description=BICO%2001%20-%20GASOLINA%20"
                                               "COMUM&value=117.98&quantity=20.00&paymentForm=1"))
        << servico_.pedidos[1].toStdString();
    EXPECT_EQ(operador.pedidos().last().texto, "Erro ao associar consumo ao cliente ZUMPY!");
    EXPECT_TRUE(v.fechado);
    EXPECT_FALSE(v.confirmado);
}

// The discount window's warnings are the timed dialog's: the test notes their texts.
void noteAviso(OperadorRoteirizado& operador, QStringList& avisos) {
    operador.conduza("TfrmMyTimerDialog", [&avisos](QDialog& d) {
        avisos << static_cast<TfrmMyTimerDialog&>(d).texto()->toPlainText();
        return int(mrOk);
    });
}

TEST_F(TelasCupons, DiscountCouponRefusesAPriceAboveThePumpsAndABadNumber) {
    OperadorRoteirizado operador;
    QStringList avisos;
    frmMain().CNPJ = QStringLiteral("11222333000181");
    CupomDesconto c("1", "20,000", "5,899", "117,98", "55", Valor::deInteiro(11144477735));
    c.requisicao = servico_.desconto();
    ASSERT_TRUE(c.Inicie());
    noteAviso(operador, avisos);
    c.CupomMudou("123456-1");
    EXPECT_FALSE(c.Consulte());
    EXPECT_TRUE(servico_.pedidos.isEmpty());
    c.CupomMudou("12a3456-0");
    EXPECT_EQ(c.cupom, "123456-0");
    servico_.respostas << R"({"CODE":10,"response":{"ppl":"5.999"}})" << R"({"CODE":10,"response":{"ppl":"5.899"}})";
    noteAviso(operador, avisos);
    EXPECT_FALSE(c.Consulte());
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_TRUE(avisos[0].contains("Informe um cupom de desconto válido!")) << avisos[0].toStdString();
    EXPECT_TRUE(avisos[1].contains("O preço do cumbustível concedido pelo cupom")) << avisos[1].toStdString();
    // The pump's own price passes with no discount.
    EXPECT_TRUE(c.Consulte());
    EXPECT_EQ(c.lDesconto, "0,00");
    EXPECT_EQ(servico_.pedidos[0].toStdString(), "verificacodigo codeSecurity=123456-0&cnpj=11.222.333%2F0001-81&description=GC%20-%20BICO%2001%20"
                                                 "-%20GASOLINA%20COMUM&value=117.98&quantity=20.00&cpfVendedor=111.444.777-35");
    EXPECT_FALSE(c.fechado);
}

// The payment-form picker opens 5 pixels right of and below the sale form's top-left corner, not
// wherever the window system puts a new window.
TEST_F(TelasCupons, ZumpyPickerOpensOverTheSaleForm) {
    OperadorRoteirizado operador;
    VendaZumpy v("1", "20,000", "5,899", "117,98", "55");
    v.requisicao = servico_.zumpy();
    TfrmZumpy_Venda forma(v);
    forma.move(210, 140);
    ASSERT_TRUE(v.Inicie());
    v.VendedorCodigoMudou("7");
    v.VendedorCodigoExit();
    v.senha = "777";
    v.cupom = "ZP12345";
    servico_.respostas << R"({"CODE":"200","DATA":{"products":[{"name":"GASOLINA - DINHEIRO","price":"5.199"}]}})";
    QPoint posicao;
    operador.conduza(TfrmZumpy_SelecaoFormaPG::Nome, [&posicao](QDialog& d) {
        posicao = d.pos();
        return 0;
    });
    v.Registre();
    EXPECT_EQ(posicao, forma.frameGeometry().topLeft() + QPoint(5, 5));
}

}  // namespace
