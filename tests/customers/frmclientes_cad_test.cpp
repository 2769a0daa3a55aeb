#include "clientes_teste.h"

#include "customers/forms/frmclientes_cad.h"
#include "support/janelas.h"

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

}  // namespace
