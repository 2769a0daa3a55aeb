#include "cash/forms/frmcaixas_cad.h"

#include "cash/cadastro_caixas.h"
#include "common/operador.h"
#include "common/texto.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

void TfrmCaixas_CAD::Execute() {
    TfrmCaixas_CAD form;
    CadastroCaixas& c = form.logica();
    c.CarregueListaCaixas();
    c.HabiliteBotoes(CadastroCaixas::Navegando);
    if (!c.linhas().isEmpty()) c.selecione(0);
    form.atualize();
    operador().exibaModal(form, QLatin1String(NomeForma));
}

TfrmCaixas_CAD::TfrmCaixas_CAD(QWidget* pai)
    : TfrmCadastroCodigoDescricao(std::make_unique<CadastroCaixas>(), NomeForma, "Cadastro de Caixas", 40, 5, pai) {
    acerto_ = new QLabel(Utf8("Caixa reservado para acerto do sistema"), this);
    grade_->addWidget(acerto_, 3, 1);
}

CadastroCaixas& TfrmCaixas_CAD::logica() { return static_cast<CadastroCaixas&>(cadastro()); }

void TfrmCaixas_CAD::atualize() {
    TfrmCadastroCodigoDescricao::atualize();
    acerto_->setVisible(logica().acertoVisivel());
}

bool TfrmCaixas_CAD::teclaNaLista(const QKeyEvent& tecla) {
    if (tecla.key() != Qt::Key_Delete) return false;
    logica().FormKeyDown(Qt::Key_F8, Qt::NoModifier);
    return true;
}
