// A Habilis quote rung up on the sales screen in one step: each item in the grid with the quote in
// its quote column (which the closing settles), and a quote with an item the till cannot sell
// leaves the sale as it was.
#include "sales/venda_teste.h"

#include "common/calendario.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "partners/orcamentos/orcamentos_habilis.h"
#include "partners/orcamentos/frmvendas_pemuoleo.h"
#include "partners/orcamentos/tela_trocas_oleo.h"
#include "partners/orcamentos/trocas_oleo.h"
#include "registry/employees/demo_funcionarios.h"
#include "sales/lista_itens.h"
#include "support/tabelas_habilis_teste.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTableWidget>

namespace {

class OrcamentosVendaTest : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        // The two tables as the Habilis system finds them.
        sqlServidor({TabelaOrcamentosHabilis(),
                     QStringLiteral("CREATE TABLE HABILIS_ORCAMENTO_PRODUTO (GRID BIGINT NOT NULL PRIMARY KEY, ORCAMENTO BIGINT, "
                                    "PRODUTO BIGINT, PRODUTO_NOME VARCHAR(45), PRODUTO_CODIGO VARCHAR(20), "
                                    "QUANTIDADE NUMERIC(12,4), PRECO_UNIT NUMERIC(12,3), VALOR NUMERIC(12,3) DEFAULT 0, "
                                    "VLR_DESC_PRODUTO NUMERIC(12,2) DEFAULT 0, VENDEDOR_NOME VARCHAR(45), "
                                    "HORA_ABASTEC INTEGER DEFAULT 0, HORA INTEGER DEFAULT 0, DATA INTEGER DEFAULT 0, "
                                    "CANCELAR CHAR(1) DEFAULT 'F', INDEXFIELD_PEMUAUT INTEGER DEFAULT 0, BICO INTEGER DEFAULT 0, "
                                    "TIPO INTEGER DEFAULT 0)")});
        frmMain().IntegracaoHabilis = true;
        abraTela();
    }
    void TearDown() override {
        frmMain().IntegracaoHabilis = false;
        VendaTeste::TearDown();
    }
    // A quote of the products (index, quantity, unit price) as the Habilis system writes it.
    void orcamento(int grid, const QList<std::tuple<int, const char*, const char*>>& itens) {
        QStringList sql{QStringLiteral("INSERT INTO HABILIS_ORCAMENTO (GRID, DATA, HORA, PLACA, STATUS, CARTAO) "
                                       "VALUES (%1, 0, 0, '', 'A', 'CARTAO%1')")
                            .arg(grid)};
        int n = 0;
        for (const auto& [produto, quantidade, preco] : itens)
            sql << QStringLiteral("INSERT INTO HABILIS_ORCAMENTO_PRODUTO (GRID, ORCAMENTO, PRODUTO, QUANTIDADE, PRECO_UNIT, "
                                  "VALOR) VALUES (%1, %2, %3, %4, %5, %4 * %5)")
                       .arg(grid * 100 + ++n)
                       .arg(grid)
                       .arg(produto)
                       .arg(QLatin1String(quantidade), QLatin1String(preco));
        sqlServidor(sql);
    }
};

}  // namespace

TEST_F(OrcamentosVendaTest, OrcamentoEntraInteiroComSuaColunaDeOrcamento) {
    orcamento(1, {{5, "1", "3.5"}, {6, "2", "4"}, {7, "1", "10"}});
    ASSERT_TRUE(tela().VendaOrcamentoHabilis(1));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 3);
    for (int linha = 1; linha <= 3; ++linha) EXPECT_EQ(tela().lista().celula(ColunaLista::Pedido, linha), "1");
    EXPECT_EQ(tela().ListeOrcamentosHabilisDaVenda(), QList<int64_t>{1});
    EXPECT_EQ(linhasOPN().size(), 3);
    EXPECT_EQ(tela().lista().celula(ColunaLista::Quantidade, 2), "2,000");
}

