#include "food/frmrelatorio_food_comandascanceladas.h"

#include "common/dialogs/frmteclado.h"
#include "common/formularios.h"
#include "food/relatorio_comandas_canceladas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget* grade(QWidget* pai, const QString& nome, const QString& titulo) {
    auto* g = new QTableWidget(0, 2, pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels({QString(), titulo});
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setMinimumHeight(140);
    return g;
}

void preencha(QTableWidget* g, const QList<LinhaMarcavel>& linhas) {
    g->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const QString textos[2] = {linhas[i].marcada ? QStringLiteral("✔") : QString(), linhas[i].texto};
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = g->item(i, c);
            if (!item) g->setItem(i, c, item = new QTableWidgetItem);
            item->setText(textos[c]);
        }
    }
}

}  // namespace

TfrmRelatorio_FOOD_ComandasCanceladas::TfrmRelatorio_FOOD_ComandasCanceladas(RelatorioComandasCanceladas& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("Comandas canceladas"));
    setFont(FonteArial(14));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("   Comandas canceladas")));
    auto* grades = new QHBoxLayout;
    bLista_Turnos_ = grade(this, QStringLiteral("bLista_Turnos"), QStringLiteral("Turnos"));
    bLista_Funcionarios_ = grade(this, QStringLiteral("bLista_Funcionarios"), QStringLiteral("Funcionários"));
    grades->addWidget(bLista_Turnos_);
    grades->addWidget(bLista_Funcionarios_);
    layout->addLayout(grades, 1);
    auto* campos = new QGridLayout;
    cbxMotivo_ = new QComboBox(this);
    cbxMotivo_->addItems(logica_.motivos());
    cbTipoRelatorio_ = new QComboBox(this);
    cbTipoRelatorio_->addItems(RelatorioComandasCanceladas::tipos());
    de_ = new QLineEdit(this);
    ate_ = new QLineEdit(this);
    horaDe_ = new QLineEdit(this);
    horaAte_ = new QLineEdit(this);
    for (QLineEdit* e : {de_, ate_}) e->setInputMask(QStringLiteral("99/99/9999;_"));
    for (QLineEdit* e : {horaDe_, horaAte_}) e->setInputMask(QStringLiteral("99:99;_"));
    campos->addWidget(new QLabel(QStringLiteral("Motivo do cancelamento"), this), 0, 0);
    campos->addWidget(cbxMotivo_, 0, 1, 1, 4);
    campos->addWidget(new QLabel(QStringLiteral("Tipo do relatório"), this), 1, 0);
    campos->addWidget(cbTipoRelatorio_, 1, 1, 1, 4);
    campos->addWidget(new QLabel(QStringLiteral("de"), this), 2, 0);
    campos->addWidget(de_, 2, 1);
    campos->addWidget(horaDe_, 2, 2);
    campos->addWidget(new QLabel(QStringLiteral("até"), this), 2, 3);
    auto* fim = new QHBoxLayout;
    fim->addWidget(ate_);
    fim->addWidget(horaAte_);
    campos->addLayout(fim, 2, 4);
    layout->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    btnProcessar_ = new QPushButton(QStringLiteral("F4 - Processar"), this);
    btnCancelar_ = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    for (QPushButton* b : {btnProcessar_, btnCancelar_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    for (QWidget* w : std::initializer_list<QWidget*>{bLista_Turnos_, bLista_Funcionarios_, cbxMotivo_, cbTipoRelatorio_, de_,
                                                      ate_, horaDe_, horaAte_})
        w->installEventFilter(this);
    for (QTableWidget* g : {bLista_Turnos_, bLista_Funcionarios_})
        connect(g, &QTableWidget::cellClicked, this, [this, g](int linha, int coluna) {
            if (coluna != 0 || gradeDe(g).value(linha).texto.isEmpty()) return;
            RelatorioComandasCanceladas::alterne(gradeDe(g), linha);
            sincronize();
        });
    connect(btnProcessar_, &QPushButton::clicked, this, [this] { processe(); });
    connect(btnCancelar_, &QPushButton::clicked, this, [this] { escape(); });
    CentralizeForm(this);
    sincronize();
    bLista_Turnos_->setFocus();
}

QList<LinhaMarcavel>& TfrmRelatorio_FOOD_ComandasCanceladas::gradeDe(QObject* objeto) {
    return objeto == bLista_Turnos_ ? logica_.turnos() : logica_.funcionarios();
}

void TfrmRelatorio_FOOD_ComandasCanceladas::leiaCampos() {
    logica_.motivo = cbxMotivo_->currentIndex();
    logica_.tipo = cbTipoRelatorio_->currentIndex();
    logica_.dataDe = de_->text();
    logica_.dataAte = ate_->text();
    logica_.horaDe = horaDe_->text();
    logica_.horaAte = horaAte_->text();
}

void TfrmRelatorio_FOOD_ComandasCanceladas::processe() {
    leiaCampos();
    logica_.Processe();
    sincronize();
    using C = RelatorioComandasCanceladas::Campo;
    QWidget* foco = nullptr;
    switch (logica_.foco()) {
    case C::Turnos: foco = bLista_Turnos_; break;
    case C::Funcionarios: foco = bLista_Funcionarios_; break;
    case C::Motivo: foco = cbxMotivo_; break;
    case C::Tipo: foco = cbTipoRelatorio_; break;
    case C::DataDe: foco = de_; break;
    case C::DataAte: foco = ate_; break;
    case C::HoraDe: foco = horaDe_; break;
    case C::HoraAte: foco = horaAte_; break;
    }
    foco->setFocus();
}

void TfrmRelatorio_FOOD_ComandasCanceladas::sincronize() {
    preencha(bLista_Turnos_, logica_.turnos());
    preencha(bLista_Funcionarios_, logica_.funcionarios());
    if (cbxMotivo_->currentIndex() != logica_.motivo) cbxMotivo_->setCurrentIndex(logica_.motivo);
    if (cbTipoRelatorio_->currentIndex() != logica_.tipo) cbTipoRelatorio_->setCurrentIndex(logica_.tipo);
    if (horaDe_->text() != logica_.horaDe && !logica_.horaDe.isEmpty()) horaDe_->setText(logica_.horaDe);
    if (horaAte_->text() != logica_.horaAte && !logica_.horaAte.isEmpty()) horaAte_->setText(logica_.horaAte);
    if (logica_.fechado() && isVisible()) done(Rejected);
}

void TfrmRelatorio_FOOD_ComandasCanceladas::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_F4 && !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        processe();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

bool TfrmRelatorio_FOOD_ComandasCanceladas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_F4) {
            keyPressEvent(k);
            return true;
        }
        if (objeto == bLista_Turnos_ || objeto == bLista_Funcionarios_) {
            auto* g = static_cast<QTableWidget*>(objeto);
            QList<LinhaMarcavel>& linhas = gradeDe(objeto);
            if (k->key() == Qt::Key_Space) {
                const int linha = g->currentRow();
                RelatorioComandasCanceladas::alterne(linhas, linha);
                sincronize();
                if (!linhas.isEmpty()) g->setCurrentCell((linha + 1) % int(linhas.size()), 1);
                return true;
            }
            if (k->modifiers() == Qt::ControlModifier && (k->key() == Qt::Key_T || k->key() == Qt::Key_D)) {
                RelatorioComandasCanceladas::marqueTodas(linhas, k->key() == Qt::Key_T);
                sincronize();
                return true;
            }
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut) {
        leiaCampos();
        if (objeto == de_) logica_.saiaData(false);
        else if (objeto == ate_) logica_.saiaData(true);
        else if (objeto == horaDe_) logica_.saiaHora(false);
        else if (objeto == horaAte_) logica_.saiaHora(true);
        if (objeto == de_ || objeto == ate_) static_cast<QLineEdit*>(objeto)->setText(objeto == de_ ? logica_.dataDe : logica_.dataAte);
        sincronize();
    }
    return FormularioModal::eventFilter(objeto, evento);
}

bool TfrmRelatorio_FOOD_ComandasCanceladas::encerrado() const { return logica_.fechado(); }

void TfrmRelatorio_FOOD_ComandasCanceladas::escape() {
    logica_.Feche();
    sincronize();
}

void TfrmRelatorio_FOOD_ComandasCanceladas::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    PosicioneTeclado(this);
}
