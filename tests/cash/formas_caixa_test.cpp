// The shift windows on screen (offscreen platform), driven as the operator would: their keys
// reach the rules and what the rules decide shows in the widgets.
#include "caixa_fixture.h"

#include "cash/abertura.h"
#include "cash/caixas.h"
#include "cash/cadastro_caixas.h"
#include "cash/forms/frmcaixas_abertos.h"
#include "closing/caixas/frmcaixas_abertos_list.h"
#include "cash/forms/frmcaixas_cad.h"
#include "closing/caixas/frmvendas_movimento_caixa_select.h"
#include "cash/forms/frmvendas_operador.h"
#include "cash/forms/frmvendas_selecaocaixa.h"
#include "closing/caixas/movimentos_caixa.h"
#include "cash/operador_turno.h"
#include "cash/turnos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class FormasCaixaTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        graveCaixa(1, "PISTA", 11);
        graveCaixa(2, "LOJA", 12);
        cadastros.listaFuncionarios = {{7, false, 10, 70, "JOAO"}, {8, false, 20, 80, "MARIA"}};
        cadastros.senhas = {{8, "XYZ"}};
        cadastros.listaBicos = {{1, false, 1, 31, 5, "BICO 1", Valor::deInteiro(10)}};
    }
};

TEST_F(FormasCaixaTest, AberturaPelaJanela) {
    configCaixa().PedirTrocoInicial = true;
    EtapasAbertura semEtapas;
    operador.conduza(TfrmCaixas_Abertos::NomeForma, [](QDialog& d) {
        auto& f = static_cast<TfrmCaixas_Abertos&>(d);
        EXPECT_EQ(f.Caixa()->count(), 2);
        EXPECT_EQ(f.Caixa()->currentText(), "LOJA");
        EXPECT_EQ(f.Func()->count(), 2);
        EXPECT_EQ(f.btnBicos()->text(), "1 &Bico selecionado");
        EXPECT_EQ(f.Lista()->topLevelItemCount(), 1);
        EXPECT_EQ(f.Lista()->topLevelItem(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(f.DataAbertura()->text(), "15/12/2026");
        f.Caixa()->setCurrentIndex(1);  // PISTA
        f.Func()->setCurrentIndex(1);   // MARIA
        f.Lista()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(f.btnBicos()->text(), "0 &Bicos selecionados");
        f.logica().definaValor("12,5");
        EXPECT_TRUE(f.logica().ValorExit());
        EXPECT_EQ(f.Valor()->text(), "12,50");
        QTest::keyClick(&f, Qt::Key_F4);
        return f.logica().resultado();
    });
    EXPECT_EQ(TfrmCaixas_Abertos::Execute(semEtapas), 1);
    EXPECT_EQ(valor("SELECT CAIXA || '|' || RESPONSAVEL || '|' || BICOS || '|' || VALOR_ABERTURA FROM CAIXAS_TOTAL"),
              "1|8||12.50");

    // Esc in the register box leaves.
    operador.conduza(TfrmCaixas_Abertos::NomeForma, [](QDialog& d) {
        auto& f = static_cast<TfrmCaixas_Abertos&>(d);
        f.Caixa()->setFocus();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        f.FormKeyDown(&esc);
        return f.logica().resultado();
    });
    EXPECT_EQ(TfrmCaixas_Abertos::Execute(semEtapas), -1);
}

TEST_F(FormasCaixaTest, ListaPelaJanelaEscolheOTurno) {
    insiraTurno(turno(2000002, 1, 7));
    insiraTurno(turno(2000003, 2, 8));
    QList<int32_t> entregues;
    servicosCaixa().AbraTelaVendas = [&](const RegCaixaTotal& t, auto&&...) { entregues << t.leia<"INDEXFIELD">(); };
    QPointer<TfrmCaixas_Abertos_List> lista = TfrmCaixas_Abertos_List::CarregueListaCaixasAbertos();
    ASSERT_TRUE(lista);
    EXPECT_EQ(TfrmCaixas_Abertos_List::instancia(), lista.data());
    ASSERT_EQ(lista->Lista()->topLevelItemCount(), 2);
    EXPECT_EQ(lista->Lista()->topLevelItem(0)->text(0), "LOJA");
    EXPECT_EQ(lista->Lista()->topLevelItem(1)->text(1), "JOAO");
    lista->Lista()->setCurrentItem(lista->Lista()->topLevelItem(1));
    QTest::keyClick(lista->Lista(), Qt::Key_Return);
    EXPECT_EQ(entregues, QList<int32_t>({2000002}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(lista);  // the list closes once a shift was chosen
}

TEST_F(FormasCaixaTest, CadastroPelaJanela) {
    operador.conduza(TfrmCaixas_CAD::NomeForma, [](QDialog& d) {
        auto& f = static_cast<TfrmCaixas_CAD&>(d);
        EXPECT_EQ(f.Lista()->count(), 2);
        EXPECT_EQ(f.Desc()->text(), "PISTA");
        QTest::keyClick(&f, Qt::Key_F2);
        QTest::keyClicks(f.Desc(), "CONVENIENCIA");
        QTest::keyClick(&f, Qt::Key_F4);
        EXPECT_EQ(f.Lista()->count(), 3);
        return int(mrOk);
    });
    TfrmCaixas_CAD::Execute();
    RegCaixa r;
    ASSERT_TRUE(LeiaRegCaixa(3, r));
    EXPECT_EQ(r.leia<"DESCRICAO">(), "CONVENIENCIA");
}

TEST_F(FormasCaixaTest, EscolhaDeCaixaPelaJanela) {
    insiraTurno(turno(2000002, 1, 7));
    operador.responda(mrOk);
    EXPECT_EQ(TfrmVendas_SelecaoCaixa::Execute(), -1);
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Este é o único caixa aberto no momento!"));

    insiraTurno(turno(2000003, 2, 8));
    operador.conduza(TfrmVendas_SelecaoCaixa::NomeForma, [](QDialog& d) {
        auto& f = static_cast<TfrmVendas_SelecaoCaixa&>(d);
        EXPECT_EQ(f.bLista()->rowCount(), 2);
        f.bLista()->setCurrentCell(1, 0);
        QTest::keyClick(&f, Qt::Key_Return);
        return f.result();
    });
    EXPECT_EQ(TfrmVendas_SelecaoCaixa::Execute(), 2000003);
    EXPECT_EQ(frmMain().CaixaAtual, 2000003);
}

TEST_F(FormasCaixaTest, OperadorPelaJanela) {
    insiraTurno(turno(2000002, 1, 7));
    operador.conduza(TfrmVendas_Operador::NomeForma, [](QDialog& d) {
        auto& f = static_cast<TfrmVendas_Operador&>(d);
        f.logica().definaCodigo("20");
        f.logica().CodVendedorExit();
        QTest::keyClicks(f.Senha(), "xyz");
        QTest::keyClick(&f, Qt::Key_F4);
        return f.logica().resultado();
    });
    int32_t indice = 0;
    QString nome;
    EXPECT_EQ(TfrmVendas_Operador::Execute(2000002, indice, nome), 80);
    EXPECT_EQ(indice, 8);
    EXPECT_EQ(nome, "MARIA");

    operador.responda(mrOk);
    EXPECT_EQ(TfrmVendas_Operador::Execute(2000099, indice, nome), 0);
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("Não Foi Possível Abrir as Informações do Caixa Aberto Solicitado!"));
}

TEST_F(FormasCaixaTest, MenuDeLancamentosPelaJanela) {
    insiraTurno(turno(2000002, 1, 7));
    QList<int32_t> suprimentos;
    EntradasMovimentosCaixa entradas;
    entradas.Suprimento = [&](int32_t t) { suprimentos << t; };
    operador.conduza(TfrmVendas_Movimento_Caixa_Select::NomeForma, [](QDialog& d) {
        auto& f = static_cast<TfrmVendas_Movimento_Caixa_Select&>(d);
        EXPECT_EQ(f.Lista()->topLevelItem(1)->text(1), "Suprimento");
        QTest::keyClick(&f, Qt::Key_2);
        QTest::keyClick(&f, Qt::Key_Return);
        return -1;
    });
    EXPECT_EQ(TfrmVendas_Movimento_Caixa_Select::Execute(1, 2000002, entradas), -1);
    EXPECT_EQ(suprimentos, QList<int32_t>({2000002}));
}

// With every entry a station may offer, the menu shows them all whole, without scrolling.
TEST_F(FormasCaixaTest, MenuDeLancamentosMostraTodasAsOpcoesInteiras) {
    insiraTurno(turno(2000002, 1, 7));
    EntradasMovimentosCaixa s;
    const auto nada = [](int32_t) {};
    for (auto* f : {&s.Sangria, &s.Suprimento, &s.Despesa, &s.Receita, &s.Vale, &s.PagamentoFatura,
                    &s.Inventario, &s.EmissaoValeCompra, &s.Afericao, &s.RecebimentoChequeDevolvido,
                    &s.CartoesRFID, &s.PagamentoCliente, &s.NotasSerieD})
        *f = nada;
    s.TrocaValores = [](int32_t, int32_t) {};
    operador.conduza(TfrmVendas_Movimento_Caixa_Select::NomeForma, [](QDialog& d) {
        auto& f = static_cast<TfrmVendas_Movimento_Caixa_Select&>(d);
        f.show();
        QApplication::processEvents();
        QTreeWidget* lista = f.Lista();
        EXPECT_GE(lista->topLevelItemCount(), 10);
        EXPECT_FALSE(lista->verticalScrollBar()->isVisible());
        EXPECT_FALSE(lista->horizontalScrollBar()->isVisible());
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = lista->topLevelItem(i);
            EXPECT_LE(lista->fontMetrics().horizontalAdvance(item->text(1)), lista->columnWidth(1))
                << item->text(1).toStdString();
        }
        return -1;
    });
    EXPECT_EQ(TfrmVendas_Movimento_Caixa_Select::Execute(1, 2000002, s), -1);
}

}  // namespace
