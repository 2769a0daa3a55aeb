// The split of a pending fueling: its two parts add up to its amount and its volume to the last
// unit, the new part is a fueling of origin 5, a fueling another till holds is never split, and
// the panel's refusals and messages.
#include "abastecimentos_teste.h"

#include "common/arquivo_texto.h"
#include "data/bdaut.h"
#include "pumps/divisao_abastecimento.h"
#include "printers/impfiscal.h"
#include "pumps/area_abastecimentos.h"
#include "pumps/forms/frmvendas_listavisualabastecimentos.h"
#include "registry/employees/funcionarios.h"
#include "sales/servicos_vendas.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

Valor v3(const char* t) { return TextoToValor3Dec(QString::fromLatin1(t)); }

// Stands for the sales screen around the list: it sees every key the list lets through.
class TelaAoRedor : public QWidget {
public:
    QList<int> teclas;

protected:
    void keyPressEvent(QKeyEvent* e) override { teclas << e->key(); }
};

// Each part sells as itself (the sale keeps its litres and its litres times the price are its
// amount, truncated or rounded) and the parts give back the fueling; an amount with no such
// split gives the nearest one that has it, or none. Prices of four decimals are sold at three.
TEST(CalculeDivisao, EachPartSellsAsItselfOrTheNearestAmountThatDoesIsProposed) {
    struct Caso {
        const char *valor, *volume, *ppl, *v;
        const char* q1;        // the first part's litres; empty: refused
        const char* proximo;   // refused: the nearest amount that divides ("0,00": none)
    } casos[] = {
        {"141,96", "35,500", "3,999", "50,00", "12,504", ""},
        {"61,56", "12,345", "4,987", "20,00", "4,011", ""},
        {"220,06", "35,500", "6,199", "1,00", "0,162", ""},
        {"10,00", "2,000", "5,0001", "2,50", "0,5", ""},
        {"100,00", "17,245", "5,799", "30,00", "", "29,99"},
        {"231,96", "40,000", "5,799", "1,01", "", "57,99"},
        {"94,83", "17,245", "5,499", "50,00", "", "49,48"},
        {"17,40", "3,000", "5,799", "1,00", "", "0,00"},
        {"117,99", "20,000", "5,8994", "40,00", "", "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " " + c.volume + " x " + c.ppl + " at " + c.v);
        const Valor valor = TextoToValor(c.valor), volume = v3(c.volume), ppl = TextoToValor4Dec(c.ppl), v = TextoToValor(c.v);
        PartesDivisao p;
        const ResultadoDivisao r = CalculeDivisao(valor, volume, ppl, v3("1000,0"), v, p);
        if (!*c.q1) {
            EXPECT_EQ(r, ResultadoDivisao::SemDivisaoExata);
            const Valor proximo = ValorDivisaoMaisProximo(valor, volume, ppl, v);
            EXPECT_EQ(proximo, TextoToValor(c.proximo));
            if (proximo.zero()) continue;
            ASSERT_EQ(CalculeDivisao(valor, volume, ppl, v3("1000,0"), proximo, p), ResultadoDivisao::Ok);
        } else {
            ASSERT_EQ(r, ResultadoDivisao::Ok);
            EXPECT_EQ(p.q1, v3(c.q1));
            EXPECT_EQ(ValorDivisaoMaisProximo(valor, volume, ppl, v), v) << "an amount that divides is its own nearest";
        }
        const Valor preco = PrecoVendaAbastecimento(ppl);
        EXPECT_EQ(p.q1 + p.q2, volume);
        EXPECT_EQ(p.v + p.w, valor);
        EXPECT_EQ(p.encerrante1, v3("1000,0") - p.q2);
        for (const auto& [q, parte] : {std::pair{p.q1, p.v}, std::pair{p.q2, p.w}}) {
            EXPECT_EQ(preco.vezes(q).corte(2), parte) << "a truncating printer";
            EXPECT_EQ(ArredondeValor(2, preco.vezes(q)), parte) << "a rounding printer";
            Valor vendida = q;
            CalculeQuantidadePeloTotal(vendida, parte, preco);
            EXPECT_EQ(vendida, q) << "the sale keeps the litres";
        }
    }
    PartesDivisao p;
    EXPECT_EQ(CalculeDivisao(v3("100,00"), v3("17,245"), v3("5,799"), {}, v3("100,00"), p), ResultadoDivisao::ValorExcedido);
    EXPECT_EQ(CalculeDivisao(v3("100,00"), v3("17,245"), v3("5,799"), {}, v3("0,01"), p), ResultadoDivisao::VolumeMinimo);
    EXPECT_EQ(CalculeDivisao(v3("100,00"), v3("17,245"), v3("5,799"), {}, v3("99,99"), p), ResultadoDivisao::VolumeMinimo);
}

TEST(NovaChaveAbastecimento, EndsInTheFiveLastDigitsOfTheId) {
    EXPECT_TRUE(QString::number(NovaChaveAbastecimento(123)).endsWith("00123"));
    EXPECT_TRUE(QString::number(NovaChaveAbastecimento(9876543)).endsWith("76543"));
}

class DivisaoTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
        RegFuncionario f;
        f.grave<"INDEXFIELD">(4);
        f.grave<"CODIGO">(12);
        f.grave<"CODIGOPEMU">(1012);
        f.grave<"NOME">(QStringLiteral("JOSE FRENTISTA"));
        ASSERT_EQ(GraveFuncionario(f), 0);
        servicosVendas().PecaLogin = [this](const QString& titulo) {
            titulos << titulo;
            return login;
        };
    }
    void TearDown() override {
        servicosVendas().PecaLogin = nullptr;
        AbastecimentosTeste::TearDown();
    }
    QString soma(const char* coluna) {
        return valor(QStringLiteral("select cast(sum(%1) as varchar(30)) from ABASTECIMENTOS").arg(QLatin1String(coluna)));
    }
    int32_t login = 4;
    QStringList titulos;
};

