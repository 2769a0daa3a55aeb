// The coupons a shift closing emits on a fiscal printer: one per totalizer-difference line, split
// into items of at most 9 999 litres, marked as the closing's, each logged as remaining volume;
// the counted-stock shortages in one coupon; the refusals before any coupon.
#include "fechamento_teste.h"

#include "cash/bd_caixa.h"
#include "closing/fechamento_caixa.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/produtos/produtos.h"
#include "sales/config_vendas.h"

#include <QFile>

namespace {

class CuponsFechamento : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        if (HasFatalFailure()) return;
        // The shift's responsible employee.
        RegFuncionario f;
        f.grave<"INDEXFIELD">(1);
        f.grave<"CODIGO">(1);
        f.grave<"CODIGOPEMU">(1001);
        f.grave<"NOME">(QStringLiteral("ANA CAIXA"));
        ASSERT_EQ(GraveFuncionario(f), 0);
        RegBico bico;
        ASSERT_TRUE(ReturnBico_ByCodigoVenda(1, bico));
        bico1_ = bico.chave();
    }
    static QString linhaDiferenca(int32_t bico, const char* litros, const char* encerrante = "0,000") {
        const QChar f = DelimitadorCampos;
        return f + QString::number(bico) + f + f + QString::fromLatin1(litros) + f + f + QString::fromLatin1(encerrante) + f;
    }
    struct Cupom {
        int32_t chave = 0;
        int32_t cliente = 0;
        QList<Valor> litros;
        friend bool operator==(const Cupom&, const Cupom&) = default;
        friend void PrintTo(const Cupom& c, std::ostream* os) {
            *os << "{cliente " << c.cliente << ",";
            for (Valor l : c.litros) *os << ' ' << ValorToTexto3Dec(l).toStdString();
            *os << '}';
        }
    };
    QList<Cupom> cuponsDesde(int32_t desde) {
        QList<Cupom> r;
        ConsultaCaixa q;
        EXPECT_TRUE(q.crie());
        q.prepare(QStringLiteral("SELECT M.INDEXFIELD, M.CLIENTE_COD, I.QUANTIDADE FROM CUPOM_MAIN M JOIN CUPOM_ITENS I "
                                 "ON I.INDEXFIELD_CUPOM_MAIN = M.INDEXFIELD WHERE M.INDEXFIELD > :K "
                                 "AND I.CANCELADO = 'F' ORDER BY M.INDEXFIELD, I.NUMERO_ITEM"),
                  {{"K", desde}});
        if (BD().FB_OpenQuery(*q))
            for (; !q->eof(); q->proximo()) {
                const int32_t chave = q->campo("INDEXFIELD").inteiro();
                if (r.isEmpty() || r.last().chave != chave) r << Cupom{chave, q->campo("CLIENTE_COD").inteiro(), {}};
                r.last().litros << q->campo("QUANTIDADE").valor();
            }
        for (Cupom& c : r) c.chave = 0;
        return r;
    }
    Valor totalDesde(int32_t desde) {
        ConsultaCaixa q;
        EXPECT_TRUE(q.crie());
        q.prepare(QStringLiteral("SELECT SUM(TOTAL) AS T FROM CUPOM_MAIN WHERE INDEXFIELD > :K"), {{"K", desde}});
        return BD().FB_OpenQuery(*q) && !q->eof() ? q->campo("T").valor() : Valor();
    }
    Valor precoBico1() {
        RegBico bico;
        RegProduto produto;
        EXPECT_TRUE(ReturnBico_ByIndex(bico1_, bico));
        EXPECT_TRUE(ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), produto));
        return produto.leia<"VENDAFINAL">();
    }
    static QString arquivoRemanescente() {
        const QString hoje = ReturnDataAtual();
        return frmMain().PastaLog + "REMANESCENTE " + hoje.mid(3, 2) + hoje.mid(6, 4) + ".LOG";
    }
    int32_t bico1_ = 0;
};

Valor L(const char* litros) { return TextoToValor3Dec(QString::fromLatin1(litros)); }

}  // namespace

