#include "fiscal/forms/frmecf_comandos.h"

#include "fiscal/comandos/comandos_ecf.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmECF_Comandos::TfrmECF_Comandos(ComandosECF& logica, QWidget* pai) : QDialog(pai), logica_(logica) {
    setWindowTitle(QStringLiteral("   Opções adicionais"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Selecione a opção desejada :"), this));
    grade_ = new QTableWidget(this);
    grade_->setColumnCount(2);
    grade_->horizontalHeader()->hide();
    grade_->verticalHeader()->hide();
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    const auto& opcoes = logica_.opcoes();
    grade_->setRowCount(opcoes.size());
    for (int i = 0; i < opcoes.size(); ++i) {
        grade_->setItem(i, 0, new QTableWidgetItem(opcoes[i].texto));
        grade_->setItem(i, 1, new QTableWidgetItem(opcoes[i].codigo < 0 ? QString() : QString::number(opcoes[i].codigo)));
        const int c = opcoes[i].codigo;
        if (c == 2) grade_->item(i, 0)->setForeground(Qt::red);
        else if (c == 911 || c == 1 || c == 20) grade_->item(i, 0)->setForeground(Qt::darkYellow);
    }
    if (!opcoes.isEmpty()) grade_->selectRow(0);
    layout->addWidget(grade_);
    layout->addWidget(new QLabel(QStringLiteral("ESC - Sair          ENTER - Executar"), this));
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this] { btnExeClick(); });
    setMinimumSize(560, 480);
}

void TfrmECF_Comandos::btnExeClick() {
    logica_.execute(grade_->currentRow());
    grade_->setFocus();
}

void TfrmECF_Comandos::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        btnExeClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}