TEST_F(OrcamentosVendaTest, OrcamentoComItemQueOPDVNaoVendeNaoEntraNada) {
    orcamento(1, {{5, "1", "3.5"}, {1, "10", "5.899"}, {6, "1", "4"}});
    espereDialogo(QStringLiteral("ATENÇÃO"),
                  QStringLiteral("ATENÇÃO\r\rO ítem \"GASOLINA COMUM\" do orçamento não pode ser vendido no PDV.\r\r"
                                 "Nenhum ítem do orçamento foi registrado no cupom fiscal."));
    EXPECT_FALSE(tela().VendaOrcamentoHabilis(1));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 0);
    EXPECT_TRUE(linhasOPN().isEmpty());
    EXPECT_EQ(PDVBloqueandoOrcamento(1, false), 0);
}

// The screen refuses the third item (a fraction of a product sold by the unit): the two before it
// are cancelled in the document, none counts for the quote, and the quote is free again.
TEST_F(OrcamentosVendaTest, ItemRecusadoPelaTelaRetiraOsAnteriores) {
    orcamento(1, {{5, "1", "3.5"}, {6, "2", "4"}, {7, "1.5", "10"}});
    espereDialogo(QStringLiteral("Informação"), QStringLiteral("Venda fracionada NÃO permitida!"));
    espereMensagem(QStringLiteral("Entre com a quantidade do produto/serviço a ser vendida!"));
    espereDialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("Erro ao registrar venda dos ítens no cupom fiscal! Os ítens do "
                                                          "orçamento foram retirados do cupom; tente novamente."));
    EXPECT_FALSE(tela().VendaOrcamentoHabilis(1));
    EXPECT_TRUE(tela().ListeOrcamentosHabilisDaVenda().isEmpty());
    EXPECT_EQ(PDVBloqueandoOrcamento(1, false), 0);
    for (const QString& l : linhasOPN()) EXPECT_TRUE(l.endsWith("|T")) << l.toStdString();
}

