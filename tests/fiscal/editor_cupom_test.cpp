// The coupon editor: a save keeps the stored fields of the lines nobody touched, moves a
// grand-total difference into the cash payment only when there is one and after showing it,
// refuses a movement date outside the coupon's day and the day before, and a read-only opening
// never saves; the item lines: a product by code, nozzle or pick list, a measured product that
// follows its total, a typed price, and the seller and check values of an item; the header's
// shift, responsible and customer pick lists and its CPF/CNPJ check; the item edit line's boxes
// with what each does when it is entered, typed in and left.
#include "fiscal/coupons/editor_cupom.h"
#include "fiscal/coupons/linha_item_cupom.h"

#include "common/calendario.h"
#include "common/dialogs/frmcalendariodlg.h"
#include "coupon/grava_cupom.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/coupons/registros_cupons.h"
#include "fiscal/cupons_arquivos_teste.h"
#include "fiscal/mes_legal_teste.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/produtos/indices_produtos.h"
#include "registry/produtos/produtos.h"
#include "registry/formas/formas_pagamento.h"
#include "support/operador_roteirizado.h"

#include <QTableWidget>
#include <QTest>

namespace teste_editor_cupom {

class EditorCupomTeste : public MesLegal {
protected:
    // A coupon as a sale stores it: a fuel line linked to its fueling with its seller, and oil.
    void SetUp() override {
        GraveCadastrosMes();
        RegFormaPagamento dinheiro;
        dinheiro.grave<"INDEXFIELD">(1);
        dinheiro.grave<"DESCRICAO">(QStringLiteral("DINHEIRO"));
        dinheiro.grave<"TIPO">(1);
        ASSERT_EQ(GraveRegistroOrdenado(CaminhoDados(ArquivoFormasPagamento), dinheiro, true), 0);
        RegCupom c;
        c.grave<"INDEXFIELD">(40);
        c.grave<"DATA">(QStringLiteral("10/05/2014"));
        c.grave<"HORA">(QStringLiteral("09:30"));
        c.grave<"COD_CAIXA">(3);
        c.grave<"NUMERO_COO">(555);
        c.grave<"IDCOPIA">(1);
        c.grave<"NUMERO_CCF">(9);
        c.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(QStringLiteral("10/05/2014"))));
        c.grave<"NUMERO_REDUCAO">(QStringLiteral("12"));
        c.grave<"FORMAPG_COD">(1, 0);
        c.grave<"VALOR">(VL("97,99"), 0);
        c.grave<"TOTAL">(VL("97,99"));
        QVector<RegCupomProduto> itens;
        RegCupomProduto f;
        f.grave<"INDEXFIELD_CUPOM_MAIN">(40);
        f.grave<"NUMERO_ITEM">(1);
        f.grave<"TIPOITEM">(1);
        f.grave<"BICO_COD">(1);
        f.grave<"PRODUTO_COD">(3);
        f.grave<"PRODUTO_CODBARRAS">(VL("300"));
        f.grave<"QUANTIDADE">(VL("10"));
        f.grave<"PRECO_VENDA">(VL("6,299"));
        f.grave<"TOTAL">(VL("62,99"));
        f.grave<"VENDEDOR_CODPEMU">(7);
        f.grave<"INDEXFIELD_PEMUAUT">(555);
        f.grave<"AUTOMACAO_QDE">(VL("10"));
        itens << ComVerificacao(f);
        RegCupomProduto o;
        o.grave<"INDEXFIELD_CUPOM_MAIN">(40);
        o.grave<"NUMERO_ITEM">(2);
        o.grave<"PRODUTO_COD">(1);
        o.grave<"QUANTIDADE">(VL("1"));
        o.grave<"PRECO_VENDA">(VL("35"));
        o.grave<"TOTAL">(VL("35"));
        o.grave<"VENDEDOR_CODPEMU">(7);
        itens << ComVerificacao(o);
        ASSERT_EQ(GraveCupomArquivos(ComVerificacao(c), itens, false, false, true), 0);
        // Charcoal sold by the kilogram; the seller of the stored items.
        RegProduto carvao;
        carvao.grave<"INDEXFIELD">(5);
        carvao.grave<"CODIGOBARRA">(VL("7890000000055"));
        carvao.grave<"DESCRICAO">(QStringLiteral("CARVAO VEGETAL"));
        carvao.grave<"UNIDADE">(2);
        carvao.grave<"VENDAFINAL">(VL("12,5"));
        ASSERT_EQ(GraveRegistroOrdenado(CaminhoDados("PRODUTOS.DAT"), carvao, true), 0);
        ASSERT_TRUE(RecrieIndicesProdutosComProgresso());
        RegFuncionario vendedor;
        vendedor.grave<"INDEXFIELD">(1);
        vendedor.grave<"CODIGO">(1);
        vendedor.grave<"CODIGOPEMU">(7);
        vendedor.grave<"NOME">(QStringLiteral("MARIA FRENTISTA"));
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoFuncionarios(), vendedor, true), 0);
    }
    static EditorCupom editor() {
        EditorCupom e;
        e.descricaoTurno = [](int32_t) { return QStringLiteral("PISTA"); };
        return e;
    }
    void graveGT(Valor diferenca) {
        RegCupomDFA d;
        d.grave<"INDEXFIELD">(40);
        d.grave<"GT_INICIAL">(VL("1000"));
        d.grave<"GT_FINAL">(VL("1000") + VL("97,99") + diferenca);
        d.grave<"DIVERGENCIA">(diferenca != Valor());
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoPDV(QStringLiteral("CUPOM_DFA.DAT")), d, true), 0);
    }
};