// Each line is its own coupon, the closing's (customer -1000); a line is split in items of at
// most 9 999 litres, and after a full item a rest of a decilitre or less is not sold. The
// simulated printer rounds: 0,201 l at 5,899 is 1,19 there, taken from its subtotal.
TEST_F(CuponsFechamento, EachDifferenceLineIsOneCouponSplitAtNineThousandLitres) {
    struct Caso {
        const char* litros;
        QList<Valor> itens;
    };
    const Caso casos[] = {
        // The last item takes the litres whose value reaches the rounded total, as the screen does.
        {"25000,500", {L("9999,000"), L("9999,000"), L("5002,501")}},
        {"9999,050", {L("9999,000")}},
        {"9999,200", {L("9999,000"), L("0,201")}},
        {"12,350", {L("12,350")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.litros);
        const int32_t antes = UltimaChaveCupom();
        pagamentosAutomaticos(1);
        ASSERT_EQ(tela().EA_EmitaCuponsDiferencaEncerrantes({linhaDiferenca(bico1_, c.litros, "1234,567")}, true), 0);
        EXPECT_EQ(cuponsDesde(antes), (QList<Cupom>{{0, -1000, c.itens}}));
        // The closing counted in the cash in hand what the printer registered.
        EXPECT_EQ(ValorToTexto(totalDesde(antes)), ValorToTexto(ValorCupomDiferenca(L(c.litros), precoBico1(), false)));
        EXPECT_FALSE(tela().CupomAbertoNaTela());
        EXPECT_FALSE(tela().EmitindoCuponsFechamento);
    }
}

// Several lines are announced, each gives its coupon, and each nozzle's volume is logged in the
// register's log and the month's remaining-volume file.
TEST_F(CuponsFechamento, SeveralLinesAreAnnouncedAndLoggedAsRemainingVolume) {
    // On a station reading its pumps the nozzle's number still sells the litres.
    configVendas().QEVO_Ativa = true;
    QFile::remove(arquivoRemanescente());
    const int32_t antes = UltimaChaveCupom();
    espereMensagem(QString::fromUtf8("ATENÇÃO - INFORMATIVO\r\rSerão emitidos no total 3 cupons fiscais para o "
                                     "registro da venda dos 3 bicos informados."));
    pagamentosAutomaticos(3);
    ASSERT_EQ(tela().EA_EmitaCuponsDiferencaEncerrantes(
                  {linhaDiferenca(bico1_, "1,000"), linhaDiferenca(bico1_, "2,000"), linhaDiferenca(bico1_, "1234,500")},
                  true),
              0);
    EXPECT_EQ(cuponsDesde(antes), (QList<Cupom>{{0, -1000, {L("1,001")}},
                                                {0, -1000, {L("2,001")}},
                                                {0, -1000, {L("1234,501")}}}));
    EXPECT_TRUE(configVendas().QEVO_Ativa);
    configVendas().QEVO_Ativa = false;
    QFile f(arquivoRemanescente());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_TRUE(linhas[2].endsWith("  N/S ECF " + frmMain().NumeroSerieECF +
                                   ") CUPOM FISCAL DE VOLUME REMANESCENTE. BICO:1  VOLUME:1.234,500"))
        << linhas[2].toStdString();
}

// A line whose nozzle is gone is told and left out before any coupon opens; the others are sold.
// Refusals before any coupon: no cash form, a shift that is not open.
TEST_F(CuponsFechamento, MissingNozzleIsSkippedAndRefusalsComeBeforeAnyCoupon) {
    const int32_t antes = UltimaChaveCupom();
    espereMensagem(QString::fromUtf8("ATENÇÃO - INFORMATIVO\r\rSerão emitidos no total 2 cupons fiscais para o "
                                     "registro da venda dos 2 bicos informados."));
    espereMensagem(QString::fromUtf8("Não foi possível registrar a venda do bico ID 987654!"));
    pagamentosAutomaticos(1);
    ASSERT_EQ(tela().EA_EmitaCuponsDiferencaEncerrantes({linhaDiferenca(987654, "5,000"), linhaDiferenca(bico1_, "2,000")},
                                                        true),
              0);
    EXPECT_EQ(cuponsDesde(antes), (QList<Cupom>{{0, -1000, {L("2,001")}}}));

    QString descricao;
    RegFormaPagamento dinheiro;
    ASSERT_TRUE(ReturnFormaPagamento_ByIndex(ReturnFormaDinheiro(descricao), dinheiro));
    dinheiro.grave<"DELETED">(true);
    ASSERT_EQ(GraveRegistroCadastro(ArquivoDados(QStringLiteral("FORMASPG.DAT")), dinheiro), 0);
    ASSERT_LE(ReturnIndexFormaDinheiro(), 0);
    const int32_t depois = UltimaChaveCupom();
    espereMensagem(QString::fromUtf8("Forma de pagamento DINHEIRO não encontrada!"));
    espereMensagem(QString::fromUtf8("Forma de pagamento DINHEIRO não encontrada!"));
    EXPECT_EQ(tela().EA_EmitaCuponsDiferencaEncerrantes({linhaDiferenca(bico1_, "2,000")}, true), 1);
    EXPECT_EQ(tela().EA_EmitaCupomEstoquesDigitados({linhaDiferenca(bico1_, "2,000")}), 1);
    EXPECT_EQ(UltimaChaveCupom(), depois);
    EXPECT_EQ(pagamentosAutomaticos_, 1);
}

// The counted-stock shortages go in one coupon, not the closing's; an unknown product is told and
// left out; nothing to sell is no coupon.
TEST_F(CuponsFechamento, StockShortagesGoInOneCoupon) {
    const int32_t loja = ReturnIndexProduto_ByCodBarra(TextoInteiroToValor(CodigoDemo(0)));
    ASSERT_GT(loja, 0);
    const QChar f = DelimitadorCampos;
    const auto linha = [f](int32_t produto, const char* q) {
        return f + QString::number(produto) + f + f + QString::fromLatin1(q) + f;
    };
    const int32_t antes = UltimaChaveCupom();
    espereMensagem(QString::fromUtf8("Não foi possível registrar a venda do produtos ID 987654!"));
    pagamentosAutomaticos(1);
    ASSERT_EQ(tela().EA_EmitaCupomEstoquesDigitados(
                  {linha(loja, "3,000"), linha(987654, "1,000"), linha(loja, "2,000")}),
              0);
    EXPECT_EQ(cuponsDesde(antes), (QList<Cupom>{{0, -1, {L("3,000"), L("2,000")}}}));

    const int32_t depois = UltimaChaveCupom();
    EXPECT_EQ(tela().EA_EmitaCupomEstoquesDigitados({}), 0);
    espereMensagem(QString::fromUtf8("Não foi possível registrar a venda do produtos ID 987654!"));
    EXPECT_EQ(tela().EA_EmitaCupomEstoquesDigitados({linha(987654, "1,000")}), 0);
    EXPECT_EQ(UltimaChaveCupom(), depois);
}