namespace {

// The oil-change module's database beside the station's, with one finished order of three shop
// products whose mechanic is known.
class TrocasOleoVendaTest : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        EstadoMain& e = frmMain();
        e.BancoOleo = ConfigBancoDados();
        e.BancoOleo.Path = pastaServidor();
        Conexao c;
        c.BancoDados = pastaServidor() + "PEMUDB_OLEO.FDB";
        ASSERT_TRUE(c.crieBanco());
        ASSERT_TRUE(CrieTabelasTrocaOleo(c));
        c.desconecte();
        e.Config.OleoAtivo = true;
        ASSERT_TRUE(BD().FB_CONNECT_OLEO(false));
        rode(pastaServidor() + "PEMUDB_OLEO.FDB",
             {QStringLiteral("INSERT INTO ORCAMENTO (INDEXFIELD, PLACA, VALOR_TOTAL, INDEXFIELD_PEMU_OPERADOR, NOME_OPERADOR) "
                             "VALUES (1, 'ABC1D23', 27, 3, 'MECANICO')"),
              QStringLiteral("INSERT INTO ORCAMENTO_ITENS (INDEXFIELD, NUM_ITEM, PRECO_UNITARIO, QUANTIDADE, TOTAL_ITEM, "
                             "CODIGO_PISTA) VALUES (1, 1, 5, 1, 5, 5)"),
              QStringLiteral("INSERT INTO ORCAMENTO_ITENS (INDEXFIELD, NUM_ITEM, PRECO_UNITARIO, QUANTIDADE, TOTAL_ITEM, "
                             "CODIGO_PISTA) VALUES (1, 2, 6, 2, 12, 6)"),
              QStringLiteral("INSERT INTO ORCAMENTO_ITENS (INDEXFIELD, NUM_ITEM, PRECO_UNITARIO, QUANTIDADE, TOTAL_ITEM, "
                             "CODIGO_PISTA) VALUES (1, 3, 10, 1, 10, 7)")});
        abraTela();
    }
    void TearDown() override {
        frmMain().Config.OleoAtivo = false;
        VendaTeste::TearDown();
    }
    void oleo(const QStringList& comandos) { rode(pastaServidor() + "PEMUDB_OLEO.FDB", comandos); }
    // A second finished order, of two products, whose mechanic is known unless told otherwise.
    void segundaTroca(int mecanico = 3) {
        oleo({QStringLiteral("INSERT INTO ORCAMENTO (INDEXFIELD, PLACA, DESCRICAO_VEICULO, VALOR_TOTAL, "
                             "INDEXFIELD_PEMU_OPERADOR, NOME_OPERADOR, DATA_FIM) VALUES (2, 'XYZ9A87', 'GOL', 1234.5, %1, 'MECANICO', %2)")
                  .arg(mecanico)
                  .arg(DataToDiaSerial(QStringLiteral("15/03/2024"))),
              QStringLiteral("INSERT INTO ORCAMENTO_ITENS (INDEXFIELD, NUM_ITEM, CODIGO_BARRA, DESCRICAO, PRECO_UNITARIO, "
                             "QUANTIDADE, TOTAL_ITEM, CODIGO_PISTA) VALUES (2, 1, 7891234, 'FILTRO', 1200, 1, 1200, 8)"),
              QStringLiteral("INSERT INTO ORCAMENTO_ITENS (INDEXFIELD, NUM_ITEM, PRECO_UNITARIO, QUANTIDADE, TOTAL_ITEM, "
                             "CODIGO_PISTA) VALUES (2, 2, 34.5, 1, 34.5, 9)")});
    }
    QString linhaOleo() {
        Conexao c;
        c.BancoDados = pastaServidor() + "PEMUDB_OLEO.FDB";
        if (!c.conecte()) return {};
        Transacao t(&c);
        Consulta q(&c, &t);
        q.definaSQL(QStringLiteral("SELECT INDEXFIELD_PEMU_OPERADOR, NOME_OPERADOR FROM ORCAMENTO WHERE INDEXFIELD = 1"));
        if (!q.abra() || q.eof()) return {};
        return QString::number(q.campo("INDEXFIELD_PEMU_OPERADOR").inteiro()) + u'|' + q.campo("NOME_OPERADOR").texto().trimmed();
    }
    // "TO" typed with the text: the window of the orders, played by acao, which meets the boxes
    // of mensagens in that order.
    void troca(const QString& codigo, const std::function<int(TelaTrocasOleo&)>& acao, const QStringList& mensagens = {}) {
        operador_.conduza(QLatin1String(TfrmVendas_PEMUOleo::Nome), [acao](QDialog& d) {
            return acao(static_cast<TfrmVendas_PEMUOleo&>(d).logica());
        });
        for (const QString& m : mensagens) espereMensagem(m);
        tela().SelecioneTrocaOleo(codigo);
    }
};

}  // namespace

TEST_F(TrocasOleoVendaTest, TrocaEntraInteiraComSuaReferenciaEFicaReivindicada) {
    QList<TrocaOleo> trocas;
    ASSERT_TRUE(LeiaTrocasOleo(0, trocas));
    ASSERT_EQ(trocas.size(), 1);
    ASSERT_TRUE(tela().VendaTrocaOleoNaTela(trocas[0]));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 3);
    for (int linha = 1; linha <= 3; ++linha) {
        EXPECT_EQ(tela().lista().celula(ColunaLista::Ficha, linha), "TO-1");
        EXPECT_EQ(tela().lista().celula(ColunaLista::NomeFicha, linha), "TO-1 - ABC1D23");
    }
    EXPECT_EQ(tela().ListeTrocasOleoDaVenda(), QList<int64_t>{1});
    // Claimed by this till: the order is refused a second time, and nothing more enters.
    ASSERT_TRUE(LeiaTrocasOleo(1, trocas));
    EXPECT_EQ(trocas[0].pdv, frmMain().NumeroPDV);
    espereMensagem(QStringLiteral("Esta troca de óleo já foi registrada no cupom fiscal atual!"));
    EXPECT_FALSE(tela().VendaTrocaOleoNaTela(trocas[0]));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 3);
    // Once sold: marked with the coupon, the claim dropped.
    ASSERT_TRUE(RegistreVendaTrocasOleo({1}, 77, 123));
    ASSERT_TRUE(unRegistreVendaTemporariaTO(frmMain().NumeroPDV));
    ASSERT_TRUE(LeiaTrocasOleo(0, trocas));
    EXPECT_TRUE(trocas.isEmpty());
}