TEST_F(EditorCupomTeste, UntouchedLinesKeepWhatTheSaleStored) {
    EditorCupom e = editor();
    ASSERT_TRUE(e.AbraCupom(40, false));
    ASSERT_EQ(e.itens.size(), 2);
    e.km = QStringLiteral("12345");
    e.modificado = true;
    e.itens[1].quantidade = VL("2");
    ASSERT_TRUE(e.ApliqueLinhaItem(e.itens[1], 1));
    OperadorRoteirizado operador;
    operador.responda(mrYes);  // "Confirma a alteração do cupom fiscal Nº 00000555?"
    ASSERT_TRUE(e.Salve());
    const QVector<RegCupomProduto> itens = ReturnItensCupom(40);
    ASSERT_EQ(itens.size(), 2);
    // The fuel line nobody touched keeps its fueling and seller.
    EXPECT_EQ(itens[0].leia<"INDEXFIELD_PEMUAUT">(), 555);
    EXPECT_EQ(itens[0].leia<"VENDEDOR_CODPEMU">(), 7);
    EXPECT_EQ(itens[0].leia<"AUTOMACAO_QDE">(), VL("10"));
    EXPECT_EQ(itens[1].leia<"TOTAL">(), VL("70"));
    RegCupom c;
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 40));
    EXPECT_EQ(c.leia<"ODOMETRO">(), 12345);
    EXPECT_EQ(c.leia<"TOTAL">(), VL("132,99"));
    // Without a grand-total difference the payments stay as the sale left them.
    EXPECT_EQ(c.leia<"VALOR">(0), VL("97,99"));
    EXPECT_EQ(c.leia<"FORMAPG_COD">(1), 0);
    EXPECT_EQ(ProblemasArquivosCupons(), QStringList());
}

TEST_F(EditorCupomTeste, AGrandTotalDifferenceIsShownBeforeItGoesIntoThePayment) {
    graveGT(VL("2,5"));
    EditorCupom e = editor();
    ASSERT_TRUE(e.AbraCupom(40, false));
    EXPECT_EQ(e.diferencaGT, VL("2,5"));
    e.placa = QStringLiteral("ABC1234");
    e.modificado = true;
    OperadorRoteirizado operador;
    operador.responda(mrNo);  // the difference refused: nothing stored
    EXPECT_FALSE(e.Salve());
    EXPECT_TRUE(operador.pedidos().last().texto.contains(QStringLiteral("2,50")));
    RegCupom c;
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 40));
    EXPECT_EQ(c.leia<"PLACA">().trimmed(), QString());
    operador.responda(mrYes).responda(mrYes);
    ASSERT_TRUE(e.Salve());
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 40));
    EXPECT_EQ(c.leia<"VALOR">(0), VL("100,49"));
}

