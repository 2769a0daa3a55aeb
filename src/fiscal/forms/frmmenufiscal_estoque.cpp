#include "fiscal/forms/frmmenufiscal_estoque.h"

#include "common/operador.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmMenuFiscal_Estoque::TfrmMenuFiscal_Estoque(QWidget* pai) : QDialog(pai) {
    setObjectName(QStringLiteral("TfrmMenuFiscal_Estoque"));
    setWindowTitle(QStringLiteral("   Estoque parcial"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Informe o código ou descrição do produto desejado :"), this));
    codigo_ = new QLineEdit(this);
    layout->addWidget(codigo_);
    layout->addWidget(new QLabel(QStringLiteral("Produto(s) selecionado(s):"), this));
    lista_ = new QTableWidget(this);
    lista_->setColumnCount(2);
    lista_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição")});
    lista_->verticalHeader()->hide();
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(lista_);
    layout->addWidget(new QLabel(QStringLiteral("ENTER - Localizar     F4 - Processar     ESC - Sair"), this));
    connect(codigo_, &QLineEdit::returnPressed, this, &TfrmMenuFiscal_Estoque::Localize);
    setMinimumSize(520, 360);
}

void TfrmMenuFiscal_Estoque::EscolhaItens(QStringList& produtos, QStringList& combustiveis) {
    produtos.clear();
    combustiveis.clear();
    TfrmMenuFiscal_Estoque forma;
    operador().exibaModal(forma, QStringLiteral("TfrmMenuFiscal_Estoque"));
    if (forma.processado_) forma.logica_.Processe(produtos, combustiveis);
}

void TfrmMenuFiscal_Estoque::Localize() {
    if (codigo_->text().trimmed().isEmpty()) return;
    logica_.Localize(codigo_->text());
    codigo_->clear();
    mostre();
}

void TfrmMenuFiscal_Estoque::Processe() {
    processado_ = true;
    accept();
}

void TfrmMenuFiscal_Estoque::mostre() {
    const auto& itens = logica_.itens();
    lista_->setRowCount(itens.size());
    for (int i = 0; i < itens.size(); ++i) {
        lista_->setItem(i, 0, new QTableWidgetItem(itens[i].codigo));
        lista_->setItem(i, 1, new QTableWidgetItem(itens[i].descricao));
    }
}

void TfrmMenuFiscal_Estoque::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_F4:
        Processe();
        return;
    case Qt::Key_Delete:
        if (lista_->hasFocus()) {
            logica_.Remova(lista_->currentRow());
            mostre();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (!codigo_->hasFocus()) {
            codigo_->setFocus();
            codigo_->selectAll();
            return;
        }
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;  // the code field's own Enter finds; a stray Enter closes nothing
    default:
        break;
    }
    QDialog::keyPressEvent(evento);
}