// "TO" with the number of an order that is not open lists every open one, the newest first; the
// cursor's order shows its items; Enter rings it up whole, tells the operator and goes on to the
// next order, and the order rung up is held by this till from then on.
TEST_F(TrocasOleoVendaTest, TheWindowListsTheOpenOrdersAndRingsUpTheOneUnderTheCursor) {
    segundaTroca();
    int vistas = 0;
    troca(
        QStringLiteral("TO99"),
        [&vistas](TelaTrocasOleo& l) {
        ++vistas;
        EXPECT_EQ(l.numeroDigitado(), 99);
        l.LeiaTrocasOleo();
        EXPECT_EQ(l.resultado(), 0);
        EXPECT_EQ(l.ordens().size(), 2);
        if (l.ordens().size() != 2) return -1;
        EXPECT_EQ(l.ordens()[0].colunas(), (QStringList{"00000002", "XYZ9A87", "GOL", "15/03/2024", "MECANICO", "1.234,50", "3", "",
                                                        "0", ""}));
        EXPECT_EQ(l.ordens()[1].colunas()[0], "00000001");
        EXPECT_EQ(l.itens().size(), 2);
        EXPECT_EQ(l.colunasItem(0).mid(0, 6), (QStringList{"00000007891234", "FILTRO", l.colunasItem(0)[2], "1.200,00",
                                                          "1,000", "1.200,00"}));
        l.bListaClick(1);
        EXPECT_EQ(l.itens().size(), 3);
        l.bListaDblClick();
        EXPECT_EQ(l.resultado(), 0);
        EXPECT_EQ(l.ordens()[1].colunas()[8], QString::number(frmMain().NumeroPDV));
        EXPECT_TRUE(l.gradesHabilitadas());
        l.bListaDblClick();
        l.Esc();
        return l.resultado();
        },
        {QStringLiteral("Venda registrada com SUCESSO!"), QStringLiteral("Esta troca de óleo já foi registrada no cupom fiscal atual!")});
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 3);
    EXPECT_EQ(tela().ListeTrocasOleoDaVenda(), QList<int64_t>{1});
}

// The only order listed closes the window once it is rung up, without the message; with no open
// order the window closes at once.
TEST_F(TrocasOleoVendaTest, TheOnlyOrderClosesTheWindowAndNoOrderClosesItAtOnce) {
    troca(QStringLiteral("TO1"), [](TelaTrocasOleo& l) {
        l.LeiaTrocasOleo();
        EXPECT_EQ(l.ordens().size(), 1);
        l.bListaDblClick();
        return l.resultado();
    });
    EXPECT_EQ(tela().ListeTrocasOleoDaVenda(), QList<int64_t>{1});
    ASSERT_TRUE(RegistreVendaTrocasOleo({1}, 77, 123));
    troca(QStringLiteral("TO"), [](TelaTrocasOleo& l) {
        l.LeiaTrocasOleo();
        EXPECT_TRUE(l.ordens().isEmpty());
        EXPECT_EQ(l.resultado(), -1);
        return l.resultado();
    });
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 3);
}

