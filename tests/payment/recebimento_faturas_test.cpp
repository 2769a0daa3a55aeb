// Customer invoice receipts: penalty and interest of overdue invoices to the cent, the number's
// form, a receipt recorded whole, and a receipt never settling an invoice twice, whether tried
// again or stopped after any of its steps.
#include "payment/pagamento_teste.h"
#include "support/textos_teste.h"

#include "cash/lancamentos.h"
#include "common/calendario.h"
#include "data/records/layouts_recebimentos.h"
#include "data/records/registros_ordenados.h"
#include "payment/faturas/recebimento_faturas.h"
#include "registry/arquivos_cadastros.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using teste::v;

QString pararEm;
bool passoFaturaTeste(const char* nome) { return pararEm != QLatin1String(nome); }

class RecebimentoFaturasTeste : public PagamentoTeste {
protected:
    RecebimentoFaturasTeste() {
        hoje_ = ReturnDiaSerialHoje();
        instalePassoRecebimentoFatura(passoFaturaTeste);
        pararEm.clear();
    }
    ~RecebimentoFaturasTeste() override { instalePassoRecebimentoFatura(nullptr); }
    static RegFatura fatura(int32_t chave, int32_t vencimento, const char* valor, const char* taxa, const char* multa) {
        RegFatura f;
        f.grave<"CHAVE">(chave);
        f.grave<"NUMERO">(Valor::deInteiro(400 + chave));
        f.grave<"VENCIMENTO">(vencimento);
        f.grave<"EMISSAO">(vencimento - 30);
        f.grave<"CLIENTE_CODPEMU">(44);
        f.grave<"VALOR">(v(valor));
        f.grave<"TAXA_JUROS">(v(taxa));
        f.grave<"MULTA">(v(multa));
        f.grave<"DOCUMENTO">(chave * 10);
        return f;
    }
    static void grave(const RegFatura& f) {
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoDados("W6169069.DAT"), f, true), 0);
        RegFaturaCliente c;
        c.grave<"CLIENTE_CODPEMU">(f.leia<"CLIENTE_CODPEMU">());
        c.grave<"FATURA">(f.chave());
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoDados("W6169069.CLI"), c, true), 0);
    }
    RecebimentoFatura pedido() const {
        RecebimentoFatura r;
        r.caixa = 7;
        r.funcionario = 2;
        r.funcionarioPemu = 12;
        r.cliente = 3;
        r.clientePemu = 44;
        r.faturas = {1, 2};
        r.linhas = {{1, 1, 1, v("20,00"), DiaSerialToData(hoje_)}, {1, 1, 1, v("33,00"), DiaSerialToData(hoje_)}};
        return r;
    }
    template <class L>
    static int contagem(const char* arquivo, int32_t chave = 0) {
        int n = 0;
        VarraArquivo<L>(ArquivoDados(QString::fromLatin1(arquivo)), [&](const Registro<L>& r, int64_t) {
            n += chave == 0 || r.chave() == chave;
            return false;
        });
        return n;
    }
    static int lancamentos() {
        QList<RegLancamentoCaixa> l;
        LeiaLancamentosTurno(7, l);
        int n = 0;
        for (const RegLancamentoCaixa& e : l) n += e.leia<"TIPO">() == TipoLancamento::PagamentoConta;
        return n;
    }
    // The two invoices of customer 44: 30,00 due yesterday (rate 1, penalty 2,00) and 20,00 due
    // tomorrow; to receive 30,00 + 2,00 + 0,30 + 20,00 = 52,30... paid with 20,00 + 33,00.
    void crieFaturas() {
        grave(fatura(1, hoje_ - 1, "30,00", "1", "2,00"));
        grave(fatura(2, hoje_ + 1, "20,00", "1", "2,00"));
    }
    int32_t hoje_ = 0;
};

TEST_F(RecebimentoFaturasTeste, PenaltyAndInterestOfOverdueInvoicesToTheCent) {
    const struct {
        int dias;  // days overdue; 0 due today, -1 due tomorrow
        const char *valor, *taxa, *multa, *juros, *cobrada;
    } casos[] = {
        {1, "100,00", "1", "2,00", "1,00", "2,00"},   {0, "100,00", "1", "2,00", "0,00", "0,00"},
        {-1, "100,00", "1", "2,00", "0,00", "0,00"},  {5, "100,00", "0", "2,00", "0,00", "2,00"},
        {10, "33,33", "1,5", "0,00", "5,00", "0,00"}, {3, "10,01", "0,1", "0,50", "0,03", "0,50"},
    };
    for (const auto& c : casos) {
        Valor multa, juros;
        CalculeEncargosFatura(fatura(9, hoje_ - c.dias, c.valor, c.taxa, c.multa), hoje_, multa, juros);
        EXPECT_EQ(juros, v(c.juros)) << c.valor << " " << c.dias;
        EXPECT_EQ(multa, v(c.cobrada)) << c.valor << " " << c.dias;
    }
    EXPECT_EQ(FormateNumeroComDV(Valor::deInteiro(403)), "00000000004-03");
}