TEST_F(DivisaoTest, TheFuelingKeepsTheRestAndANewFuelingOfOrigin5HoldsThePart) {
    const int32_t id = abasteca("01", "17,245", "5,799");
    ASSERT_GT(id, 0);
    const QString valorAntes = coluna("VALOR", id), encerrante = coluna("ENCERRANTE", id);
    ASSERT_TRUE(DividaAbastecimento(id, v3("29,99")));
    EXPECT_EQ(coluna("VALOR", id), "70.01");
    EXPECT_EQ(coluna("VOLUME", id), "12.073");
    EXPECT_EQ(coluna("ENCERRANTE", id), encerrante) << "the fueling's totalizer stays";
    const QString novo = valor("select cast(max(INDEXFIELD) as varchar(10)) from ABASTECIMENTOS");
    ASSERT_NE(novo.toInt(), id);
    const int n = novo.toInt();
    EXPECT_EQ(coluna("ORIGEM", n), "5");
    EXPECT_EQ(coluna("VALOR", n), "29.99");
    EXPECT_EQ(coluna("VOLUME", n), "5.172");
    EXPECT_EQ(coluna("PPL", n), "5.799");
    EXPECT_EQ(coluna("BICO", n), "01");
    EXPECT_EQ(coluna("PDV_SELECAO", n), "0");
    EXPECT_EQ(coluna("SYNC_INTEGRACAO", n), "1");
    EXPECT_EQ(TextoToValor3Dec(coluna("ENCERRANTE", n).replace('.', ',')),
              TextoToValor3Dec(QString(encerrante).replace('.', ',')) - v3("12,073"));
    EXPECT_TRUE(coluna("ENCERRANTE_INICIAL", n).endsWith("0")) << "two decimals";
    EXPECT_TRUE(coluna("CHAVE_ABASTECIMENTO", n).endsWith(QString("%1").arg(n, 5, 10, QChar('0'))));
    EXPECT_EQ(soma("VALOR"), valorAntes);
    EXPECT_EQ(soma("VOLUME"), "17.245");
}