TEST_F(EditorCupomTeste, TheMovementDateIsTheCouponsDayOrTheDayBefore) {
    struct Caso {
        const char* movimento;
        bool aceita;
    };
    for (const Caso& c : {Caso{"09/05/2014", true}, Caso{"10/05/2014", true}, Caso{"08/05/2014", false}, Caso{"11/05/2014", false}}) {
        SCOPED_TRACE(c.movimento);
        EditorCupom e = editor();
        ASSERT_TRUE(e.AbraCupom(40, false));
        e.dataReducao = QLatin1String(c.movimento);
        e.modificado = true;
        OperadorRoteirizado operador;
        operador.responda(c.aceita ? mrYes : mrOk);
        EXPECT_EQ(e.Salve(), c.aceita) << (operador.pedidos().isEmpty() ? std::string() : operador.pedidos().last().texto.toStdString());
        if (!c.aceita) EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("Data da redução fora da data limite."));
    }
}

TEST_F(EditorCupomTeste, AReadOnlyOpeningNeverSaves) {
    OperadorRoteirizado operador;  // nothing may be asked
    EditorCupom e = editor();
    ASSERT_TRUE(e.AbraCupom(40, true));
    e.km = QStringLiteral("1");
    e.modificado = true;
    EXPECT_FALSE(e.Salve());
    RegCupom c;
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 40));
    EXPECT_EQ(c.leia<"ODOMETRO">(), 0);
}

TEST_F(EditorCupomTeste, ACodeFindsItsProductAndADescriptionGoesToThePickList) {
    struct Caso {
        const char* texto;
        int escolha;            // the pick list's answer; -2 when no pick list may be shown
        int32_t produto;        // 0 when no line comes out
        const char* mensagem;   // the box shown, if any
    };
    const Caso casos[] = {
        {"7891000100103", -2, 1, nullptr},
        {"1", -2, 3, nullptr},  // a nozzle sale number
        {"123", -2, 0, "Número do bico de combustível inválido!"},
        {"1000", -2, 0, "Código de identificação do produto inválido!"},
        {"300", -2, 0, "Número do bico de combustível inválido!"},
        {"AGUA", 0, 4, nullptr},
        {"123456789012345", 1, 5, nullptr},  // fifteen digits are a description
        {"OLEO", -1, 0, nullptr},            // nothing chosen: nothing happens
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EditorCupom e = editor();
        OperadorRoteirizado operador;
        if (c.escolha != -2) operador.responda(c.escolha);
        if (c.mensagem) operador.responda(mrOk);
        LinhaItemEditor l;
        EXPECT_EQ(e.PreenchaProduto(l, QLatin1String(c.texto)), c.produto > 0);
        if (c.produto > 0) EXPECT_EQ(l.produto, c.produto);
        if (c.mensagem) EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8(c.mensagem));
        if (c.escolha != -2) {
            ASSERT_EQ(operador.pedidos().first().tipo, TipoPedido::Escolha);
            EXPECT_EQ(operador.pedidos().first().titulo, QStringLiteral("Produtos"));
        }
    }
    // The pick list's line: its barcode and price; the text preselects its row.
    EditorCupom e = editor();
    OperadorRoteirizado operador;
    operador.responda(1);
    LinhaItemEditor l;
    ASSERT_TRUE(e.PreenchaProduto(l, QStringLiteral("carv")));
    const PedidoOperador& lista = operador.pedidos().first();
    EXPECT_TRUE(lista.botoes.value(lista.padrao).startsWith(QStringLiteral("CARVAO VEGETAL")));
    EXPECT_EQ(l.codigoBarras, QStringLiteral("07890000000055"));
    EXPECT_EQ(l.preco, VL("12,5"));
    EXPECT_EQ(l.bico, 0);
}

