#include "food/frmfood_transferenciamesa.h"

#include "common/dialogs/frmteclado.h"
#include "common/formularios.h"
#include "common/valores.h"
#include "food/transferencia_mesa.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmFOOD_TransferenciaMesa::TfrmFOOD_TransferenciaMesa(TransferenciaMesa& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("Transferência de Mesa"));
    setFont(FonteArial(14));
    setMinimumWidth(600);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("   Transferência de Mesa")));
    auto* destino = new QHBoxLayout;
    destino->addWidget(new QLabel(QStringLiteral("Mesa de destino:"), this));
    edtMesaDestino_ = new QLineEdit(this);
    edtMesaDestino_->setMaxLength(30);
    destino->addWidget(edtMesaDestino_, 1);
    layout->addLayout(destino);
    auto* consumos = new QHBoxLayout;
    consumos->addWidget(new QLabel(QStringLiteral("Consumos registrados na mesa"), this));
    lblConsumos_ = new QLabel(logica_.consumosRegistrados(), this);
    lblConsumos_->setFont(FonteArial(14, true));
    consumos->addWidget(lblConsumos_, 1);
    layout->addLayout(consumos);
    bLista_ = new QTableWidget(0, 4, this);
    bLista_->setObjectName(QStringLiteral("bLista"));
    bLista_->setHorizontalHeaderLabels({QStringLiteral("Descrição do ítem"), QStringLiteral("Código"),
                                        QStringLiteral("Quantidade"), QStringLiteral("Transferir")});
    bLista_->verticalHeader()->hide();
    bLista_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c) bLista_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    bLista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    bLista_->setSelectionMode(QAbstractItemView::SingleSelection);
    bLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bLista_->setMinimumHeight(160);
    layout->addWidget(bLista_, 1);
    // The quantity box sits over the row's "Transferir" cell while a quantity is typed.
    edtQtdTransferir_ = new QLineEdit(bLista_->viewport());
    edtQtdTransferir_->setObjectName(QStringLiteral("bLista_edtQtdTransferir"));
    edtQtdTransferir_->hide();
    ajuda_ = new QLabel(this);
    ajuda_->setWordWrap(true);
    layout->addWidget(ajuda_);
    auto* botoes = new QHBoxLayout;
    btnTransferir_ = new QPushButton(QStringLiteral("F4 - Transferir"), this);
    btnCancelar_ = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    for (QPushButton* b : {btnTransferir_, btnCancelar_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);

    for (QWidget* w : std::initializer_list<QWidget*>{edtMesaDestino_, bLista_, edtQtdTransferir_}) w->installEventFilter(this);
    connect(edtMesaDestino_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.digiteDestino(t); });
    connect(edtQtdTransferir_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digiteQuantidade(t);
        sincronize();
    });
    connect(bLista_, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (!sincronizando_) logica_.selecione(linha);
    });
    connect(bLista_, &QTableWidget::cellDoubleClicked, this, [this](int linha) {
        logica_.selecione(linha);
        logica_.AbraQuantidade();
        sincronize();
    });
    connect(btnTransferir_, &QPushButton::clicked, this, [this] { transfira(); });
    connect(btnCancelar_, &QPushButton::clicked, this, [this] {
        logica_.Cancele();
        sincronize();
    });
    CentralizeForm(this);
    sincronize();
}

void TfrmFOOD_TransferenciaMesa::transfira() {
    logica_.Transfira();
    sincronize();
}

void TfrmFOOD_TransferenciaMesa::posicioneQuantidade() {
    const int linha = logica_.linhaAtual();
    if (linha < 0) return;
    const QRect r = bLista_->visualRect(bLista_->model()->index(linha, 3));
    edtQtdTransferir_->setGeometry(r.left(), r.top() + 1, std::max(r.width(), 90), std::max(r.height(), 24));
}

