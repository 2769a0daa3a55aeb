// The item discount dialog: the employee with the right to give it, the final price typed in
// reais or as a percentage, the item's maximum and the listed employees' allowance, the month's
// log, and the item that reaches the printer at exactly the total the screen shows.
#include "common/arquivos_opcoes.h"
#include "common/codec.h"
#include "common/lista_controle.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/demo_funcionarios.h"
#include "registry/nozzles/tanques.h"
#include "sales/balanca_leitura.h"
#include "sales/desconto_item.h"
#include "sales/frmbalanca_leitura.h"
#include "sales/frmvendas_descontoitem.h"
#include "sales/venda_teste.h"
#include "support/sonda_estilos.h"

namespace {

Valor v(const char* t) { return TextoToValor3Dec(QString::fromLatin1(t)); }

class DescontoItemTeste : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        OperadorDemo demo;
        ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    }
    void opcoes(const QStringList& linhas) {
        ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169059.PEMU"), caminho(frmMain().PastaDados, "WC6169059.PEMU"), linhas));
    }
    // A product that takes discounts: from one unit on, at most maximo percent.
    void produtoComDesconto(int32_t chave, int64_t codigo, int unidade, const char* preco, const char* maximo,
                            bool pesado = false) {
        RegProduto p = produtoProprio(chave, codigo, unidade, preco);
        p.grave<"DESCONTO_QUANTIDADEMININA">(v("0,001"));
        p.grave<"DESCONTO_PERCENTUALMAXIMO">(TextoToValor(QString::fromLatin1(maximo)));
        p.grave<"PRODUTOPESADOBALANCA">(pesado);
        ASSERT_EQ(SaveProdutoComIndices(p), 0);
        ASSERT_TRUE(CarregueCachesCadastros());
    }
    // The manager (code 2) gives the discount typed.
    void gerenteDa(const QString& preco) {
        operador_.conduza(TfrmVendas_DescontoItem::Nome, [preco](QDialog& d) {
            DescontoItem& di = static_cast<TfrmVendas_DescontoItem&>(d).logica();
            di.digiteCodVendedor("2");
            di.CodVendedorExit();
            di.digiteSenha("4321");
            di.digitePrecoFinal(preco);
            di.Registre();
            EXPECT_TRUE(di.registrado());
            return di.registrado() ? 1 : 2;
        });
    }
};

TEST_F(DescontoItemTeste, TheDiscountedItemIsThePrintersItemToTheCent) {
    // A weighed product takes its quantity from the scale; the others have it typed. Where the
    // total is not given, the quantity follows the total and only the printer's item is checked.
    struct Caso {
        const char* preco;
        const char* quantidade;
        bool pesado;
        const char* digitado;
        const char* total;
        const char* desconto;
    } casos[] = {
        {"4,99", "3", false, "10%", "13,47", "-1,50"},
        {"4,99", "1", false, "4,50", "4,50", "-0,49"},
        {"1,00", "7", false, "0,01", "0,07", "-6,93"},
        {"39,90", "1,235", true, "35", nullptr, nullptr},
        {"12,34", "0,333", true, "7%", nullptr, nullptr},
    };
    estacao.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n"
                                  "[Modulo Leitura das Bombas - Configuracoes]\r\nQEVO_Ativa=N\r\n"
                                  "[Balanca - Configuracoes]\r\nModelo=1\r\nPorta de comunicacao=1\r\n");
    abraTela();
    int n = 0;
    Valor subTotal;
    for (const Caso& c : casos) {
        ++n;
        const int64_t codigo = 7890000000000 + n;
        produtoComDesconto(950 + n, codigo, c.pesado ? 2 : 0, c.preco, "99,99", c.pesado);
        tela().pressione(Qt::Key_D, Qt::ControlModifier);
        if (c.pesado) {
            const QString peso = QString::fromLatin1(c.quantidade);
            operador_.conduza(TfrmBalanca_Leitura::Nome, [peso](QDialog& d) {
                LeituraBalancaTela& t = static_cast<TfrmBalanca_Leitura&>(d).logica();
                t.leitura = [peso](int, int, Valor& p) {
                    p = TextoToValor3Dec(peso);
                    return 1;
                };
                t.Start();
                return t.resultado();
            });
        }
        digite(QString::number(codigo));
        Enter();
        if (!c.pesado) {
            digite(QString::fromLatin1(c.quantidade));
            Enter();
        }
        gerenteDa(QString::fromLatin1(c.digitado));
        Enter();
        ASSERT_EQ(int(estadoECF().Itens.size()), n);
        const RegCupomProduto item = tela().documento().itens().last();
        if (c.total) {
            EXPECT_EQ(ValorToTexto(item.leia<"TOTAL">()), c.total) << n;
            EXPECT_EQ(ValorToTexto(item.leia<"DESCACRES_ITEM">()), c.desconto) << n;
        }
        EXPECT_LT(item.leia<"DESCACRES_ITEM">().bruto(), 0) << n;
        const ItemECFSimulado impresso = estadoECF().Itens.last();
        EXPECT_EQ(ValorToTexto(impresso.liquido()), ValorToTexto(item.leia<"TOTAL">())) << n;
        subTotal += impresso.liquido();
        EXPECT_EQ(tela().PDV_SubTotal(), ValorToTexto(subTotal)) << n;
    }
}