TEST_F(EditorCupomTeste, AMeasuredProductFollowsItsTotalLikeFuel) {
    struct Caso {
        const char* codigo;
        const char* digitado;  // the total of a line that follows it, else the quantity
        const char* preco;     // typed over the registry's, or empty
        bool peloTotal;
        const char* quantidade;
        const char* total;
    };
    const Caso casos[] = {
        {"7890000000055", "25", "", true, "2", "25"},        // 2 kg of charcoal
        {"7890000000055", "10", "", true, "0,8", "10"},
        {"7891000100103", "2", "", false, "2", "70"},        // oil by the unit
        {"7891000100103", "10", "4,599", false, "10", "45,99"},
        {"1", "50", "", true, "8,078", "50"},  // at the registry's 6,19                // fuel through its nozzle
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.digitado);
        EditorCupom e = editor();
        ASSERT_TRUE(e.AbraCupom(40, false));
        LinhaItemEditor l;
        ASSERT_TRUE(e.PreenchaProduto(l, QLatin1String(c.codigo)));
        EXPECT_EQ(EditorCupom::LinhaPeloTotal(l), c.peloTotal);
        if (*c.preco) ASSERT_TRUE(e.AltereprecoLinha(l, QLatin1String(c.preco)));
        if (EditorCupom::LinhaPeloTotal(l)) l.total = VL(c.digitado);
        else l.quantidade = VL(c.digitado);
        ASSERT_TRUE(e.ApliqueLinhaItem(l));
        EXPECT_EQ(e.itens.last().quantidade, TextoToValor3Dec(QLatin1String(c.quantidade)));
        EXPECT_EQ(e.itens.last().total, VL(c.total));
    }
}

TEST_F(EditorCupomTeste, APriceNotAboveZeroIsRefused) {
    for (const char* texto : {"0", "", "0,000", "-3"}) {
        SCOPED_TRACE(texto);
        EditorCupom e = editor();
        ASSERT_TRUE(e.AbraCupom(40, false));
        LinhaItemEditor l = e.itens[1];
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        EXPECT_FALSE(e.AltereprecoLinha(l, QLatin1String(texto)));
        EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("Preço de venda inválido!"));
        EXPECT_EQ(l.preco, VL("35"));
        EXPECT_EQ(e.focoSugerido, QStringLiteral("preco"));
    }
}

TEST_F(EditorCupomTeste, VAndKShowTheItemsSellerAndCheckValues) {
    EditorCupom e = editor();
    ASSERT_TRUE(e.AbraCupom(40, true));  // read-only: both keys still answer
    RegCupomProduto armazenado = *e.itens[0].armazenado;
    const int32_t verificacao = armazenado.leia<"CHECKSUM">();
    ASSERT_NE(verificacao, 0);
    e.itens[1].verificacaoCalculada = 4321;  // as if the record had been changed outside
    LinhaItemEditor novo;
    e.itens.append(novo);
    OperadorRoteirizado operador;
    operador.responda(mrOk).responda(mrOk).responda(mrOk);
    e.MostreVendedorItem(0);
    EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("VENDEDOR DESTE ÍTEM: MARIA FRENTISTA"));
    e.MostreVendedorItem(2);
    EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("NENHUM vendedor foi vinculado diretamente a venda deste ítem!"));
    e.MostreVerificacaoItem(1);
    EXPECT_EQ(operador.pedidos().last().texto,
              QStringLiteral("CheckSum deste registro: \nOriginal: %1\nCalculado: 4321").arg(e.itens[1].verificacaoArmazenada));
    EXPECT_NE(e.itens[1].verificacaoArmazenada, 4321);
}

