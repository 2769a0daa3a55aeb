#include "cash/forms/frmvendas_selecaocaixa.h"
#include "common/texto.h"

#include "cash/selecao_caixa.h"

#include "common/mensagens.h"
#include "common/operador.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {


}  // namespace

int32_t TfrmVendas_SelecaoCaixa::Execute() {
    TfrmVendas_SelecaoCaixa form;
    if (!form.logica().CarregueCaixasAbertos()) {
        MostreMensagem(Utf8("Este é o único caixa aberto no momento!"));
        return -1;
    }
    form.atualize();
    operador().exibaModal(form, QLatin1String(NomeForma));
    return form.resultado_;
}

TfrmVendas_SelecaoCaixa::TfrmVendas_SelecaoCaixa(QWidget* pai) : QDialog(pai), logica_(std::make_unique<SelecaoCaixa>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("   Seleção de caixa"));
    auto* layout = new QVBoxLayout(this);
    grade_ = new QTableWidget(this);
    grade_->setObjectName("bLista");
    grade_->setColumnCount(3);
    grade_->setHorizontalHeaderLabels({Utf8("Caixa"), Utf8("Responsável"), Utf8("Data/hora abertura")});
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->verticalHeader()->hide();
    layout->addWidget(grade_);
    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(Utf8("ENTER - Selecionar caixa"), this);
    auto* sair = new QPushButton(Utf8("ESC - Retornar"), this);
    botoes->addWidget(ok);
    botoes->addWidget(sair);
    layout->addLayout(botoes);
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha) { logica_->selecione(linha); });
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this] { btnOkClick(); });
    connect(ok, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(sair, &QPushButton::clicked, this, [this] { done(-1); });
}

void TfrmVendas_SelecaoCaixa::atualize() {
    grade_->setRowCount(int(logica_->linhas().size()));
    for (int i = 0; i < logica_->linhas().size(); ++i) {
        const auto& l = logica_->linhas()[i];
        grade_->setItem(i, 0, new QTableWidgetItem(l.Caixa));
        grade_->setItem(i, 1, new QTableWidgetItem(l.Responsavel));
        grade_->setItem(i, 2, new QTableWidgetItem(l.Abertura));
    }
    grade_->selectRow(logica_->selecionada());
}

void TfrmVendas_SelecaoCaixa::btnOkClick() {
    resultado_ = logica_->btnOkClick();
    if (logica_->fechar()) done(resultado_ > 0 ? 1 : -1);
    else grade_->setFocus();
}

void TfrmVendas_SelecaoCaixa::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (evento->key() == Qt::Key_F4 && mods) return;  // Ctrl+F4 and Alt+F4 do not close it
    if (evento->key() == Qt::Key_Escape) {
        resultado_ = -1;
        done(-1);
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        btnOkClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}

TfrmVendas_SelecaoCaixa::~TfrmVendas_SelecaoCaixa() = default;
