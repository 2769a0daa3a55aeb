// Agreement cards: the member recalled by his card and kept, the dialog's checks, a customer
// voucher sale of a member paid on the simulated printer with the card's transaction stored under
// its coupon, and the debt acknowledgement on both printer widths.
#include "payment/pagamento_teste.h"
#include "support/textos_teste.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/documentos.h"
#include "common/valores.h"
#include "payment/convenio/cartao_convenio.h"
#include "payment/convenio/frmvendas_informacaocartaoconvenio.h"
#include "registry/arquivos_cadastros.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using teste::v;

const QChar SepConv{u'\u00FE'};

class CartaoConvenioTeste : public PagamentoTeste {
protected:
    static QList<RegAssociadoConvenio> associados(int32_t convenio) {
        QList<RegAssociadoConvenio> r;
        VarraArquivo<LayoutAssociadoConvenio>(ArquivoAssociadosConvenio(convenio), [&](const RegAssociadoConvenio& a, int64_t) {
            r << a;
            return false;
        });
        return r;
    }
    static QList<RegTransacaoConvenio> transacoes() {
        QList<RegTransacaoConvenio> r;
        VarraArquivo<LayoutTransacaoConvenio>(ArquivoTransacoesConvenio(), [&](const RegTransacaoConvenio& t, int64_t) {
            r << t;
            return false;
        });
        return r;
    }
    static void preencha(InformacaoCartaoConvenio& d, const char* cartao, const char* nome) {
        d.cartao = QString::fromLatin1(cartao);
        d.autorizacao = QStringLiteral("123456789012");
        d.convenioNome = QStringLiteral("VIDA MAIS");
        d.associado = QString::fromLatin1(nome);
        d.documento = QStringLiteral("111.444.777-35");
        d.identidade = QStringLiteral("12345678");
    }
    static QString texto(const char* cartao, const char* valor, const char* autorizacao = "123456789012") {
        QString t;
        for (const QString& c : {QString::fromLatin1(cartao), QString::fromLatin1(autorizacao), QStringLiteral("VIDA MAIS"),
                                 QStringLiteral("MARIA"), QStringLiteral("11144477735"), QStringLiteral("1234"),
                                 QStringLiteral("753000"), QString::fromLatin1(valor), QStringLiteral("1")})
            t += SepConv + c + SepConv;
        return t;
    }
};

TEST_F(CartaoConvenioTeste, TheChecksOfTheDialogInTheirOrder) {
    const struct {
        const char *cartao, *autorizacao, *nome, *documento, *identidade, *mensagem;
    } casos[] = {
        {"", "1", "MARIA", "11144477735", "1", "Digite o número do cartão!"},
        {"12", "1", "MARIA", "11144477735", "1", "Número do cartão inválido (mínimo 3 dígitos)!"},
        {"123", "", "MARIA", "11144477735", "1", "Digite o código de autorização!"},
        {"123", "1", "MA", "11144477735", "1", "Informe o nome do associado!"},
        {"123", "1", "MARIA", "11144477736", "1", "CPF/CNPJ inválido!"},
        {"123", "1", "MARIA", "11144477735", " ", "Informe o número do documento de identidade do associado!"},
    };
    for (const auto& c : casos) {
        InformacaoCartaoConvenio d(1, 0, v("10,00"));
        preencha(d, c.cartao, c.nome);
        d.autorizacao = QString::fromLatin1(c.autorizacao);
        d.documento = QString::fromLatin1(c.documento);
        d.identidade = QString::fromLatin1(c.identidade);
        espereDialogo("Informação", QString::fromUtf8(c.mensagem));
        d.Registrar();
        EXPECT_FALSE(d.fechada()) << c.mensagem;
    }
    EXPECT_TRUE(associados(1).isEmpty());
}