// Fuelings of prices of three and four decimals split at the amounts typed, or at the nearest
// amount that divides when the typed one does not; both parts sold: the printer charges each its
// own litres times its price, and the parts give back the pump's litres and amount.
class DivisaoNaImpressoraTest : public DivisaoTest {
protected:
    void confira(bool truncando) {
        struct Caso {
            const char *litros, *ppl, *v;
            const char* proximo;  // the amount proposed; empty: the typed one divides
        } casos[] = {
            {"35,500", "3,999", "50,00", ""},    {"12,345", "4,987", "20,00", ""},
            {"35,500", "6,199", "1,00", ""},     {"2,000", "5,0001", "2,50", ""},
            {"17,245", "5,799", "30,00", "29,99"}, {"40,000", "5,799", "1,01", "57,99"},
            {"17,245", "5,499", "50,00", "49,48"},
        };
        configVendas().NumeroMaximoAbastecimentos = 99;
        QString r;
        ASSERT_EQ(ImpFiscal_ProgramaArredondamento(uint16_t(frmMain().PortaECF), truncando, r), 0);
        struct Partes {
            int32_t resto, parte;
            Valor volume, valor;
        };
        QList<Partes> divididos;
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.litros) + " x " + c.ppl + " at " + c.v);
            const int32_t id = simulador.abasteca({"01", v3(c.litros), TextoToValor4Dec(QString::fromLatin1(c.ppl)), 0});
            ASSERT_GT(id, 0);
            const Valor litrosBomba = v3(c.litros), valorBomba = TextoToValor(coluna("VALOR", id).replace('.', ','));
            Valor v = TextoToValor(c.v);
            if (*c.proximo) {
                espereMensagem(QStringLiteral("ATENÇÃO\r\rO abastecimento não pode ser dividido em R$ %1: os litros de cada "
                                              "parte vezes o preço não dariam exatamente o valor da parte.\r\rValor mais "
                                              "próximo que divide o abastecimento: R$ %2.")
                                   .arg(c.v, c.proximo));
                ASSERT_FALSE(DividaAbastecimento(id, v));
                EXPECT_EQ(valor("select count(*) from ABASTECIMENTOS where ORIGEM = 5"), QString::number(divididos.size()))
                    << "nothing split";
                v = TextoToValor(c.proximo);
            }
            ASSERT_TRUE(DividaAbastecimento(id, v));
            divididos << Partes{id, valor("select cast(max(INDEXFIELD) as varchar(10)) from ABASTECIMENTOS").toInt(), litrosBomba, valorBomba};
        }
        abraTela();
        abraPainel();
        for (const Partes& d : divididos)
            for (const int32_t id : {d.parte, d.resto}) {
                lista->linhaAtual = linhaDe(id);
                ASSERT_GE(lista->linhaAtual, 0);
                lista->pressione(Qt::Key_Return);
            }
        const QVector<RegCupomProduto> itens = tela().documento().itens();
        const QList<ItemECFSimulado> impressos = estadoECF().Itens;
        EXPECT_EQ(estadoECF().Truncamento, truncando);
        ASSERT_EQ(itens.size(), 2 * divididos.size());
        ASSERT_EQ(impressos.size(), itens.size());
        for (int i = 0; i < divididos.size(); ++i) {
            const Partes& d = divididos[i];
            SCOPED_TRACE(i);
            Valor litros, soma;
            for (const int k : {2 * i, 2 * i + 1}) {
                const ItemECFSimulado& impresso = impressos[k];
                EXPECT_EQ(impresso.quantidade, itens[k].leia<"QUANTIDADE">()) << "the part's own litres";
                EXPECT_EQ(impresso.preco, itens[k].leia<"PRECO_VENDA">());
                EXPECT_EQ(impresso.total, itens[k].leia<"TOTAL">()) << "litres x price is the part's amount";
                EXPECT_EQ(itens[k].leia<"QUANTIDADE">(), TextoToValor3Dec(coluna("VOLUME", itens[k].leia<"INDEXFIELD_PEMUAUT">()).replace('.', ',')));
                EXPECT_EQ(itens[k].leia<"TOTAL">(), TextoToValor(coluna("VALOR", itens[k].leia<"INDEXFIELD_PEMUAUT">()).replace('.', ',')));
                litros += impresso.quantidade;
                soma += impresso.total;
            }
            EXPECT_EQ(litros, d.volume) << "the pump's litres";
            EXPECT_EQ(soma, d.valor) << "the pump's amount";
        }
    }
};