TEST_F(EditorCupomTeste, TheShiftComesFromTheDaysShifts) {
    struct Caso {
        const char* data;
        int escolha;             // the pick list's answer; -2 when none may be shown
        int32_t turno;           // the shift key after leaving the date
        const char* texto;       // the shift box
        bool editavel;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"10/05/2014", 1, 2000002, "PISTA 2", true, nullptr},
        {"10/05/2014", -1, -1, "(NÃO IDENTIFICADO)", true, nullptr},  // left the list: nothing chosen
        {"11/05/2014", -2, -1, "", false, "Não houve caixas abertos na data 11/05/2014 para o ECF 01"},
        {"11052014", -2, -1, "", false, "Não houve caixas abertos na data 11/05/2014 para o ECF 01"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.data);
        EditorCupom e = editor();
        e.turnosDoDia = [](int32_t dia) {
            QVector<EditorCupom::TurnoDoDia> t;
            if (dia == DataToDiaSerial(QStringLiteral("10/05/2014"))) t = {{QStringLiteral("PISTA 1"), 2000001}, {QStringLiteral("PISTA 2"), 2000002}};
            return t;
        };
        e.Novo();
        e.ecf = QStringLiteral("01");
        e.data = QLatin1String(c.data);
        OperadorRoteirizado operador;
        if (c.mensagem) operador.responda(mrOk);
        e.SaiaData();
        if (c.escolha != -2) {
            operador.responda(c.escolha);
            EXPECT_EQ(e.EscolhaTurno(), c.escolha >= 0);
            EXPECT_EQ(operador.pedidos().last().botoes, QStringList({QStringLiteral("PISTA 1"), QStringLiteral("PISTA 2")}));
        } else {
            EXPECT_FALSE(e.EscolhaTurno());
        }
        EXPECT_EQ(e.codTurno, c.turno);
        EXPECT_EQ(e.turno, QString::fromUtf8(c.texto));
        EXPECT_EQ(e.turnoEditavel, c.editavel);
        if (c.mensagem) EXPECT_EQ(operador.pedidos().first().texto, QString::fromUtf8(c.mensagem));
    }
}

TEST_F(EditorCupomTeste, TheResponsibleAndTheCustomerComeFromTheirPickLists) {
    EditorCupom e = editor();
    ASSERT_TRUE(e.AbraCupom(40, false));
    e.escolhaCliente = [](const QString& texto) { return texto.startsWith(QLatin1String("TRANSP")) ? 1 : -1; };
    OperadorRoteirizado operador;
    operador.responda(0);
    EXPECT_TRUE(e.AltereResponsavel(QStringLiteral("mar")));
    EXPECT_EQ(operador.pedidos().last().botoes.value(operador.pedidos().last().padrao), QStringLiteral("MARIA FRENTISTA"));
    EXPECT_EQ(e.responsavel, QStringLiteral("MARIA FRENTISTA"));
    EXPECT_EQ(e.codResponsavel, 1);
    EXPECT_TRUE(e.AltereCliente(QStringLiteral("TRANSP")));
    EXPECT_EQ(e.cliente, QStringLiteral("TRANSPORTES EXEMPLO LTDA"));
    EXPECT_EQ(e.cpfcnpj, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(e.ie, QStringLiteral("0623079040081"));
    EXPECT_TRUE(e.clienteCadastrado);
    EXPECT_EQ(e.codCliente, 1);
    e.dataReducao = QStringLiteral("10/05/2014");
    e.numeroReducao = QStringLiteral("0012");
    e.turno = QStringLiteral("PISTA");
    operador.responda(mrYes);
    ASSERT_TRUE(e.Salve());
    RegCupom c;
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 40));
    EXPECT_EQ(c.leia<"CLIENTE_COD">(), 1);
    EXPECT_EQ(c.leia<"VENDEDOR_COD">(), 1);
    EXPECT_EQ(c.leia<"CPFCNPJ">().trimmed(), QStringLiteral("11.222.333/0001-81"));
    // A name typed by hand is not a registered customer; emptied boxes are not identified.
    EXPECT_FALSE(e.AltereCliente(QStringLiteral("JOSE AVULSO")));
    EXPECT_EQ(e.cliente, QStringLiteral("JOSE AVULSO"));
    EXPECT_FALSE(e.clienteCadastrado);
    EXPECT_EQ(e.codCliente, 0);
    EXPECT_FALSE(e.AltereCliente(QString()));
    EXPECT_EQ(e.cliente, QStringLiteral("(NÃO IDENTIFICADO)"));
    EXPECT_FALSE(e.AltereResponsavel(QString()));
    EXPECT_EQ(e.responsavel, QStringLiteral("(NÃO IDENTIFICADO)"));
    EXPECT_EQ(e.codResponsavel, -1);
}

