// Sales closed in série D mode: the invoice typed in the série D window (number, consumer,
// payment lines, the operator's password) and the sale stored once as that invoice, its total
// the sum of its items and its payment lines less the change, to the cent.
#include "fechamento_teste.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/valores.h"
#include "registry/employees/demo_funcionarios.h"
#include "sales/avisos_paf.h"
#include "sales/seried/frmvendas_pgtoseried.h"
#include "sales/seried/pagamento_serie_d.h"

namespace {

class VendaSerieD : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
        operador_.conduza(TfrmInfo_SistemaEmModoSerieD::NomeForma, [](QDialog&) { return 1; });
        tela().ModoSerieD = true;
        tela().AtiveModoSerieD();
        ASSERT_EQ(frmMain().PortaECF, 0);
    }
    OperadorDemo demo;
};

struct LinhaSerieD {
    const char* forma;
    const char* valor;
    const char* recusa = nullptr;  // the message that refuses the form
};

struct CasoSerieD {
    const char* numero;
    QList<LinhaSerieD> linhas;  // an empty value: what is left to receive
    const char* consumidor;
    const char* documento;
    bool registrada;
    const char* mensagem;  // shown at the confirmation (nullptr none)
};

TEST_F(VendaSerieD, SalesAreStoredOnceAsTheirInvoicesWithTotalsToTheCent) {
    const char* contingencia = "ATENÇÃO\rA forma de pagamento selecionada NÃO pode ser utilizada em modo de CONTINGÊNCIA!";
    const CasoSerieD casos[] = {
        {"101", {{"1", ""}}, "", "", true, nullptr},
        {"102", {{"1", "100,00"}}, "MARIA D'ARC", "52998224725", true, nullptr},
        {"103", {{"3", "5,00"}, {"4", ""}}, "POSTO CENTRAL", "11222333000181", true, nullptr},
        {"104", {{"5", "", contingencia}, {"1", ""}}, "", "", true, nullptr},
        {"105", {{"1", "5,00"}}, "", "", false,
         "Valores relacionados não atingem o total do cupom fiscal!\rRedigite-os corretamente."},
        {"0", {{"1", ""}}, "", "", false, "Informe o número da Nota Fiscal Série D"},
    };
    int32_t registradas = 0;
    for (const CasoSerieD& caso : casos) {
        SCOPED_TRACE(caso.numero);
        if (tela().documento().itens().isEmpty()) vendaItens();
        const Valor subTotal = tela().SubTotal();
        tela().DefinaCampo(CampoVenda::CodVendedor, QString::number(demo.codigo));
        operador_.conduza(TfrmVendas_PgtoSerieD::Nome, [&, caso](QDialog& d) {
            PagamentoSerieD& p = static_cast<TfrmVendas_PgtoSerieD&>(d).logica();
            EXPECT_EQ(p.Total(), subTotal);
            p.numero = QString::fromLatin1(caso.numero);
            if (*caso.consumidor) {
                p.digiteCliente(QString::fromUtf8(caso.consumidor));
                p.cnpj = QString::fromLatin1(caso.documento);
                p.CNPJExit();
            }
            int n = 0;
            for (const LinhaSerieD& l : caso.linhas) {
                ++n;
                p.FormaEntra(n);
                p.linhas[size_t(n - 1)].forma = QString::fromLatin1(l.forma);
                if (!p.FormaEnter(n)) {
                    --n;
                    continue;
                }
                if (*l.valor) p.linhas[size_t(n - 1)].valor = QString::fromLatin1(l.valor);
                p.ValorExit(n);
            }
            p.senha = demo.senha;
            if (p.btnOkEnter()) p.btnOkClick();
            if (!p.encerrado()) p.Cancele();
            return p.resultado();
        });
        for (const LinhaSerieD& l : caso.linhas)
            if (l.recusa) espereMensagem(QString::fromUtf8(l.recusa));
        if (caso.mensagem) espereMensagem(QString::fromUtf8(caso.mensagem));
        tecla(Qt::Key_F11);

        const RetratoCupons r = retrate(TextoToInteiro(QString::fromLatin1(caso.numero)));
        if (!caso.registrada) {
            EXPECT_EQ(r.gravados, 0);
            EXPECT_FALSE(tela().documento().itens().isEmpty());  // the sale stays open
            continue;
        }
        ++registradas;
        EXPECT_EQ(r.gravados, 1);
        EXPECT_EQ(r.total, subTotal);
        EXPECT_EQ(r.registrosDAT, 1);
        EXPECT_EQ(r.lancamentos, 1);
        EXPECT_EQ(r.valorLancamento, subTotal);
        RegCupom c;
        ASSERT_TRUE(ReturnCupom_ByIndexField(c, r.chave));
        EXPECT_TRUE(Cupom_IsSerieD(c));
        EXPECT_EQ(c.leia<"NUMERO_COO">(), TextoToInteiro(QString::fromLatin1(caso.numero)));
        EXPECT_EQ(c.leia<"NUMERO_SERIED">(), Valor::deInteiro(TextoToInteiro(QString::fromLatin1(caso.numero))));
        EXPECT_EQ(c.leia<"DATA_MOVIMENTO">(), QString::number(ReturnDiaSerialHoje()));
        // What was received, less the change, is the sale's total to the cent; the items too.
        Valor pago, itens;
        for (int k = 0; k < 4; ++k) pago += c.leia<"VALOR">(k);
        const QString troco = QString::fromLatin1(caso.linhas.first().valor);
        EXPECT_EQ(pago - (troco == QLatin1String("100,00") ? Valor::deInteiro(100) - subTotal : Valor()), subTotal);
        for (const RegCupomProduto& i : ReturnItensCupom(r.chave)) itens += i.leia<"TOTAL">();
        EXPECT_EQ(itens, subTotal);
        EXPECT_EQ(c.leia<"CLIENTE_NOME">().trimmed(), QString::fromUtf8(caso.consumidor));
        EXPECT_EQ(LeiaUltimaSerieD(QStringLiteral("NUMERO")), QString::fromLatin1(caso.numero));
        // No printer says it: the screen's message line does.
        EXPECT_EQ(tela().mensagemUsuario(), QStringLiteral("Nota fiscal série D nº %1 REGISTRADA (R$ %2).")
                                                 .arg(QString::fromLatin1(caso.numero), ValorToTextoMilhar(2, subTotal)));
    }
    EXPECT_EQ(registradas, 4);
}