TEST_F(CartaoConvenioTeste, AMemberIsRecalledByHisCardAndKeptInCardOrder) {
    for (const char* cartao : {"5000", "300"}) {
        InformacaoCartaoConvenio d(1, 0, v("10,00"));
        preencha(d, cartao, "MARIA");
        d.Registrar();
        ASSERT_TRUE(d.confirmada());
    }
    InformacaoCartaoConvenio d(1, 0, v("25,50"));
    d.cartao = QStringLiteral("5000");
    d.CartaoEnter();
    EXPECT_EQ(d.associado, "MARIA");
    EXPECT_EQ(d.convenioNome, "VIDA MAIS");
    EXPECT_EQ(d.documento, "111.444.777-35");
    EXPECT_EQ(d.identidade, "12345678");
    d.autorizacao = QStringLiteral("77");
    d.associado = QStringLiteral("MARIA \"DA\" SILVA");
    d.Registrar();
    ASSERT_TRUE(d.confirmada());
    const QList<RegAssociadoConvenio> a = associados(1);
    ASSERT_EQ(a.size(), 2) << "the member's record rewritten, not added";
    EXPECT_EQ(a[0].leia<"CARTAO">(), Valor::deInteiro(300));
    EXPECT_EQ(a[1].leia<"CARTAO">(), Valor::deInteiro(5000));
    EXPECT_EQ(a[1].leia<"NOME">().trimmed(), "MARIA DA SILVA");
    QStringList f;
    SepareCampos(SepConv, d.texto(), f);
    EXPECT_EQ(f, (QStringList{"5000", "77", "VIDA MAIS", "MARIA \"DA\" SILVA", "11144477735", "12345678",
                              QString::number(ReturnDiaSerialHoje()), "25,50", "1"}));
    EXPECT_TRUE(associados(2).isEmpty()) << "each agreement its own file";
}

TEST_F(CartaoConvenioTeste, AMembersCustomerVoucherSaleStoresItsTransactionUnderTheCoupon) {
    const struct {
        QList<ItemVendaTeste> itens;
        const char* total;
    } casos[] = {
        {{{"OLEO 1L", "2", "7,50"}, {"FILTRO", "1", "15,00"}}, "30,00"},
        {{{"ADITIVO", "3", "0,33"}}, "0,99"},
    };
    int32_t cupom = 900;
    for (const auto& c : casos) {
        abraVenda(c.itens);
        contexto_.cliente.identificado = true;
        contexto_.cliente.codigoPemu = 44;
        contexto_.cliente.tipo = 0;
        contexto_.cliente.limiteCredito = v("1000,00");
        contexto_.cliente.convenio = 1;
        contexto_.servicos.informeConvenio = [](int32_t convenio, Valor valor, QString& t) {
            return ExecuteCartaoConvenio(convenio, 0, valor, t);
        };
        const QString total = QString::fromLatin1(c.total);
        roteiro([total](TelaPagamento& t) {
            linha(t, 1, QString::number(FormaTeste::ValeCliente), total);
            if (!t.fechada()) t.btnOkClick();
            if (!t.fechada()) t.btnCancelClick();
        });
        operador_.conduza(TfrmVendas_InformacaoCartaoConvenio::NomeForma, [](QDialog& d) {
            InformacaoCartaoConvenio& l = static_cast<TfrmVendas_InformacaoCartaoConvenio&>(d).logica();
            preencha(l, "60370000000001", "MARIA");
            l.Registrar();
            return l.confirmada() ? 1 : 2;
        });
        QStringList noRodape;
        contexto_.servicos.rodapeCupom = [&noRodape](bool, Valor, const QStringList& convenios) {
            noRodape = convenios;
            return QString();
        };
        const ResultadoPagamento r = exiba();
        ASSERT_EQ(r.resultado, 1) << c.total;
        ASSERT_EQ(r.convenios.size(), 1);
        EXPECT_EQ(noRodape, r.convenios) << "the coupon's footer prints the member's acknowledgement";
        EXPECT_EQ(r.linhas[0].valor, v(c.total));
        ASSERT_TRUE(GraveConvenioCupom(++cupom, r.convenios));
    }
    const QList<RegTransacaoConvenio> t = transacoes();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].leia<"CUPOM">(), 901);
    EXPECT_EQ(t[0].leia<"VALOR">(), v("30,00"));
    EXPECT_EQ(t[1].leia<"VALOR">(), v("0,99"));
    EXPECT_EQ(t[1].leia<"CARTAO">(), TextoInteiroToValor("60370000000001"));
    EXPECT_EQ(t[1].leia<"AUTORIZACAO">(), "12345678") << "the record keeps the first 8";
    EXPECT_EQ(t[1].leia<"CONVENIO_COD">(), 1);
}