TEST_F(EditorCupomTeste, TheCPFOrCNPJMustBeAValidDocument) {
    struct Caso {
        const char* digitado;
        bool aceito;
        const char* fica;
    };
    const Caso casos[] = {
        {"111", false, ""},
        {"11222333000181", true, "11.222.333/0001-81"},
        {"11222333000182", false, ""},
        {"52998224725", true, "529.982.247-25"},
        {"529.982.247-25", true, "529.982.247-25"},
        {"", true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        EditorCupom e = editor();
        e.cpfcnpj = QLatin1String(c.digitado);
        OperadorRoteirizado operador;
        if (!c.aceito) operador.responda(mrOk);
        EXPECT_EQ(e.SaiaCPFCNPJ(), c.aceito);
        EXPECT_EQ(e.cpfcnpj, QLatin1String(c.fica));
        if (!c.aceito) EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("CPF/CNPJ inválido"));
    }
}

TEST_F(EditorCupomTeste, CInADateBoxOpensTheCalendarOnItsDate) {
    OperadorRoteirizado operador;
    operador.conduza(TfrmCalendarioDlg::NomeForma, [](QDialog& q) {
        auto& d = static_cast<TfrmCalendarioDlg&>(q);
        QTest::keyClick(d.grade(), Qt::Key_Plus);  // a month on
        QTest::keyClick(d.grade(), Qt::Key_Return);
        return d.result();
    });
    QString data = QStringLiteral("10/05/2014");
    EXPECT_TRUE(EditorCupom::EscolhaDataCalendario(data));
    EXPECT_EQ(data, QStringLiteral("10/06/2014"));
    operador.conduza(TfrmCalendarioDlg::NomeForma, [](QDialog& q) {
        QTest::keyClick(&q, Qt::Key_Escape);
        return q.result();
    });
    EXPECT_FALSE(EditorCupom::EscolhaDataCalendario(data));
    EXPECT_EQ(data, QStringLiteral("10/06/2014"));
    EXPECT_EQ(operador.pedidos().size(), 0);
}

using C = LinhaItemCupom::Caixa;