TEST_F(RecebimentoFaturasTeste, AReceiptIsRecordedWholeAndNeverSettlesAnInvoiceTwice) {
    crieFaturas();
    QList<FaturaListada> lista;
    ASSERT_TRUE(CarregueFaturas(44, lista));
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].total(), v("32,30"));
    EXPECT_EQ(lista[1].total(), v("20,00"));
    ASSERT_EQ(RegistreRecebimentoFatura(pedido()), 1);
    EXPECT_EQ(contagem<LayoutReciboFatura>("W6169069REC.DAT"), 1);
    EXPECT_EQ(contagem<LayoutFaturaRecibo>("W6169069D.DAT", 1), 2);
    EXPECT_EQ(contagem<LayoutPagamentoRecibo>("W6169069P.DAT", 1), 2);
    EXPECT_EQ(contagem<LayoutReciboCaixa>("W6169069REC.CX"), 1);
    EXPECT_EQ(lancamentos(), 1);
    ASSERT_TRUE(CarregueFaturas(44, lista));
    for (const FaturaListada& f : lista) EXPECT_EQ(f.fatura.leia<"PAGAMENTO">(), hoje_);
    VarraArquivo<LayoutReciboFatura>(ArquivoDados("W6169069REC.DAT"), [&](const RegReciboFatura& r, int64_t) {
        EXPECT_EQ(r.leia<"VALOR_DEVIDO">(), v("52,30"));
        EXPECT_EQ(r.leia<"VALOR_RECEBIDO">(), v("53,00"));
        return false;
    });
    // Tried again (a second press, another till): refused, nothing written.
    espereDialogo("Informação", "A fatura 00000000004-01 já foi paga! Recebimento NÃO registrado.");
    EXPECT_EQ(RegistreRecebimentoFatura(pedido()), 0);
    EXPECT_EQ(contagem<LayoutReciboFatura>("W6169069REC.DAT"), 1);
    EXPECT_EQ(lancamentos(), 1);
}

TEST_F(RecebimentoFaturasTeste, AReceiptStoppedAfterAnyStepIsFinishedOnceAndNotRecordedAgain) {
    for (const char* passo : {"recibo", "caixa", "detalhes", "pagamentos", "lancamento"}) {
        SCOPED_TRACE(passo);
        QFile::remove(ArquivoDados("W6169069.DAT"));
        QFile::remove(ArquivoDados("W6169069.CLI"));
        crieFaturas();
        const int recibos = contagem<LayoutReciboFatura>("W6169069REC.DAT");
        const int caixa = lancamentos();
        pararEm = QString::fromLatin1(passo);
        const int32_t numero = RegistreRecebimentoFatura(pedido());
        EXPECT_EQ(numero, 0) << "stopped";
        ASSERT_TRUE(QFile::exists(ArquivoNotaRecebimentoFatura()));
        pararEm.clear();
        // The operator tries again: the noted receipt is finished, the new one refused.
        espereDialogo("Informação", "A fatura 00000000004-01 já foi paga! Recebimento NÃO registrado.");
        EXPECT_EQ(RegistreRecebimentoFatura(pedido()), 0);
        EXPECT_FALSE(QFile::exists(ArquivoNotaRecebimentoFatura()));
        EXPECT_EQ(contagem<LayoutReciboFatura>("W6169069REC.DAT"), recibos + 1);
        const int32_t ultimo = recibos + 1;
        EXPECT_EQ(contagem<LayoutFaturaRecibo>("W6169069D.DAT", ultimo), 2);
        EXPECT_EQ(contagem<LayoutPagamentoRecibo>("W6169069P.DAT", ultimo), 2);
        EXPECT_EQ(lancamentos(), caixa + 1);
        QList<FaturaListada> lista;
        ASSERT_TRUE(CarregueFaturas(44, lista));
        for (const FaturaListada& f : lista) EXPECT_EQ(f.fatura.leia<"PAGAMENTO">(), hoje_);
    }
}

}  // namespace