TEST_F(VendaSerieD, TheNumberIsProposedAnOldDateRefusedAndTheSheetKeptLineByLine) {
    vendaItens();
    tela().DefinaCampo(CampoVenda::CodVendedor, QString::number(demo.codigo));
    SaveFileFromStringList(ArquivoPDV(QStringLiteral("W6169D1221.DAT")), {"NUMERO=200", "CFOP=5102"});
    operador_.conduza(TfrmVendas_PgtoSerieD::Nome, [&](QDialog& d) {
        PagamentoSerieD& p = static_cast<TfrmVendas_PgtoSerieD&>(d).logica();
        EXPECT_EQ(p.numero, "201");
        EXPECT_EQ(p.data, "15/03/2024");
        p.numero = QStringLiteral("150");
        EXPECT_FALSE(p.VerifiqueNumeroNota());  // answered No
        p.numero = QStringLiteral("201");
        p.data = QStringLiteral("07/03/2024");
        EXPECT_FALSE(p.VerifiqueRegrasPagamento());
        EXPECT_EQ(p.data, "15/03/2024");
        p.data = QStringLiteral("08/03/2024");
        EXPECT_TRUE(p.VerifiqueRegrasPagamento());
        // The sheet: an amount of 0 on line 2 drops that line alone; line 2 entered while line 1
        // is empty clears the sheet; Esc in the consumer with nothing received cancels.
        p.FormaEntra(1);
        p.linhas[0].forma = QStringLiteral("1");
        EXPECT_TRUE(p.FormaEnter(1));
        p.linhas[0].valor = QStringLiteral("5,00");
        p.ValorExit(1);
        EXPECT_EQ(p.foco(), PagamentoSerieD::forma(2));
        p.FormaEntra(2);
        p.linhas[1].forma = QStringLiteral("3");
        EXPECT_TRUE(p.FormaEnter(2));
        p.linhas[1].valor = QStringLiteral("0");
        p.ValorExit(2);
        EXPECT_EQ(p.linhas[1].indice, -1);
        EXPECT_EQ(p.linhas[0].indice, 1);
        EXPECT_EQ(p.TotalRecebido(), Valor::deInteiro(5));
        p.ReinicieFormasPagamento();
        p.FormaEntra(2);
        EXPECT_EQ(p.foco(), PagamentoSerieD::Campo::Forma1);
        EXPECT_EQ(p.TotalRecebido(), Valor());
        p.focalize(PagamentoSerieD::Campo::Cliente);
        p.Esc();
        EXPECT_EQ(p.resultado(), -1);
        return p.resultado();
    });
    espereMensagem(QStringLiteral("O número informado da nota é inferior ao número da última nota emitida (200)\rDeseja "
                                  "prosseguir com o número informado?"),
                   mrNo);
    espereMensagem(QStringLiteral("Somente notas fiscais emitidas a no máximo 7 dias podem ser registradas no seu caixa!"));
    tecla(Qt::Key_F11);
    EXPECT_FALSE(tela().documento().itens().isEmpty());
}

}  // namespace
