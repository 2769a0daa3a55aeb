#include "customers/forms/frmclientes_tipo_droplist.h"

#include "customers/forms/grade_clientes.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmClientes_Tipo_DropList::TfrmClientes_Tipo_DropList(bool selecao)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(selecao) {
    setWindowTitle(QStringLiteral("Lista de clientes cadastrados por tipo"));
    auto* l = new QVBoxLayout(this);
    auto* topo = CrieTopoListaClientes(this);
    l->addWidget(topo);
    arrastePor(topo);
    dica_ = new QLabel(this);
    dica_->setObjectName(QStringLiteral("Dica"));
    l->addWidget(dica_);
    arrastePor(dica_);
    grade_ = CrieGradeClientes(this, {QStringLiteral("Nome"), QStringLiteral("Código"), QStringLiteral("Tipo")}, this);
    grade_->setTabKeyNavigation(false);
    grade_->verticalHeader()->setDefaultSectionSize(grade_->fontMetrics().height() + 6);
    grade_->setMinimumSize(700, grade_->horizontalHeader()->sizeHint().height() +
                                    ListaClientesTipo::Pagina * grade_->verticalHeader()->defaultSectionSize() + 4);
    l->addWidget(grade_);

    painelLimite_ = new QWidget(this);
    painelLimite_->setObjectName(QStringLiteral("pnLimiteCredito"));
    // Dark under the figure, which is lime or yellow.
    painelLimite_->setAttribute(Qt::WA_StyledBackground);
    painelLimite_->setStyleSheet(QStringLiteral("#pnLimiteCredito { background: rgb(17, 26, 33); } QLabel { color: white; }"));
    auto* pl = new QHBoxLayout(painelLimite_);
    pl->addWidget(new QLabel(QStringLiteral("Limite de crédito disponível R$"), painelLimite_));
    pl->addStretch();
    limite_ = new QLabel(painelLimite_);
    limite_->setObjectName(QStringLiteral("LimiteDisponivel"));
    pl->addWidget(limite_);
    l->addWidget(painelLimite_);

    const BuscaClientes busca = CrieBuscaClientes(this, this);
    painelBusca_ = busca.painel;
    busca_ = busca.nome;
    // One line, so the window fits a screen of 800x600 with the panel's room kept.
    auto* pb = new QHBoxLayout(painelBusca_);
    pb->setContentsMargins(0, 0, 0, 0);
    pb->addWidget(busca.localizar);
    pb->addWidget(busca.rotuloNome);
    pb->addWidget(busca_, 1);
    for (QPushButton* b : {busca.btnLocalizar, busca.btnRetornar}) {
        b->setFocusPolicy(Qt::NoFocus);
        pb->addWidget(b);
    }
    l->addWidget(painelBusca_);
    // Their room is kept while hidden: the window keeps its size and place when they show.
    for (QWidget* w : {painelLimite_, painelBusca_}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    connect(busca.btnLocalizar, &QPushButton::clicked, this, [this] { tecla(Qt::Key_F4, {}); });
    connect(busca.btnRetornar, &QPushButton::clicked, this, [this] { tecla(Qt::Key_Escape, {}); });
    connect(busca_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digiteBusca(t);
        const int cursor = busca_->cursorPosition();
        sincronize();
        busca_->setCursorPosition(cursor);
    });
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
        logica_.selecione(linha);
        escolha();
    });
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha, int, int, int) {
        if (sincronizando_ || linha < 0) return;
        logica_.selecione(linha);
        sincronize();
    });
    sincronize();
}

void TfrmClientes_Tipo_DropList::sincronize() {
    sincronizando_ = true;
    const QList<ListaClientesTipo::Linha>& linhas = logica_.linhas();
    grade_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const ListaClientesTipo::Linha& c = linhas.at(i);
        // Rows counted from 1 under the header: the even ones dark.
        PreenchaLinhaCliente(grade_, i, {c.nome, c.codigo, c.tipo}, i % 2 == 1, c.bloqueado);
    }
    if (logica_.selecionada() >= 0) grade_->setCurrentCell(logica_.selecionada(), 0);
    dica_->setText(logica_.dica());
    painelLimite_->setVisible(logica_.limiteVisivel());
    limite_->setText(logica_.limiteDisponivel());
    limite_->setStyleSheet(logica_.limiteBaixo() ? QStringLiteral("color: yellow") : QStringLiteral("color: lime"));
    painelBusca_->setVisible(logica_.buscaVisivel());
    if (busca_->text() != logica_.textoBusca()) busca_->setText(logica_.textoBusca());
    sincronizando_ = false;
}

void TfrmClientes_Tipo_DropList::showEvent(QShowEvent* evento) {
    // Centred across the screen, 53 pixels from its top.
    if (const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + std::clamp(area.height() - height(), 0, 53));
    }
    FormularioModal::showEvent(evento);
    grade_->setFocus();
}

void TfrmClientes_Tipo_DropList::escolha() {
    if (logica_.selecionada() < 0) return;
    resultado_ = logica_.resultado();
    if (resultado_ == 0) resultado_ = -1;
    escolhido_ = true;
    done(1);
}

void TfrmClientes_Tipo_DropList::escape() {
    if (logica_.buscaVisivel()) {
        logica_.fecheBusca();
        sincronize();
        grade_->setFocus();
        return;
    }
    resultado_ = -1;
    escolhido_ = true;
    done(2);
}

void TfrmClientes_Tipo_DropList::tecla(int chave, const QString& texto) {
    if (chave == Qt::Key_Escape) {
        escape();
        return;
    }
    if (logica_.buscaVisivel() && (chave == Qt::Key_F4 || chave == Qt::Key_Return || chave == Qt::Key_Enter)) {
        if (!logica_.localize()) {
            busca_->setFocus();
            busca_->selectAll();
        }
        sincronize();
        return;
    }
    switch (chave) {
    case Qt::Key_Return:
    case Qt::Key_Enter: escolha(); return;
    case Qt::Key_Home: logica_.Home(); break;
    case Qt::Key_End: logica_.End(); break;
    case Qt::Key_PageDown: logica_.PageDown(); break;
    case Qt::Key_PageUp: logica_.PageUp(); break;
    case Qt::Key_Down: logica_.Down(); break;
    case Qt::Key_Up: logica_.Up(); break;
    case Qt::Key_Tab: logica_.Tab(); break;
    default:
        if (!texto.isEmpty() && texto.at(0).isPrint() && !logica_.buscaVisivel()) {
            logica_.abraBusca(texto);
            sincronize();
            busca_->setFocus();
            busca_->end(false);
        }
        return;
    }
    sincronize();
}

bool TfrmClientes_Tipo_DropList::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (FecharPeloSistema(k)) return true;
        const bool naGrade = objeto == grade_;
        const int c = k->key();
        const bool comando = (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
        if ((naGrade && !comando) || (c == Qt::Key_F4 && !comando) || c == Qt::Key_Return || c == Qt::Key_Enter ||
            c == Qt::Key_Escape) {
            tecla(c, naGrade ? k->text() : QString());
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}