// An order another till holds is shown held by it and refused with its number.
TEST_F(TrocasOleoVendaTest, AnOrderHeldByAnotherTillIsRefusedWithItsNumber) {
    oleo({QStringLiteral("INSERT INTO ORCAMENTO_PROCESSANDO (INDEXFIELD, IDCOPIA) VALUES (1, 7)")});
    troca(
        QStringLiteral("TO"),
        [](TelaTrocasOleo& l) {
            l.LeiaTrocasOleo();
            EXPECT_EQ(l.ordens().size(), 1);
            EXPECT_TRUE(l.ordens()[0].retida());
            EXPECT_EQ(l.ordens()[0].colunas()[8], "7");
            l.bListaDblClick();
            l.Esc();
            return l.resultado();
        },
        {QStringLiteral("Esta troca de óleo está sendo recebida pelo PDV 7 neste momento!")});
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 0);
}

// An order nobody took responsibility for asks for the employee: none chosen, or a wrong
// password, writes nothing; his right password writes him into the order and rings it up.
TEST_F(TrocasOleoVendaTest, AnOrderWithoutItsEmployeeAsksForHimAndHisPassword) {
    OperadorDemo demo;
    ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    oleo({QStringLiteral("UPDATE ORCAMENTO SET INDEXFIELD_PEMU_OPERADOR = 0, NOME_OPERADOR = NULL")});
    troca(
        QStringLiteral("TO"),
        [this](TelaTrocasOleo& l) {
        l.LeiaTrocasOleo();
        l.bListaDblClick();
        EXPECT_TRUE(l.painel().visivel);
        EXPECT_FALSE(l.gradesHabilitadas());
        EXPECT_EQ(l.foco(), TelaTrocasOleo::Foco::Painel);
        l.F4();
        l.pnIdentificaUsuario_CodVendedorExit(QStringLiteral("2"));
        EXPECT_EQ(l.painel().codigo, "002");
        EXPECT_EQ(l.painel().nome, "GERENTE DEMO");
        EXPECT_EQ(l.painel().codigoPemu, 1002);
        l.F4();
        l.definaSenha(QStringLiteral("1234"));
        l.F4();
        EXPECT_TRUE(l.painel().visivel);
        EXPECT_EQ(linhaOleo(), "0|");
        l.definaSenha(QStringLiteral("4321"));
        l.F4();
        EXPECT_FALSE(l.painel().visivel);
        EXPECT_EQ(l.ordens()[0].colunas().mid(6), (QStringList{"1002", "2", QString::number(frmMain().NumeroPDV), "T"}));
        return l.resultado();
        },
        {QStringLiteral("Informe o funcionário responsável."), QStringLiteral("Senha de acesso inválida!"),
         QStringLiteral("Senha de acesso inválida!")});
    EXPECT_EQ(linhaOleo(), "1002|GERENTE DEMO");
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 3);
    EXPECT_EQ(tela().lista().celula(ColunaLista::Ficha, 1), "TO-1");
}

// The window itself: once shown it reads the orders into its grid, in the layout's widgets, and
// Enter on the grid rings the one order up and closes it.
TEST_F(TrocasOleoVendaTest, TheWindowShowsTheOrdersAndTakesEnterOnItsGrid) {
    operador_.conduza(QLatin1String(TfrmVendas_PEMUOleo::Nome), [](QDialog& d) {
        d.show();
        QCoreApplication::processEvents();
        auto* bLista = d.findChild<QTableWidget*>(QStringLiteral("bLista"));
        auto* bListaD = d.findChild<QTableWidget*>(QStringLiteral("bListaD"));
        EXPECT_TRUE(bLista && bListaD);
        if (!bLista || !bListaD) return -1;
        EXPECT_EQ(bLista->rowCount(), 1);
        EXPECT_EQ(bLista->item(0, 0)->text(), "00000001");
        EXPECT_EQ(bLista->horizontalHeaderItem(2)->text(), "Descrição do veículo");
        EXPECT_TRUE(bLista->isColumnHidden(8));
        EXPECT_EQ(bListaD->rowCount(), 3);
        EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("pnIdentificaUsuario"))->isVisible());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(bLista, &enter);
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    tela().SelecioneTrocaOleo(QStringLiteral("TO"));
    EXPECT_EQ(tela().lista().ReturnLinhaUltimoItem(), 3);
}
