#include "sales/frmvendas_selecao_kit_produto.h"

#include "common/formularios.h"
#include "sales/selecao_kit_produto.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmVendas_Selecao_KIT_Produto::TfrmVendas_Selecao_KIT_Produto(SelecaoKitProduto& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setWindowTitle(QStringLiteral("Produto ou KIT"));
    setFont(FonteArial(14));
    setMinimumSize(640, 300);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(logica_.topo()));
    lista_ = new QTableWidget(2, 3, this);
    lista_->horizontalHeader()->setVisible(false);
    lista_->verticalHeader()->setVisible(false);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int l = 0; l < 2; ++l) {
        const SelecaoKitProduto::Linha& linha = logica_.linhas()[size_t(l)];
        lista_->setItem(l, 0, new QTableWidgetItem(linha.tipo));
        lista_->setItem(l, 1, new QTableWidgetItem(linha.descricao));
        auto* preco = new QTableWidgetItem(linha.preco);
        preco->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lista_->setItem(l, 2, preco);
    }
    layout->addWidget(lista_, 1);
    auto* figuras = new QHBoxLayout;
    imgMot1_ = new QLabel(QStringLiteral("PRODUTO"), this);
    imgMot2_ = new QLabel(QStringLiteral("KIT"), this);
    for (QLabel* f : {imgMot1_, imgMot2_}) {
        f->setAlignment(Qt::AlignCenter);
        f->setFont(FonteArial(18, true));
        figuras->addWidget(f);
    }
    layout->addLayout(figuras);
    auto* botoes = new QHBoxLayout;
    auto* avancar = new QPushButton(QStringLiteral("F4 - Avançar"), this);
    auto* retornar = new QPushButton(QStringLiteral("ESC - Retornar"), this);
    for (QPushButton* b : {avancar, retornar}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("QPushButton { background: silver; } QPushButton:hover { background: yellow; }"));
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(avancar, &QPushButton::clicked, this, [this] {
        logica_.F4();
        sincronize();
    });
    connect(retornar, &QPushButton::clicked, this, [this] {
        logica_.Esc();
        sincronize();
    });
    connect(lista_, &QTableWidget::cellClicked, this, [this](int linha, int) {
        if (sincronizando_) return;
        logica_.Clique(linha);
        sincronize();
    });
    connect(lista_, &QTableWidget::currentCellChanged, this, [this](int linha, int, int, int) {
        if (!sincronizando_) logica_.Selecione(linha);
    });
    CentralizeForm(this);
    sincronize();
}

void TfrmVendas_Selecao_KIT_Produto::sincronize() {
    sincronizando_ = true;
    lista_->selectRow(logica_.selecionada());
    imgMot1_->setVisible(logica_.figura() == 1);
    imgMot2_->setVisible(logica_.figura() == 2);
    sincronizando_ = false;
    if (logica_.fechada() && isVisible()) done(logica_.resposta() > 0 ? Accepted : Rejected);
}

bool TfrmVendas_Selecao_KIT_Produto::encerrado() const { return logica_.fechada(); }

void TfrmVendas_Selecao_KIT_Produto::escape() {
    logica_.Esc();
    sincronize();
}

void TfrmVendas_Selecao_KIT_Produto::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    switch (evento->key()) {
    case Qt::Key_F4: logica_.F4(); break;
    case Qt::Key_Escape: logica_.Esc(); break;
    default: FormularioModal::keyPressEvent(evento); return;
    }
    sincronize();
}
