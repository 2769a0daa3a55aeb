#include "cash/movimentos/forms/frmdespesas_main.h"

#include "cash/movimentos/cadastro_despesas.h"
#include "common/operador.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

void TfrmDespesas_Main::Execute() {
    TfrmDespesas_Main form;
    CadastroDespesas& c = form.logica();
    c.HabiliteBotoes(CadastroDespesas::Navegando);
    c.CarregueListaDespesas();
    form.atualize();
    form.Lista()->setFocus();
    operador().exibaModal(form, QLatin1String(NomeForma));
}

TfrmDespesas_Main::TfrmDespesas_Main(QWidget* pai)
    : TfrmCadastroCodigoDescricao(std::make_unique<CadastroDespesas>(), NomeForma, "Despesas", 30, 4, pai) {
    setMinimumSize(560, 360);
    mantenhaCursor_ = true;
    grade_->setRowStretch(3, 1);
    grade_->setColumnStretch(0, 1);
    grade_->setColumnStretch(1, 1);
    for (const auto& [tecla, botao] : botoes_) botao->setFocusPolicy(Qt::NoFocus);
}

CadastroDespesas& TfrmDespesas_Main::logica() { return static_cast<CadastroDespesas&>(cadastro()); }

bool TfrmDespesas_Main::teclaNaLista(const QKeyEvent& tecla) {
    if (tecla.modifiers() != Qt::NoModifier) return false;
    // In the list these run whether or not their buttons are enabled.
    switch (tecla.key()) {
    case Qt::Key_Delete: logica().btnExcluirClick(); return true;
    case Qt::Key_F2: logica().btnNovoClick(); return true;
    case Qt::Key_F4: logica().btnSalvarClick(); return true;
    default: return false;
    }
}

void TfrmDespesas_Main::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4 && (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;
    TfrmCadastroCodigoDescricao::keyPressEvent(evento);
}