void TfrmFOOD_TransferenciaMesa::sincronize() {
    sincronizando_ = true;
    const auto& linhas = logica_.linhas();
    bLista_->setRowCount(int(linhas.size()));
    // Rows alternate two dark colours.
    const QColor cores[2] = {QColor(0x11, 0x1A, 0x21), QColor(0x22, 0x3A, 0x4C)};
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaTransferenciaMesa& l = linhas[i];
        const QString textos[4] = {l.descricao, l.codigo, ValorToTextoMilhar(3, l.fica),
                                   l.transferir.zero() ? QString() : ValorToTextoMilhar(3, l.transferir)};
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem* item = bLista_->item(i, c);
            if (!item) bLista_->setItem(i, c, item = new QTableWidgetItem);
            item->setText(textos[c]);
            item->setBackground(cores[i % 2]);
            item->setForeground(Qt::white);
            if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    if (logica_.linhaAtual() >= 0 && bLista_->currentRow() != logica_.linhaAtual())
        bLista_->setCurrentCell(logica_.linhaAtual(), 0);
    if (edtQtdTransferir_->text() != logica_.textoQuantidade()) edtQtdTransferir_->setText(logica_.textoQuantidade());
    if (logica_.quantidadeVisivel()) {
        posicioneQuantidade();
        edtQtdTransferir_->show();
    } else {
        edtQtdTransferir_->hide();
    }
    btnTransferir_->setEnabled(logica_.botoesHabilitados());
    btnCancelar_->setEnabled(logica_.botoesHabilitados());
    ajuda_->setText(logica_.ajuda(bLista_->hasFocus()));
    if (logica_.focoPedido()) {
        logica_.focoAtendido();
        QWidget* foco = logica_.foco() == TransferenciaMesa::Campo::Quantidade ? static_cast<QWidget*>(edtQtdTransferir_)
                        : logica_.foco() == TransferenciaMesa::Campo::Grade   ? static_cast<QWidget*>(bLista_)
                                                                              : static_cast<QWidget*>(edtMesaDestino_);
        foco->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(foco)) e->selectAll();
    }
    sincronizando_ = false;
    if (logica_.fechada() && isVisible()) done(logica_.transferida() ? Accepted : Rejected);
}

void TfrmFOOD_TransferenciaMesa::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (!logica_.botoesHabilitados()) return;
    if (evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::NoModifier) {
        transfira();
        return;
    }
    if (evento->key() == Qt::Key_T && evento->modifiers() == Qt::ControlModifier) {
        logica_.TransfiraTudo();
        sincronize();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

bool TfrmFOOD_TransferenciaMesa::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (k->key() == Qt::Key_F4 || (k->key() == Qt::Key_T && k->modifiers() == Qt::ControlModifier)) {
            keyPressEvent(k);
            return true;
        }
        if (objeto == edtQtdTransferir_) {
            if (enter) {
                logica_.QuantidadeEnter();
                sincronize();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                logica_.QuantidadeEsc();
                sincronize();
                return true;
            }
        } else if (objeto == bLista_) {
            if (enter) {
                logica_.AbraQuantidade();
                sincronize();
                return true;
            }
            if (k->key() == Qt::Key_Delete) {
                logica_.LimpeLinha();
                sincronize();
                return true;
            }
        } else if (objeto == edtMesaDestino_ && enter) {
            focusNextChild();
            return true;
        }
    } else if ((evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) && objeto == bLista_ && ajuda_) {
        ajuda_->setText(logica_.ajuda(evento->type() == QEvent::FocusIn));
    }
    return FormularioModal::eventFilter(objeto, evento);
}

bool TfrmFOOD_TransferenciaMesa::encerrado() const { return logica_.fechada(); }

void TfrmFOOD_TransferenciaMesa::escape() {
    if (logica_.quantidadeVisivel()) {
        logica_.QuantidadeEsc();
    } else if (logica_.botoesHabilitados()) {
        logica_.Cancele();
    }
    sincronize();
}

void TfrmFOOD_TransferenciaMesa::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    PosicioneTeclado(this);
}
