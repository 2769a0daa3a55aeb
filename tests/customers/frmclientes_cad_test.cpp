#include "clientes_teste.h"

#include "customers/forms/frmclientes_cad.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QComboBox>
#include <QPushButton>

#include <QLineEdit>
#include <QTableWidget>

namespace {

class JanelaCadastroClientes : public ClientesTeste {};

TEST_F(JanelaCadastroClientes, TheWindowShowsTheListAndTheKeysReachTheRules) {
    cadastre({cliente(1, "ANA", 100), cliente(2, "BIA", 200)});
    TfrmClientes_CAD f;
    f.logica().FormShow();
    f.atualize();
    auto* lista = f.findChild<QTableWidget*>(QStringLiteral("Lista"));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->rowCount(), 2);
    EXPECT_EQ(lista->item(1, 0)->text(), "BIA");
    EXPECT_EQ(lista->item(1, 1)->text(), "0000000000200");
    for (QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(&f, tamanho);
        EXPECT_TRUE(ControlesForaDeLayout(&f).isEmpty()) << ControlesForaDeLayout(&f).join(", ").toStdString();
        EXPECT_TRUE(ControlesForaDaJanela(&f).isEmpty()) << ControlesForaDaJanela(&f).join(", ").toStdString();
    }
    EXPECT_TRUE(f.FormKeyDown(Qt::Key_F5, Qt::NoModifier));
    EXPECT_TRUE(f.logica().editando());
    EXPECT_FALSE(f.FormKeyDown(Qt::Key_F5, Qt::ControlModifier));
    EXPECT_TRUE(f.FormKeyDown(Qt::Key_F6, Qt::NoModifier));
    EXPECT_FALSE(f.logica().editando());
}

TEST_F(JanelaCadastroClientes, TheSearchFindsByPartOfTheNameInTurnAndByCode) {
    cadastre({cliente(1, "ANA SOUZA", 100), cliente(2, "BIA SOUZA", 200), cliente(3, "CARLOS", 300)});
    TfrmClientes_CAD f;
    f.logica().FormShow();
    f.atualize();
    OperadorRoteirizado op;
    QStringList selecionados;
    op.conduza(TfrmClientes_Search::NomeForma, [&](QDialog& d) {
        auto& b = static_cast<TfrmClientes_Search&>(d);
        DimensioneJanela(&b, b.sizeHint());
        EXPECT_TRUE(ControlesForaDeLayout(&b).isEmpty()) << ControlesForaDeLayout(&b).join(", ").toStdString();
        b.busca()->setText(QStringLiteral("SOUZA"));
        for (int i = 0; i < 2; ++i) {
            b.pesquise();
            selecionados << f.logica().lista().at(f.logica().selecionado()).nome;
            EXPECT_EQ(b.botao()->text(), QString::fromUtf8("Próximo"));
        }
        b.pesquise();  // past the last match
        EXPECT_EQ(b.botao()->text(), "Pesquisar");
        b.campo()->setCurrentIndex(1);
        b.busca()->setText(QStringLiteral("300"));
        b.pesquise();
        EXPECT_EQ(b.busca()->text(), "0000000000300");
        selecionados << f.logica().lista().at(f.logica().selecionado()).nome;
        b.busca()->setText(QStringLiteral("3X"));
        b.pesquise();
        b.busca()->setText(QStringLiteral("999"));
        b.pesquise();
        return 0;
    });
    op.responda(mrOk).responda(mrOk).responda(mrOk);
    EXPECT_TRUE(f.FormKeyDown(Qt::Key_F3, Qt::NoModifier));
    EXPECT_EQ(selecionados, QStringList({"ANA SOUZA", "BIA SOUZA", "CARLOS"}));
    QStringList textos;
    for (const PedidoOperador& p : op.pedidos()) textos << p.texto;
    EXPECT_EQ(textos, QStringList({QString::fromUtf8("Fim de Pesquisa Por \"SOUZA\""),
                                   QString::fromUtf8("Código de Identificação do Cliente Inválido!"),
                                   QString::fromUtf8("Código de Identificação \"0000000000999\" Não Encontrado!")}));
}

}  // namespace