TEST_F(DescontoItemTeste, AFuelingTakesItsFuelsDiscountAtThePrintersTotal) {
    // The petrol of nozzle 1 (5,899) takes discounts from 10 litres, at most 5 %.
    RegCombustivel gasolina;
    ASSERT_TRUE(ReturnCombustivel_ByIndex(1, gasolina));
    gasolina.grave<"QuantidadeMinimaDesconto">(v("10"));
    gasolina.grave<"PercentualMaximoDesconto">(TextoToValor("5"));
    ASSERT_EQ(ExcluaRegistroPorPosicao(0, ArquivoDados(ArquivoCombustiveis), RegCombustivel::Tamanho), 1);
    ASSERT_EQ(GraveCombustivel(gasolina), ResultadoGravacao::Ok);
    struct Caso {
        bool daLista;            // a fueling of the pump panel, else the nozzle typed
        const char* quantidade;  // the pump's volume (four decimals) or the amount typed
        const char* valor;
        const char* digitado;    // nullptr: below the minimum, no dialog
        const char* total;
        const char* desconto;
    } casos[] = {
        // The pump's amount is cut, the printer rounds the litres times the price: the discount
        // is taken from the printer's amount.
        {true, "10,4185", "61,46", "5,699", "59,38", "-2,08"},
        {true, "12,3456", "72,83", "3%", "70,50", "-2,34"},
        {false, "100", nullptr, "5,605", "95,02", "-4,99"},
        {true, "9,9990", "58,98", nullptr, "58,98", "0,00"},
    };
    abraTela();
    Valor subTotal;
    int n = 0;
    for (const Caso& c : casos) {
        ++n;
        tela().pressione(Qt::Key_D, Qt::ControlModifier);
        if (c.digitado) gerenteDa(QString::fromLatin1(c.digitado));
        if (c.daLista) {
            AbastecimentoVenda a;
            a.CodigoVendaBico = 1;
            a.PrecoUnitario = v("5,899");
            a.Quantidade = TextoToValor(QString::fromLatin1(c.quantidade));
            a.Valor_ = TextoToValor(QString::fromLatin1(c.valor));
            a.CodigoGravacao = 4000 + n;
            ASSERT_TRUE(tela().VendaAbastecimento(a)) << n;
        } else {
            digite("1");
            Enter();
            digite(QString::fromLatin1(c.quantidade));
            Enter();
            Enter();
        }
        ASSERT_EQ(int(estadoECF().Itens.size()), n);
        const RegCupomProduto item = tela().documento().itens().last();
        EXPECT_EQ(ValorToTexto(item.leia<"TOTAL">()), c.total) << n;
        EXPECT_EQ(ValorToTexto(item.leia<"DESCACRES_ITEM">()), c.desconto) << n;
        const ItemECFSimulado impresso = estadoECF().Itens.last();
        EXPECT_EQ(ValorToTexto(impresso.liquido()), ValorToTexto(item.leia<"TOTAL">()))
            << n << " " << ValorToTexto3Dec(impresso.quantidade).toStdString() << " x "
            << ValorToTexto3Dec(impresso.preco).toStdString() << " item "
            << ValorToTexto3Dec(item.leia<"QUANTIDADE">()).toStdString();
        EXPECT_GT(impresso.liquido().bruto(), 0) << n;
        subTotal += impresso.liquido();
        EXPECT_EQ(tela().PDV_SubTotal(), ValorToTexto(subTotal)) << n;
    }
}

TEST_F(DescontoItemTeste, PercentagesMaximaAndTheAllowanceOfListedEmployees) {
    opcoes({"PERMITIR_USUARIOS=T", "USUARIO_PERMITIDO_PDV=1002", "APLICAR_DESCONTO_PRODUTOS=T", "PERCENTUAL_PRODUTO=3"});
    DescontoItem d(0, "PRODUTO", "00000000000001", v("1"), v("4,99"), TextoToValor("5"), CarregueOpcoesDesconto());
    d.digitePrecoFinal("10%");
    EXPECT_EQ(d.PrecoFinal(), "4,49");
    EXPECT_EQ(d.DescAcres(), "10,02") << "recomputed from the rounded price";
    EXPECT_EQ(d.DescMax(), "5,00") << "before any employee the item's own maximum";
    EXPECT_TRUE(d.descontoAcimaMaximo());
    for (const char* p : {"100%", "0%"}) {
        d.digitePrecoFinal(p);
        EXPECT_EQ(d.PrecoFinal(), "") << p;
    }
    d.digiteCodVendedor("2");
    d.CodVendedorExit();
    EXPECT_EQ(d.VendedorNome(), "GERENTE DEMO");
    EXPECT_EQ(d.DescMax(), "8,00");
    d.digiteSenha("4321");
    espereMensagem("Desconto máximo permitido: 8,00%.");
    d.digitePrecoFinal("4,58");    // 8,22 %
    EXPECT_FALSE(d.Registre());
    d.digitePrecoFinal("4,60");    // 7,82 %
    EXPECT_TRUE(d.Registre());
    EXPECT_EQ(d.vendedorCodigoPemu(), 1002);
    EXPECT_EQ(ValorToTexto(d.total()), "4,60");
}