TEST_F(DivisaoNaImpressoraTest, OnARoundingPrinterEachPartIsChargedItsOwnAmount) { confira(false); }
TEST_F(DivisaoNaImpressoraTest, OnATruncatingPrinterEachPartIsChargedItsOwnAmount) { confira(true); }

// The panel by keys on the list's window: "/" on the row opens it, the value typed, Enter formats
// it and keeps the panel (the screen around never sees the key), an amount that does not divide
// is replaced by the nearest that does, F4 splits.
TEST_F(DivisaoTest, ThePanelByKeysEnterFormatsAndStaysF4Splits) {
    const int32_t id = abasteca("01", "17,245", "5,799");
    abraTela();
    TelaAoRedor tela;
    auto* area = new AreaAbastecimentos(&tela);
    tela.resize(400, 700);
    tela.show();
    TfrmVendas_ListaVisualAbastecimentos& lista = *area->lista();
    QTableWidget* grade = lista.grade();
    ASSERT_EQ(grade->rowCount(), 1);
    grade->setFocus();
    lista.logica().linhaAtual = 0;
    QTest::keyClick(grade, Qt::Key_Slash, Qt::NoModifier);
    ASSERT_TRUE(lista.painelDivisao()->isVisible());
    QLineEdit* campo = lista.valorDivisao();
    QTest::keyClicks(campo, "30");
    EXPECT_EQ(lista.saldoDivisao()->text(), "70,00");
    QTest::keyClick(campo, Qt::Key_Return);
    EXPECT_TRUE(lista.painelDivisao()->isVisible()) << "Enter keeps the panel";
    EXPECT_EQ(campo->text(), "30,00");
    EXPECT_EQ(campo->selectedText(), "30,00");
    EXPECT_TRUE(tela.teclas.isEmpty()) << "Enter never reaches the screen";
    espereMensagem("ATENÇÃO\r\rO abastecimento não pode ser dividido em R$ 30,00: os litros de cada parte vezes o preço "
                   "não dariam exatamente o valor da parte.\r\rValor mais próximo que divide o abastecimento: R$ 29,99.");
    QTest::keyClick(campo, Qt::Key_F4);
    // The message's window took the focus from the panel while it showed.
    QFocusEvent saiu(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(campo, &saiu);
    ASSERT_TRUE(lista.painelDivisao()->isVisible());
    EXPECT_EQ(campo->text(), "29,99");
    EXPECT_EQ(lista.saldoDivisao()->text(), "70,01");
    operador_.responda(mrYes);
    esperadas_ << "Confirma divisão do abastecimento?";
    QTest::keyClick(campo, Qt::Key_F4);
    EXPECT_FALSE(lista.painelDivisao()->isVisible());
    EXPECT_EQ(coluna("VALOR", id), "70.01");
    EXPECT_EQ(valor("select count(*) from ABASTECIMENTOS where ORIGEM = 5 and VALOR = 29.99"), "1");
}

TEST_F(DivisaoTest, AFuelingHeldOrChangedIsNeverSplit) {
    const int32_t id = abasteca("01", "10,000", "5,000");
    execute({QString("update ABASTECIMENTOS set PDV_SELECAO = 7 where INDEXFIELD = %1").arg(id)});
    EXPECT_FALSE(DividaAbastecimento(id, v3("20,00"))) << "another till holds it";
    execute({QString("update ABASTECIMENTOS set PDV_SELECAO = 0, DELETED = 'T' where INDEXFIELD = %1").arg(id)});
    EXPECT_FALSE(DividaAbastecimento(id, v3("20,00"))) << "deleted";
    EXPECT_FALSE(DividaAbastecimento(id + 100, v3("20,00"))) << "missing";
    execute({QString("update ABASTECIMENTOS set DELETED = 'F' where INDEXFIELD = %1").arg(id)});
    EXPECT_FALSE(DividaAbastecimento(id, v3("50,00"))) << "the whole value";
    espereMensagem("Volume dos abastecimentos devem ser superiores a 0,01L.");
    EXPECT_FALSE(DividaAbastecimento(id, v3("0,01")));
    EXPECT_EQ(valor("select count(*) from ABASTECIMENTOS"), "1");
    EXPECT_EQ(coluna("VALOR", id), "50.00");
    EXPECT_EQ(coluna("VOLUME", id), "10.000");
}

TEST_F(DivisaoTest, ThePanelChecksTheValueAndTheOperator) {
    const int32_t id = abasteca("01", "17,245", "5,799");
    PainelDivisao p;
    ASSERT_TRUE(p.Abra(id, "01", "100,00", [] { return true; }));
    EXPECT_EQ(p.Saldo, "100,00");
    p.ValorChange("30");
    EXPECT_EQ(p.Saldo, "70,00");
    p.ValorEnter();
    EXPECT_EQ(p.Valor_, "30,00");
    p.ValorChange("100,00");
    espereMensagem("O valor não pode ser igual ou superior a R$ 100,00!");
    EXPECT_FALSE(p.ConfirmeDivisao());
    p.ValorChange("0");
    espereMensagem("Valor inválido!");
    EXPECT_FALSE(p.ConfirmeDivisao());
    // An amount that would not sell as itself: refused before anyone is asked, the nearest one
    // that does in its place, the panel open.
    p.ValorChange("30,00");
    espereMensagem("ATENÇÃO\r\rO abastecimento não pode ser dividido em R$ 30,00: os litros de cada parte vezes o preço "
                   "não dariam exatamente o valor da parte.\r\rValor mais próximo que divide o abastecimento: R$ 29,99.");
    EXPECT_FALSE(p.ConfirmeDivisao());
    EXPECT_TRUE(p.visivel);
    EXPECT_EQ(p.Valor_, "29,99");
    EXPECT_EQ(p.Saldo, "70,01");
    EXPECT_TRUE(titulos.isEmpty());
    // Nobody identified: nothing.
    login = 0;
    EXPECT_FALSE(p.ConfirmeDivisao());
    EXPECT_EQ(titulos, QStringList{"Identifique-se para esta função"});
    // Not confirmed: nothing.
    login = 4;
    operador_.responda(mrNo);
    esperadas_ << "Confirma divisão do abastecimento?";
    EXPECT_FALSE(p.ConfirmeDivisao());
    EXPECT_EQ(operador_.pedidos().back().texto, "Confirma divisão do abastecimento?");
    EXPECT_EQ(operador_.pedidos().back().botoes, (QStringList{"&Sim", "&Não"}));
    EXPECT_EQ(valor("select count(*) from ABASTECIMENTOS"), "1");
    operador_.responda(mrYes);
    esperadas_ << "Confirma divisão do abastecimento?";
    EXPECT_TRUE(p.ConfirmeDivisao());
    EXPECT_FALSE(p.visivel);
    EXPECT_EQ(valor("select count(*) from ABASTECIMENTOS"), "2");
}

TEST_F(DivisaoTest, ThePanelOpensOnlyOnAFreeFuelingOfThePumps) {
    const int32_t id = abasteca("01", "10,000", "5,000");
    PainelDivisao p;
    EXPECT_FALSE(p.Abra(id, "01", "50,00", [] { return false; })) << "the attendant's card is missing";
    execute({QString("update ABASTECIMENTOS set PDV_SELECAO = -1 where INDEXFIELD = %1").arg(id)});
    EXPECT_FALSE(p.Abra(id, "01", "50,00", {})) << "unselected elsewhere";
    execute({QString("update ABASTECIMENTOS set PDV_SELECAO = 0, ORIGEM = 5 where INDEXFIELD = %1").arg(id)});
    EXPECT_FALSE(p.Abra(id, "01", "50,00", {})) << "a part is not split again";
    frmMain().ModoDFeAtivo = true;
    EXPECT_TRUE(p.Abra(id, "01", "50,00", {})) << "with electronic documents it is";
    frmMain().ModoDFeAtivo = false;
    execute({QString("update ABASTECIMENTOS set ORIGEM = 7 where INDEXFIELD = %1").arg(id)});
    EXPECT_TRUE(p.Abra(id, "01", "50,00", {}));
    EXPECT_FALSE(p.Abra(id, "01", "0,00", {}));
    QDir().mkpath(frmMain().PastaDados);
    ASSERT_TRUE(SaveFileFromStringList(frmMain().PastaDados + "WDA030914.DAT", {""}));
    EXPECT_FALSE(p.Abra(id, "01", "50,00", {}));
}

}  // namespace
