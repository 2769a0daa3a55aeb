// The discount or increase on the sale's subtotal before the payment, and the password of a
// special-price table.
#include "common/valores.h"
#include "common/verificacao.h"
#include "payment/desconto_acrescimo.h"
#include "payment/frmdesconto_acrescimo.h"
#include "payment/frmsenha_preco_especial.h"
#include "payment/senha_preco_especial.h"
#include "support/operador_roteirizado.h"
#include "support/textos_teste.h"

#include <gtest/gtest.h>

namespace {

using teste::v;
using TipoDescAcres = DescontoAcrescimoVenda::Tipo;

TEST(DescontoAcrescimo, APercentageBecomesItsAmountAndTheTotalFollows) {
    DescontoAcrescimoVenda d(v("200,00"));
    d.digiteValor("10%");
    EXPECT_EQ(d.Valor_(), "20,00");
    EXPECT_TRUE(d.valorSelecionado());
    EXPECT_EQ(d.Total(), "180,00");
    d.defina(TipoDescAcres::Acrescimo);
    EXPECT_EQ(d.Total(), "220,00");
    d.digiteValor("100%");
    EXPECT_EQ(d.Valor_(), "");
    EXPECT_EQ(d.Total(), "200,00");
}

TEST(DescontoAcrescimo, TheMarginsAndTheSubtotalBoundWhatIsRegistered) {
    struct Caso {
        TipoDescAcres tipo;
        const char* subTotal;
        const char* valor;
        const char* recusa;  // empty: accepted
    } casos[] = {
        {TipoDescAcres::Desconto, "100,00", "10,00", ""},
        {TipoDescAcres::Acrescimo, "100,00", "10,00", ""},
        {TipoDescAcres::Desconto, "100,00", "0,00", ""},
        {TipoDescAcres::Desconto, "100,00", "10,01",
         "ATENÇÃO\rValor do desconto concedido ultrapassa a margem \rmáxima permitida de 10% (R$10,00)."},
        {TipoDescAcres::Acrescimo, "100,00", "10,01",
         "ATENÇÃO\rValor do acréscimo registrado ultrapassa a margem \rmáxima permitida de 10% (R$10,00)."},
        {TipoDescAcres::Desconto, "100,00", "-1,00", "Não é possível dar um desconto com valor negativo!"},
        {TipoDescAcres::Acrescimo, "100,00", "-1,00", "Não é possível dar um acréscimo com valor negativo!"},
        // A sale of one cent cannot lose it: the total never reaches zero.
        {TipoDescAcres::Desconto, "0,01", "0,01", "Não é possível dar um desconto com valor superior ou igual ao total da venda!"},
        {TipoDescAcres::Desconto, "0,05", "0,00", ""},
        {TipoDescAcres::Acrescimo, "0,05", "0,05",
         "Não é possível dar um acréscimo com valor superior ou igual 100% do valor total da venda!"},
    };
    for (const Caso& c : casos) {
        DescontoAcrescimoVenda d(v(c.subTotal));
        d.defina(c.tipo);
        EXPECT_EQ(d.Recusa(TextoToValor(QString::fromLatin1(c.valor))), QString::fromUtf8(c.recusa))
            << c.subTotal << " " << c.valor;
    }
}

TEST(DescontoAcrescimo, RegisteredSignedAndAuthorisedOnlyForAnAmount) {
    OperadorRoteirizado operador;
    int pedidos = 0;
    DescontoAcrescimoVenda zero(v("50,00"));
    zero.autorize = [&pedidos](const QString&) { return ++pedidos > 0; };
    zero.digiteValor("0");
    EXPECT_TRUE(zero.Registre());
    EXPECT_EQ(zero.descontoAcrescimo(), Valor());
    EXPECT_EQ(pedidos, 0) << "a discount of nothing needs no authorisation";

    DescontoAcrescimoVenda d(v("50,00"));
    QString titulo;
    d.autorize = [&titulo](const QString& t) {
        titulo = t;
        return true;
    };
    d.digiteValor("2,50");
    EXPECT_TRUE(d.Registre());
    EXPECT_EQ(titulo, " Senha para desconto");
    EXPECT_EQ(d.descontoAcrescimo(), v("-2,50"));

    DescontoAcrescimoVenda recusado(v("50,00"));
    recusado.defina(TipoDescAcres::Acrescimo);
    recusado.autorize = [](const QString&) { return false; };
    recusado.digiteValor("1");
    EXPECT_FALSE(recusado.Registre());
    EXPECT_TRUE(recusado.fechado());
    EXPECT_FALSE(recusado.confirmado()) << "a refused authorisation closes the dialog as cancelled";

    operador.responda(mrOk);
    DescontoAcrescimoVenda negativo(v("50,00"));
    negativo.digiteValor("60");
    EXPECT_FALSE(negativo.Registre());
    EXPECT_FALSE(negativo.fechado());
    EXPECT_TRUE(negativo.valorSelecionado());
}

TEST(SenhaPrecoEspecial, ThreeWrongTriesGiveUpAndTheRightOneIsTaken) {
    const int32_t codigo = ReturnCodigoSenha("SEGREDO");
    {
        OperadorRoteirizado operador;
        operador.conduza(TfrmAskSenha_PrecoEspecial::Nome, [](QDialog& d) {
            SenhaPrecoEspecial& s = static_cast<TfrmAskSenha_PrecoEspecial&>(d).logica();
            EXPECT_EQ(s.tabela(), "(ATACADO)");
            s.Enter();  // empty counts as a try
            s.digite("errada");
            s.Enter();
            EXPECT_FALSE(s.fechado());
            s.Enter();
            EXPECT_TRUE(s.fechado());
            return 2;
        });
        operador.responda(mrOk).responda(mrOk).responda(mrOk);
        EXPECT_FALSE(PecaSenhaPrecoEspecial(codigo, "(ATACADO)"));
        ASSERT_EQ(operador.pedidos().size(), 3);
        EXPECT_EQ(operador.pedidos()[0].texto, "Senha de autorização inválida!");
        EXPECT_EQ(operador.pedidos()[1].texto, "Senha de autorização incorreta!");
    }
    OperadorRoteirizado operador;
    operador.responda(mrOk).responda(mrOk);
    SenhaPrecoEspecial s(codigo, "(ATACADO)");
    s.digite("x");
    s.Enter();
    s.Enter();
    s.digite("segredo");
    s.Enter();
    EXPECT_TRUE(s.aceita());
}

}  // namespace
