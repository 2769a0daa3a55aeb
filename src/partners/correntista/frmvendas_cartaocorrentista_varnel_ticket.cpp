#include "partners/correntista/frmvendas_cartaocorrentista_varnel_ticket.h"

#include "common/valores.h"
#include "partners/correntista/tickets_correntista.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

TfrmVendas_CartaoCorrentista_Varnel_TipoTransacao::TfrmVendas_CartaoCorrentista_Varnel_TipoTransacao(
    TipoTransacaoCorrentista& logica, QWidget* pai)
    : QDialog(pai), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("   Selecione o tipo de transação desejada :"));
    // Above the payment screen, which stays on top.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(420, 220);
    auto* raiz = new QVBoxLayout(this);
    grade_ = new QTableWidget(int(TipoTransacaoCorrentista::linhas().size()), 2, this);
    grade_->horizontalHeader()->hide();
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The picker's keys are the form's: the grid's own search would take the digits.
    grade_->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < TipoTransacaoCorrentista::linhas().size(); ++i) {
        grade_->setItem(i, 0, new QTableWidgetItem(TipoTransacaoCorrentista::linhas()[i].codigo));
        grade_->setItem(i, 1, new QTableWidgetItem(TipoTransacaoCorrentista::linhas()[i].nome));
    }
    raiz->addWidget(grade_);
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha >= 0) logica_.selecionada = linha;
    });
    sincronize();
}

void TfrmVendas_CartaoCorrentista_Varnel_TipoTransacao::sincronize() { grade_->selectRow(logica_.selecionada); }

void TfrmVendas_CartaoCorrentista_Varnel_TipoTransacao::keyPressEvent(QKeyEvent* evento) {
    bool fecha = logica_.FormKeyDown(evento->key());
    if (!fecha && !evento->text().isEmpty() && evento->key() != Qt::Key_Escape) fecha = logica_.FormKeyPress(evento->text().at(0));
    sincronize();
    if (fecha) logica_.escolha() > 0 ? accept() : reject();
}

TfrmVendas_CartaoCorrentista_Varnel_Ticket::TfrmVendas_CartaoCorrentista_Varnel_Ticket(TelaTicketsCorrentista& logica,
                                                                                     QWidget* pai)
    : QDialog(pai), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("   Tickets pré-pagos"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(640, 440);
    auto* raiz = new QVBoxLayout(this);
    bLista_ = new QTableWidget(0, 3, this);
    bLista_->setHorizontalHeaderLabels({QStringLiteral("Número do ticket"), QStringLiteral("Status"), QStringLiteral(" Valor R$")});
    bLista_->horizontalHeader()->setStretchLastSection(true);
    bLista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    bLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(bLista_, 1);
    auto* resumo = new QHBoxLayout;
    lQdeTickets_ = new QLabel(this);
    lTotalTickets_ = new QLabel(this);
    resumo->addWidget(lQdeTickets_, 1);
    resumo->addWidget(lTotalTickets_);
    raiz->addLayout(resumo);
    pnCAD_ = new QGroupBox(QStringLiteral("   Registro de ticket"), this);
    auto* cad = new QHBoxLayout(pnCAD_);
    cad->addWidget(new QLabel(QStringLiteral("Número do ticket :"), pnCAD_));
    pnCAD_Ticket_ = new QLineEdit(pnCAD_);
    pnCAD_Ticket_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pnCAD_Ticket_));
    cad->addWidget(pnCAD_Ticket_, 1);
    raiz->addWidget(pnCAD_);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    cancelar_ = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    registrar_ = new QPushButton(QStringLiteral("F4 - Registrar"), this);
    for (QPushButton* b : {cancelar_, registrar_}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        logica_.Esc();
        sincronize();
    });
    connect(registrar_, &QPushButton::clicked, this, [this] {
        logica_.btnRegistrarClick();
        sincronize();
    });
    connect(bLista_, &QTableWidget::currentCellChanged, this, [this](int linha) { logica_.selecionado = linha; });
    pnCAD_->setVisible(false);
}

void TfrmVendas_CartaoCorrentista_Varnel_Ticket::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (mostrada_) return;
    mostrada_ = true;
    if (!logica_.FormShow()) {
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
        return;
    }
    // The number field takes the cursor at once, as a reader's scan goes there.
    logica_.painelAberto = true;
    sincronize();
    pnCAD_Ticket_->setFocus();
}

void TfrmVendas_CartaoCorrentista_Varnel_Ticket::keyPressEvent(QKeyEvent* evento) {
    const int tecla = evento->key();
    if (tecla == Qt::Key_Insert && !logica_.painelAberto) {
        logica_.painelAberto = true;
        pnCAD_Ticket_->clear();
    } else if (tecla == Qt::Key_Delete && !logica_.painelAberto) {
        logica_.ExcluaSelecionado();
    } else if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && logica_.painelAberto) {
        const QString texto = pnCAD_Ticket_->text();
        if (texto.isEmpty()) logica_.painelAberto = false;
        else {
            const auto antes = logica_.lista().size();
            logica_.ConsulteTicket(texto);
            if (logica_.lista().size() != antes) pnCAD_Ticket_->clear();
            else pnCAD_Ticket_->selectAll();
        }
    } else if (tecla == Qt::Key_Escape) {
        logica_.Esc();
    } else if (tecla == Qt::Key_F4 && !(evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        logica_.btnRegistrarClick();
    } else {
        QDialog::keyPressEvent(evento);
        return;
    }
    sincronize();
}

void TfrmVendas_CartaoCorrentista_Varnel_Ticket::sincronize() {
    const TelaTicketsCorrentista& l = logica_;
    bLista_->setRowCount(int(l.lista().size()));
    for (int i = 0; i < l.lista().size(); ++i) {
        const TelaTicketsCorrentista::Ticket& t = l.lista()[i];
        bLista_->setItem(i, 0, new QTableWidgetItem(t.numero));
        bLista_->setItem(i, 1, new QTableWidgetItem(t.status));
        bLista_->setItem(i, 2, new QTableWidgetItem(ValorToTextoMilhar(2, t.valor)));
    }
    bLista_->resizeColumnToContents(0);
    if (l.selecionado >= 0) bLista_->selectRow(l.selecionado);
    lQdeTickets_->setText(l.QdeTickets());
    lTotalTickets_->setText(l.TotalTickets());
    registrar_->setVisible(l.registrarVisivel());
    pnCAD_->setVisible(l.painelAberto);
    if (l.painelAberto) pnCAD_Ticket_->setFocus();
    else bLista_->setFocus();
    if (l.resultado() == 1) accept();
    else if (l.resultado() == 2) reject();
}
