#include "common/operador.h"

#include "support/operador_roteirizado.h"

#include <QDialog>

#include <gtest/gtest.h>

TEST(Operador, ScriptAnswersInOrderAndDrivesModalForms) {
    OperadorRoteirizado op;
    op.responda(mrYes).responda(mrOk, "1234").conduza("TfrmTeste", [](QDialog& d) {
        d.setWindowTitle("visto");
        return int(mrOk);
    });
    PedidoOperador p;
    p.tipo = TipoPedido::Pergunta;
    EXPECT_EQ(operador().responda(p).codigo, mrYes);
    p.tipo = TipoPedido::Texto;
    EXPECT_EQ(operador().responda(p).texto, "1234");
    QDialog dialogo;
    EXPECT_EQ(operador().exibaModal(dialogo, "TfrmTeste"), mrOk);
    EXPECT_EQ(dialogo.windowTitle(), "visto");
}