// The back office's agreement table: a customer's number by his back-office code; lines that are
// not two numbers above 0 are skipped; no file, no agreements.
TEST_F(CartaoConvenioTeste, TheAgreementTableGivesTheCustomersNumber) {
    const QString pastaShare = frmMain().PastaShare;
    frmMain().PastaShare = comBarra(caminho(frmMain().PastaTemp, "SHARE_CONVENIOS"));
    QDir().mkpath(frmMain().PastaShare);
    ASSERT_TRUE(GraveArquivoTexto(frmMain().PastaShare + QStringLiteral("CONVENIOS.PEMU"),
                                  QStringLiteral("44\u00FE1\r\n\u00FE45\u00FE\u00FE3\u00FE\r\n46\u00FE0\r\nX\u00FE2\r\n47\r\n")));
    ASSERT_TRUE(ImporteConvenios());
    EXPECT_EQ(ConvenioDoCliente(44), 1);
    EXPECT_EQ(ConvenioDoCliente(45), 3);
    EXPECT_EQ(ConvenioDoCliente(46), 0);
    EXPECT_EQ(ConvenioDoCliente(47), 0);
    EXPECT_EQ(ConvenioDoCliente(0), 0);
    QFile::remove(frmMain().PastaShare + QStringLiteral("CONVENIOS.PEMU"));
    EXPECT_FALSE(ImporteConvenios());
    EXPECT_EQ(ConvenioDoCliente(44), 0);
    frmMain().PastaShare = pastaShare;
}

TEST_F(CartaoConvenioTeste, UnusableTextsAreSkippedAndTheAcknowledgementFitsThePrinter) {
    ASSERT_TRUE(GraveConvenioCupom(5, {texto("777", "0,00"), QStringLiteral("þ1þ"), texto("778", "12,00")}));
    ASSERT_EQ(transacoes().size(), 1) << "a zero amount and a short text write nothing";
    EXPECT_TRUE(GraveConvenioCupom(5, {}));
    QStringList l;
    EXPECT_FALSE(LinhasComprovanteConvenio("  ", l, 40));
    ASSERT_TRUE(LinhasComprovanteConvenio(texto("778", "1.234,50"), l, 40));
    EXPECT_EQ(l[0], "N.CARTAO.: 00000000000778    R$ 1.234,50");
    EXPECT_EQ(l[3], "CPF: 111.444.777-35      RG: 1234       ");
    EXPECT_EQ(l[4].trimmed(), "AUTORIZ..: 123456789012") << "printed whole";
    EXPECT_EQ(l.mid(5), (QStringList{QStringLiteral("RECONHECO E PAGAREI A DIVIDA AQUI").leftJustified(40),
                                     QStringLiteral("REPRESENTADA. ASS.:").leftJustified(40)}));
    ASSERT_TRUE(LinhasComprovanteConvenio(texto("778", "1,00"), l, 48));
    EXPECT_EQ(l[0].size(), 48);
    EXPECT_EQ(l.mid(5), (QStringList{QStringLiteral("RECONHECO E PAGAREI A DIVIDA AQUI REPRESENTADA.").leftJustified(48),
                                     QStringLiteral("ASS.:").leftJustified(48)}));
}

}  // namespace