// A line typed box by box with Enter: where the focus goes after each box, and what the boxes
// then hold; the line goes into the grid from the situation box.
TEST_F(EditorCupomTeste, TheEditLineFollowsItsBoxesFromTheCodeToTheSituation) {
    struct Caso {
        const char* codigo;
        const char* preco;       // typed over the registry's, or empty
        const char* digitado;    // the quantity, or the total of a line that follows it
        C depoisCodigo;          // where the focus goes after the code
        const char* quantidade;  // the boxes after the figures' box is left
        const char* total;
    };
    const Caso casos[] = {
        {"7891000100103", "", "2", C::Quantidade, "2,000", "70,00"},      // oil by the unit
        {"7891000100103", "4,599", "10", C::Quantidade, "10,000", "45,99"},
        {"1", "", "50", C::Preco, "8,078", "50,00"},                      // fuel through its nozzle
        {"7890000000055", "", "25", C::Preco, "2,000", "25,00"},          // charcoal by the kilogram
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.digitado);
        EditorCupom e = editor();
        ASSERT_TRUE(e.AbraCupom(40, false));
        LinhaItemCupom l(e);
        l.Insira();
        EXPECT_EQ(l.item, QStringLiteral("003"));
        EXPECT_EQ(l.foco, C::Item);
        l.Enter();
        ASSERT_EQ(l.foco, C::CodBarras);
        l.Altere(C::CodBarras, QLatin1String(c.codigo));
        l.Enter();
        ASSERT_EQ(l.foco, c.depoisCodigo);
        EXPECT_EQ(l.codBarras.size(), 14);
        const bool peloTotal = c.depoisCodigo == C::Preco;
        EXPECT_EQ(l.quantidadeEditavel, !peloTotal);
        EXPECT_EQ(l.totalEditavel, peloTotal);
        if (!peloTotal) {
            l.Altere(C::Quantidade, QLatin1String(c.digitado));
            l.Enter();
            ASSERT_EQ(l.foco, C::Preco);
        }
        if (*c.preco) l.Altere(C::Preco, QLatin1String(c.preco));
        l.Enter();
        if (peloTotal) {
            ASSERT_EQ(l.foco, C::Total);
            l.Altere(C::Total, QLatin1String(c.digitado));
            l.Enter();
        }
        ASSERT_EQ(l.foco, C::Desconto);  // the read-only box is passed over
        EXPECT_EQ(l.quantidade, QLatin1String(c.quantidade));
        EXPECT_EQ(l.total, QLatin1String(c.total));
        l.Enter();
        ASSERT_EQ(l.foco, C::Situacao);
        l.Enter();
        EXPECT_FALSE(l.visivel);
        EXPECT_EQ(l.foco, C::Nenhuma);
        ASSERT_EQ(e.itens.size(), 3);
        EXPECT_EQ(e.itens[2].quantidade, TextoToValor3Dec(QLatin1String(c.quantidade)));
        EXPECT_EQ(e.itens[2].total, TextoToValor(QLatin1String(c.total)));
        EXPECT_EQ(e.itens[2].numero, QStringLiteral("003"));
    }
}

