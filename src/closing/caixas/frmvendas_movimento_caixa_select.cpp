#include "closing/caixas/frmvendas_movimento_caixa_select.h"
#include "common/texto.h"

#include "closing/caixas/movimentos_caixa.h"
#include "common/operador.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

int TfrmVendas_Movimento_Caixa_Select::Execute(int daTelaVendas, int32_t turno) {
    return Execute(daTelaVendas, turno, EntradasMovimentosCaixaDaEstacao());
}

int TfrmVendas_Movimento_Caixa_Select::Execute(int daTelaVendas, int32_t turno, EntradasMovimentosCaixa entradas) {
    TfrmVendas_Movimento_Caixa_Select form;
    form.logica().entradas = std::move(entradas);
    form.logica().Prepare(daTelaVendas == 1, turno);
    form.logica().FormShow();
    return operador().exibaModal(form, QLatin1String(NomeForma));
}

TfrmVendas_Movimento_Caixa_Select::TfrmVendas_Movimento_Caixa_Select(QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<MenuMovimentosCaixa>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("   Lançamentos"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Utf8("Selecione a opção desejada :"), this));
    lista_ = new QTreeWidget(this);
    lista_->setObjectName("Lista");
    lista_->setColumnCount(2);
    lista_->header()->hide();
    lista_->setRootIsDecorated(false);
    lista_->setColumnWidth(0, 25);
    lista_->setColumnWidth(1, 450);
    layout->addWidget(lista_);
    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(Utf8("ENTER - Executar"), this);
    auto* cancelar = new QPushButton(Utf8("ESC - Cancelar"), this);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    connect(lista_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) logica_->selecione(lista_->indexOfTopLevelItem(item));
    });
    connect(lista_, &QTreeWidget::itemDoubleClicked, this, [this] { logica_->btnOKClick(); });
    connect(ok, &QPushButton::clicked, this, [this] { logica_->btnOKClick(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { done(-1); });
    logica_->aoMudar = [this] { atualize(); };
}

TfrmVendas_Movimento_Caixa_Select::~TfrmVendas_Movimento_Caixa_Select() = default;

void TfrmVendas_Movimento_Caixa_Select::atualize() {
    lista_->clear();
    for (const auto& o : logica_->opcoes()) new QTreeWidgetItem(lista_, {o.Legenda, o.Descricao});
    if (logica_->selecionada() >= 0) lista_->setCurrentItem(lista_->topLevelItem(logica_->selecionada()));
    ajusteTamanho();
    lista_->setFocus();
}

// Every entry on view, none cut: the menu grows with the entries the station offers. Measured
// again once shown, when the window's style has given the rows their real height.
void TfrmVendas_Movimento_Caixa_Select::ajusteTamanho() {
    // Measured from the texts: the view's own hints only look at the rows in sight.
    const int linhas = lista_->topLevelItemCount();
    int largura = 0;
    for (int i = 0; i < linhas; ++i)
        largura = std::max(largura, lista_->fontMetrics().horizontalAdvance(lista_->topLevelItem(i)->text(1)));
    lista_->setColumnWidth(1, largura + 16);
    const int altura = linhas > 0 ? lista_->sizeHintForRow(0) * linhas : 0;
    const int moldura = 2 * lista_->frameWidth() + 4;
    lista_->setMinimumSize(lista_->columnWidth(0) + lista_->columnWidth(1) + moldura, altura + moldura);
    adjustSize();
}

void TfrmVendas_Movimento_Caixa_Select::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    ajusteTamanho();
}

void TfrmVendas_Movimento_Caixa_Select::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (evento->key() == Qt::Key_F4 && mods) return;
    if (evento->key() == Qt::Key_Escape) {
        done(-1);
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        logica_->btnOKClick();
        return;
    }
    if (!evento->text().isEmpty() && logica_->selecionePorTecla(evento->text())) return;
    QDialog::keyPressEvent(evento);
}