// The dialog follows each key: the discount turns red above the maximum and back, and is never
// repolished under the sheet it has.
TEST_F(DescontoItemTeste, TheDialogRestylesTheDiscountOnlyWhenItCrossesTheMaximum) {
    DescontoItem d(0, "PRODUTO", "00000000000001", v("1"), v("4,99"), TextoToValor("5"), CarregueOpcoesDesconto());
    TfrmVendas_DescontoItem janela(d);
    janela.show();
    SondaEstilos sonda(&janela);
    const auto digite = [&](const char* preco) {
        d.digitePrecoFinal(QString::fromLatin1(preco));
        janela.sincronize();
    };
    const struct { const char* preco; bool acima; bool muda; } passos[] = {
        {"4,90", false, false}, {"4,85", false, false}, {"4,00", true, true},
        {"3,90", true, false},  {"3,80", true, false},  {"4,95", false, true}, {"4,96", false, false},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.preco);
        sonda.recomece();
        digite(p.preco);
        EXPECT_EQ(d.descontoAcimaMaximo(), p.acima);
        EXPECT_EQ(sonda.repetidas, QStringList());
        EXPECT_EQ(sonda.mudancas > 0, p.muda);
    }
}

TEST_F(DescontoItemTeste, RefusalsKeepTheDialogAndTheLogStartsEachMonth) {
    DescontoItem d(0, "PRODUTO", "00000000000001", v("2"), v("10,00"), TextoToValor("50"), OpcoesDesconto());
    espereMensagem("Informe um código de vendedor válido!");
    EXPECT_FALSE(d.Registre());
    d.digiteCodVendedor("1");
    d.CodVendedorExit();
    espereMensagem("Senha de acesso inválida!");
    EXPECT_FALSE(d.Registre());
    d.digiteSenha("1234");
    espereMensagem("ATENÇÃO\r\rAcesso a esta opção NÃO autorizado para este(a) usuário(a)!");
    EXPECT_FALSE(d.Registre()) << "the operator has no right to manual item discounts";
    d.digiteCodVendedor("2");
    d.CodVendedorExit();
    d.digiteSenha("4321");
    d.digitePrecoFinal("10,50");
    EXPECT_EQ(d.lDesconto(), "Acréscimo (%)");
    espereMensagem("Registro de ACRÉSCIMOS NÃO permitido!");
    EXPECT_FALSE(d.Registre());
    // However large the item's maximum, it never goes at nothing.
    DescontoItem gratis(0, "PRODUTO", "00000000000001", v("2"), v("10,00"), TextoToValor("150"), OpcoesDesconto());
    gratis.digiteCodVendedor("2");
    gratis.CodVendedorExit();
    gratis.digiteSenha("4321");
    gratis.digitePrecoFinal("0");
    espereMensagem("Desconto máximo permitido: 99,99%.");
    EXPECT_FALSE(gratis.Registre());
    d.digitePrecoFinal("10,00");
    EXPECT_TRUE(d.Registre()) << "no discount still needs the employee and is logged";
    QFile log(caminho(frmMain().PastaLog, "RDI-032024.LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList linhas = Codec::deWin1252(log.readAll()).split("\r\n");
    ASSERT_GE(linhas.size(), 6);
    EXPECT_TRUE(linhas[0].startsWith("DATA       HORA     COD.VENDEDOR(A)"));
    EXPECT_EQ(linhas[2], QString(128, '='));
    EXPECT_TRUE(linhas[3].startsWith("15/03/2024 10:30:00 002 GERENTE DEMO")) << linhas[3].toStdString();
    EXPECT_TRUE(linhas[4].endsWith("= " + QString(9, ' ') + "20,00 (0,00%)")) << linhas[4].toStdString();
}

TEST_F(DescontoItemTeste, EscWithoutTheDialogLeavesTheItemAtItsTablePrice) {
    produtoComDesconto(960, 7890000000099, 0, "4,99", "10");
    abraTela();
    tela().pressione(Qt::Key_D, Qt::ControlModifier);
    operador_.conduza(TfrmVendas_DescontoItem::Nome, [](QDialog& d) {
        static_cast<TfrmVendas_DescontoItem&>(d).logica().Esc();
        return 2;
    });
    digite("7890000000099");
    Enter();
    Enter();
    ASSERT_EQ(estadoECF().Itens.size(), 1);
    EXPECT_EQ(ValorToTexto(estadoECF().Itens[0].liquido()), "4,99");
    EXPECT_EQ(tela().PDV_SubTotal(), "4,99");
}

}  // namespace
