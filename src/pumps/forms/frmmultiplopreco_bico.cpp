#include "pumps/forms/frmmultiplopreco_bico.h"

#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "pumps/precos_bombas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget* gradeMultiplosPrecos(QWidget* pai, const QStringList& titulos) {
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QTableWidgetItem* celulaMultiplosPrecos(const QString& texto, const QColor& cor = {}, bool direita = false) {
    auto* c = new QTableWidgetItem(texto);
    if (cor.isValid()) {
        c->setForeground(cor);
        QFont f = c->font();
        f.setBold(true);
        c->setFont(f);
    }
    if (direita) c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return c;
}

}  // namespace

void TfrmMultiploPreco_Bico::Execute() {
    TfrmMultiploPreco_Bico tela;
    if (!tela.logica().carregue()) return;
    tela.mostre();
    operador().exibaModal(tela, QLatin1String(NomeForma));
}

TfrmMultiploPreco_Bico::TfrmMultiploPreco_Bico(QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<TelaMultiplosPrecos>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("Múltiplos preços por bico"));
    setMinimumSize(520, 420);
    auto* layout = new QVBoxLayout(this);
    bicos_ = gradeMultiplosPrecos(this, {Utf8("Bico"), Utf8("Descrição"), Utf8("Preço padrão")});
    bicos_->setColumnWidth(1, 260);
    layout->addWidget(bicos_, 1);
    auto* botoes = new QHBoxLayout;
    selecionarBico_ = new QPushButton(Utf8("(ENTER) Selecionar"), this);
    sair_ = new QPushButton(Utf8("(ESC) Retornar"), this);
    botoes->addStretch(1);
    botoes->addWidget(selecionarBico_);
    botoes->addWidget(sair_);
    layout->addLayout(botoes);
    painel_ = new QGroupBox(Utf8("Selecione o novo preço para o bico"), this);
    auto* dentro = new QVBoxLayout(painel_);
    numero_ = new QLabel(painel_);
    dentro->addWidget(numero_);
    precos_ = gradeMultiplosPrecos(painel_, {Utf8("Descrição"), Utf8("Preço R$")});
    precos_->setColumnWidth(0, 280);
    dentro->addWidget(precos_, 1);
    auto* botoesPainel = new QHBoxLayout;
    selecionarPreco_ = new QPushButton(Utf8("(ENTER) Selecionar"), painel_);
    retornar_ = new QPushButton(Utf8("(ESC) Retornar"), painel_);
    botoesPainel->addStretch(1);
    botoesPainel->addWidget(selecionarPreco_);
    botoesPainel->addWidget(retornar_);
    dentro->addLayout(botoesPainel);
    layout->addWidget(painel_, 1);
    connect(selecionarBico_, &QPushButton::clicked, this, [this] {
        bicos_->setFocus();
        selecione();
    });
    connect(sair_, &QPushButton::clicked, this, &QDialog::reject);
    connect(selecionarPreco_, &QPushButton::clicked, this, [this] {
        precos_->setFocus();
        selecione();
    });
    connect(retornar_, &QPushButton::clicked, this, [this] { retorne(); });
    connect(bicos_, &QTableWidget::cellDoubleClicked, this, [this] { selecione(); });
    connect(precos_, &QTableWidget::cellDoubleClicked, this, [this] { selecione(); });
}

TfrmMultiploPreco_Bico::~TfrmMultiploPreco_Bico() = default;

void TfrmMultiploPreco_Bico::mostre() {
    const TelaMultiplosPrecos& l = *logica_;
    const int atual = qMax(0, bicos_->currentRow());
    bicos_->setRowCount(int(l.bicos.size()));
    for (int i = 0; i < int(l.bicos.size()); ++i) {
        const BicoVariosPrecos& b = l.bicos[size_t(i)];
        bicos_->setItem(i, 0, celulaMultiplosPrecos(IntToStrZeros(2, b.codigoVenda), QColor(Qt::darkRed)));
        bicos_->setItem(i, 1, celulaMultiplosPrecos(b.descricao));
        bicos_->setItem(i, 2, celulaMultiplosPrecos(ValorToTextoMilhar(3, b.precoPadrao), QColor(Qt::darkGreen), true));
    }
    if (bicos_->rowCount() > 0) bicos_->setCurrentCell(qMin(atual, bicos_->rowCount() - 1), 0);
    painel_->setVisible(l.painelVisivel());
    // While the panel is up, the list is not reached by Tab.
    bicos_->setFocusPolicy(l.painelVisivel() ? Qt::ClickFocus : Qt::StrongFocus);
    if (!l.painelVisivel()) return;
    const BicoVariosPrecos& b = l.bicos[size_t(l.escolhido)];
    numero_->setText(Utf8("Bico ") + IntToStrZeros(2, b.codigoVenda));
    precos_->setRowCount(int(b.precos.size()));
    for (int i = 0; i < int(b.precos.size()); ++i) {
        precos_->setItem(i, 0, celulaMultiplosPrecos(b.precos[size_t(i)].descricao));
        precos_->setItem(i, 1,
                         celulaMultiplosPrecos(ValorToTextoMilhar(3, b.precos[size_t(i)].preco), QColor(Qt::darkGreen), true));
    }
    if (precos_->rowCount() > 0) precos_->setCurrentCell(0, 0);
}

void TfrmMultiploPreco_Bico::selecione() {
    if (!logica_->painelVisivel() || bicos_->hasFocus()) {
        if (logica_->escolhaBico(bicos_->currentRow())) {
            mostre();
            precos_->setFocus();
        }
        return;
    }
    for (QPushButton* b : {selecionarBico_, sair_, selecionarPreco_, retornar_}) b->setEnabled(false);
    const bool fecha = logica_->escolhaPreco(precos_->currentRow());
    for (QPushButton* b : {selecionarBico_, sair_, selecionarPreco_, retornar_}) b->setEnabled(true);
    if (fecha) accept();
}

void TfrmMultiploPreco_Bico::retorne() {
    logica_->retorne();
    mostre();
    bicos_->setFocus();
}

void TfrmMultiploPreco_Bico::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: selecione(); return;
    case Qt::Key_Escape:
        if (logica_->painelVisivel()) retorne();
        else reject();
        return;
    default: QDialog::keyPressEvent(evento);
    }
}
