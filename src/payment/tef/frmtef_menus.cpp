#include "payment/tef/frmtef_menus.h"

#include "payment/tef/menus_tef.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Yellow on a highlighted background under the mouse, silver otherwise.
const QString EstiloBotao = QStringLiteral(
    "QPushButton { background: silver; border: none; padding: 6px; }"
    "QPushButton:hover { background: #000080; color: yellow; }");

}  // namespace

TfrmTEF_Menu::TfrmTEF_Menu(MenuTEF& logica, const QString& nome)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), logica_(logica) {
    setObjectName(nome);
    auto* layout = new QVBoxLayout(this);
    titulo_ = new QLabel(this);
    titulo_->setStyleSheet(QStringLiteral("background: #000080; color: white; padding: 4px;"));
    instrucao_ = new QLabel(this);
    lista_ = new QTableWidget(this);
    lista_->setColumnCount(2);
    lista_->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Desc")});
    lista_->verticalHeader()->hide();
    lista_->horizontalHeader()->setStretchLastSection(true);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    executar_ = new QPushButton(QStringLiteral("ENTER - Executar"), this);
    cancelar_ = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    for (QPushButton* b : {executar_, cancelar_}) b->setStyleSheet(EstiloBotao);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(executar_);
    botoes->addWidget(cancelar_);
    layout->addWidget(titulo_);
    layout->addWidget(instrucao_);
    layout->addWidget(lista_);
    layout->addLayout(botoes);
    resize(420, 260);
    connect(lista_, &QTableWidget::currentCellChanged, this, [this](int linha) { logica_.selecione(linha); });
    connect(lista_, &QTableWidget::cellDoubleClicked, this, [this] { logica_.execute(); });
    connect(executar_, &QPushButton::clicked, this, [this] { logica_.execute(); });
    connect(cancelar_, &QPushButton::clicked, this, [this] { logica_.feche(); });
    logica_.aoMudar = [this] { atualize(); };
}

TfrmTEF_Menu::~TfrmTEF_Menu() { logica_.aoMudar = nullptr; }

void TfrmTEF_Menu::atualize() {
    titulo_->setText(logica_.titulo());
    instrucao_->setText(logica_.instrucao());
    const QStringList& linhas = logica_.linhas();
    lista_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        lista_->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        lista_->setItem(i, 1, new QTableWidgetItem(linhas[i]));
    }
    if (logica_.selecionada() >= 0 && logica_.selecionada() < linhas.size()) lista_->selectRow(logica_.selecionada());
    executar_->setEnabled(logica_.botoesHabilitados());
    cancelar_->setEnabled(logica_.botoesHabilitados());
    if (!logica_.aberto()) close();
}

void TfrmTEF_Menu::keyPressEvent(QKeyEvent* e) {
    if (!logica_.FormKeyDown(e->key(), e->modifiers())) QWidget::keyPressEvent(e);
}

// The title bar moves the window.
void TfrmTEF_Menu::mousePressEvent(QMouseEvent* e) { arrasto_ = e->globalPosition().toPoint() - pos(); }

void TfrmTEF_Menu::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - arrasto_);
}