TEST_F(EditorCupomTeste, TheEditLinesBoxesKeepTheirRulesWhenLeft) {
    EditorCupom e = editor();
    ASSERT_TRUE(e.AbraCupom(40, false));
    LinhaItemCupom l(e);
    l.Insira();
    // No product yet: the figures' boxes send the focus to the description.
    for (C caixa : {C::Quantidade, C::Preco, C::Desconto}) {
        l.Va(C::Item);
        l.Va(caixa);
        EXPECT_EQ(l.foco, C::Descricao);
    }
    // A nozzle that does not exist: the message, the box emptied, the focus kept.
    {
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        l.Va(C::CodBarras);
        l.Altere(C::CodBarras, QStringLiteral("123"));
        l.Enter();
        EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("Número do bico de combustível inválido!"));
        EXPECT_EQ(l.codBarras, QString());
        EXPECT_EQ(l.foco, C::CodBarras);
    }
    // Fifteen digits are a description: they move to its box and the pick list opens.
    {
        OperadorRoteirizado operador;
        operador.responda(1);
        l.Altere(C::CodBarras, QStringLiteral("123456789012345"));
        l.Enter();
        ASSERT_EQ(operador.pedidos().first().tipo, TipoPedido::Escolha);
        EXPECT_EQ(l.produto.produto, 5);
        EXPECT_EQ(l.descricao, QStringLiteral("CARVAO VEGETAL"));
        EXPECT_EQ(l.codBarras, QStringLiteral("07890000000055"));
    }
    // Typing in the description forgets the product; Enter on the situation then asks for one.
    l.Va(C::Descricao);
    l.Altere(C::Descricao, QStringLiteral("CARVAO VEGETA"));
    EXPECT_EQ(l.produto.produto, 0);
    {
        OperadorRoteirizado operador;
        operador.responda(-1);  // the pick list: nothing chosen, the text stays
        l.Va(C::Situacao);
        EXPECT_EQ(l.descricao, QStringLiteral("CARVAO VEGETA"));
        EXPECT_EQ(l.foco, C::Descricao);
    }
    // A price not above zero keeps the focus in its box.
    l.Va(C::CodBarras);
    l.Altere(C::CodBarras, QStringLiteral("7891000100103"));
    l.Enter();
    ASSERT_EQ(l.foco, C::Quantidade);
    l.Altere(C::Quantidade, QStringLiteral("3"));
    l.Enter();
    EXPECT_EQ(l.total, QStringLiteral("105,00"));
    {
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        l.Altere(C::Preco, QStringLiteral("0"));
        l.Enter();
        EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("Preço de venda inválido!"));
        EXPECT_EQ(l.foco, C::Preco);
    }
    // A new price runs the quantity's rule; the discount is shown with two decimals.
    l.Altere(C::Preco, QStringLiteral("30"));
    l.Enter();
    EXPECT_EQ(l.preco, QStringLiteral("30,000"));
    EXPECT_EQ(l.total, QStringLiteral("90,00"));
    l.Altere(C::Desconto, QStringLiteral("-2,5"));
    l.Enter();
    EXPECT_EQ(l.desconto, QStringLiteral("-2,50"));
    // The situation: "C" hides the number, "N" gives it back, anything else is "N" on leaving.
    l.TecleSituacao(QLatin1Char('c'));
    EXPECT_EQ(l.situacao, QStringLiteral("C"));
    EXPECT_EQ(l.item, QStringLiteral("***"));
    l.TecleSituacao(QLatin1Char('N'));
    EXPECT_EQ(l.item, QStringLiteral("003"));
    l.Altere(C::Situacao, QStringLiteral("X"));
    l.Va(C::Item);
    EXPECT_EQ(l.situacao, QStringLiteral("N"));
    // Only digits and separators in the figures, the minus sign in the discount alone.
    EXPECT_FALSE(LinhaItemCupom::TeclaAceita(C::Quantidade, QLatin1Char('a')));
    EXPECT_FALSE(LinhaItemCupom::TeclaAceita(C::Total, QLatin1Char('-')));
    EXPECT_TRUE(LinhaItemCupom::TeclaAceita(C::Desconto, QLatin1Char('-')));
    EXPECT_TRUE(LinhaItemCupom::TeclaAceita(C::Preco, QLatin1Char(',')));
    EXPECT_TRUE(LinhaItemCupom::TeclaAceita(C::Descricao, QLatin1Char('a')));
}

TEST_F(EditorCupomTeste, ARowOpenedOnTheEditLineIsChangedOnlyByAChange) {
    EditorCupom e = editor();
    ASSERT_TRUE(e.AbraCupom(40, false));
    LinhaItemCupom l(e);
    // Gone through box by box without typing: the fuel line keeps what the sale stored, though its
    // stored quantity (10 at 6,29) is not the one its total gives.
    ASSERT_TRUE(l.Edite(0));
    EXPECT_FALSE(l.quantidadeEditavel);
    EXPECT_EQ(l.total, QStringLiteral("62,99"));
    for (int i = 0; i < 8 && l.visivel; ++i) l.Enter();
    EXPECT_FALSE(l.visivel);
    EXPECT_FALSE(e.itens[0].alterada);
    EXPECT_FALSE(e.modificado);
    // A new total on the fuel line: the quantity follows it.
    ASSERT_TRUE(l.Edite(0));
    l.Va(C::Total);
    l.Altere(C::Total, QStringLiteral("31,50"));
    EXPECT_EQ(l.quantidade, QString());
    l.Enter();
    EXPECT_EQ(l.quantidade, QStringLiteral("5,008"));
    l.Enter();
    l.TecleSituacao(QLatin1Char('C'));
    l.Enter();
    EXPECT_FALSE(l.visivel);
    EXPECT_TRUE(e.itens[0].alterada);
    EXPECT_TRUE(e.itens[0].cancelado);
    EXPECT_EQ(e.itens[0].numero, QStringLiteral("***"));
    EXPECT_EQ(e.itens[0].total, VL("31,5"));
    EXPECT_EQ(e.itens[1].numero, QStringLiteral("002"));
    EXPECT_TRUE(e.modificado);
}

}  // namespace teste_editor_cupom
