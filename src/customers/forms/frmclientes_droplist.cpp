#include "customers/forms/frmclientes_droplist.h"

#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "customers/forms/grade_clientes.h"
#include "customers/registry/escolha_clientes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmClientes_DropList::TfrmClientes_DropList()
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Lista de clientes cadastrados"));
    auto* l = new QVBoxLayout(this);
    auto* topo = CrieTopoListaClientes(this);
    l->addWidget(topo);
    arrastePor(topo);
    grade_ = CrieGradeClientes(this, {QStringLiteral("Nome / Razão Social"), QStringLiteral("Código")}, this);
    grade_->setMinimumSize(640, 420);
    l->addWidget(grade_);

    painelLimite_ = new QWidget(this);
    auto* pl = new QHBoxLayout(painelLimite_);
    pl->addWidget(new QLabel(QStringLiteral("Limite de crédito"), painelLimite_));
    pl->addStretch();
    pl->addWidget(new QLabel(QStringLiteral("disponível R$"), painelLimite_));
    limite_ = new QLabel(painelLimite_);
    limite_->setObjectName(QStringLiteral("LimiteDisponivel"));
    pl->addWidget(limite_);
    l->addWidget(painelLimite_);

    const BuscaClientes busca = CrieBuscaClientes(this, this);
    painelBusca_ = busca.painel;
    busca_ = busca.nome;
    auto* pb = new QVBoxLayout(painelBusca_);
    pb->addWidget(busca.localizar);
    auto* linhaNome = new QHBoxLayout;
    linhaNome->addWidget(busca.rotuloNome);
    linhaNome->addWidget(busca_);
    pb->addLayout(linhaNome);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(busca.btnLocalizar);
    botoes->addWidget(busca.btnRetornar);
    pb->addLayout(botoes);
    l->addWidget(painelBusca_);
    connect(busca.btnLocalizar, &QPushButton::clicked, this, [this] { tecla(Qt::Key_F4, {}); });
    connect(busca.btnRetornar, &QPushButton::clicked, this, [this] { tecla(Qt::Key_Escape, {}); });
    connect(busca_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digiteBusca(t);
        sincronize();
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

void TfrmClientes_DropList::sincronize() {
    sincronizando_ = true;
    const QList<LinhaListaClientes>& linhas = logica_.linhas();
    grade_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaListaClientes& c = linhas.at(i);
        PreenchaLinhaCliente(grade_, i, {c.nome, IntToStrZeros(13, c.codigo)}, i % 2 == 0, c.bloqueado);
    }
    if (!linhas.isEmpty()) grade_->setCurrentCell(logica_.selecionada(), 0);
    painelLimite_->setVisible(logica_.limiteVisivel());
    limite_->setText(logica_.limiteDisponivel());
    limite_->setStyleSheet(logica_.limiteBaixo() ? QStringLiteral("color: yellow") : QStringLiteral("color: lime"));
    painelBusca_->setVisible(logica_.buscaVisivel());
    if (busca_->text() != logica_.textoBusca()) busca_->setText(logica_.textoBusca());
    sincronizando_ = false;
}

void TfrmClientes_DropList::escolha() {
    const int32_t indice = logica_.escolhido();
    if (indice > 0) {
        resultado_ = indice;
        done(1);
    }
}

void TfrmClientes_DropList::escape() {
    if (logica_.buscaVisivel()) {
        logica_.fecheBusca();
        sincronize();
        grade_->setFocus();
        return;
    }
    resultado_ = -1;
    done(2);
}

void TfrmClientes_DropList::tecla(int chave, const QString& texto) {
    if (chave == Qt::Key_Escape) {
        escape();
        return;
    }
    if (logica_.buscaVisivel() && (chave == Qt::Key_F4 || chave == Qt::Key_Return || chave == Qt::Key_Enter)) {
        if (!logica_.localize()) busca_->selectAll();
        sincronize();
        return;
    }
    if (chave == Qt::Key_Return || chave == Qt::Key_Enter) {
        escolha();
        return;
    }
    if (logica_.tecla(chave)) {
        sincronize();
        return;
    }
    if (!texto.isEmpty() && texto.at(0).isPrint() && !logica_.buscaVisivel()) {
        logica_.abraBusca(texto);
        sincronize();
        busca_->setFocus();
        busca_->end(false);
    }
}

bool TfrmClientes_DropList::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (FecharPeloSistema(k)) return true;
        const bool naGrade = objeto == grade_;
        const int c = k->key();
        if (naGrade || c == Qt::Key_F4 || c == Qt::Key_Return || c == Qt::Key_Enter || c == Qt::Key_Escape) {
            tecla(c, naGrade ? k->text() : QString());
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}
