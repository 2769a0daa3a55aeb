#include "partners/orcamentos/frmvendas_pemuoleo.h"

#include "common/estado.h"
#include "partners/orcamentos/tela_trocas_oleo.h"

#include <QGridLayout>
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

namespace {

QTableWidget* grade(const QStringList& cabecalho, int colunas, QWidget* pai) {
    auto* g = new QTableWidget(0, colunas, pai);
    g->setHorizontalHeaderLabels(cabecalho);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = int(cabecalho.size()); c < colunas; ++c) g->setColumnHidden(c, true);
    // The selected cell in the main form's selection colour, black text.
    QPalette p = g->palette();
    p.setColor(QPalette::Highlight, frmMain().CorSelecaoLista);
    p.setColor(QPalette::HighlightedText, frmMain().CorFonteSelecaoLista);
    g->setPalette(p);
    return g;
}

}  // namespace

TfrmVendas_PEMUOleo::TfrmVendas_PEMUOleo(TelaTrocasOleo& logica, QWidget* pai) : QDialog(pai), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("Troca de óleo"));
    // Over the sales screen, as every list the code field opens.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(780, 520);
    resize(974, 560);
    move(26, 110);
    auto* raiz = new QVBoxLayout(this);
    bLista_ = grade({QStringLiteral("Número"), QStringLiteral("Placa"), QStringLiteral("Descrição do veículo"),
                     QStringLiteral("Data final"), QStringLiteral("Vendedor"), QStringLiteral("Valor R$")},
                    10, this);
    bLista_->setObjectName(QStringLiteral("bLista"));
    raiz->addWidget(bLista_, 3);
    auto* itens = new QGroupBox(QStringLiteral("Ítens relacionados"), this);
    auto* layoutItens = new QVBoxLayout(itens);
    bListaD_ = grade({QStringLiteral("Código"), QStringLiteral("Descrição do produto"), QStringLiteral("Un.medida"),
                      QStringLiteral("Unidade R$"), QStringLiteral("Quantidade"), QStringLiteral("Total R$")},
                     8, itens);
    bListaD_->setObjectName(QStringLiteral("bListaD"));
    layoutItens->addWidget(bListaD_);
    raiz->addWidget(itens, 2);
    info_ = new QLabel(this);
    raiz->addWidget(info_);

    pnIdentificaUsuario_ = new QGroupBox(QStringLiteral("   Identificação do funcionário responsável"), this);
    pnIdentificaUsuario_->setObjectName(QStringLiteral("pnIdentificaUsuario"));
    auto* campos = new QGridLayout(pnIdentificaUsuario_);
    codVendedor_ = new QLineEdit(pnIdentificaUsuario_);
    codVendedor_->setObjectName(QStringLiteral("pnIdentificaUsuario_CodVendedor"));
    codVendedor_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), codVendedor_));
    vendedorNome_ = new QLineEdit(pnIdentificaUsuario_);
    vendedorNome_->setObjectName(QStringLiteral("pnIdentificaUsuario_VendedorNome"));
    vendedorNome_->setReadOnly(true);
    senha_ = new QLineEdit(pnIdentificaUsuario_);
    senha_->setObjectName(QStringLiteral("pnIdentificaUsuario_Senha"));
    senha_->setEchoMode(QLineEdit::Password);
    campos->addWidget(new QLabel(QStringLiteral("Código"), pnIdentificaUsuario_), 0, 0);
    campos->addWidget(codVendedor_, 1, 0);
    campos->addWidget(new QLabel(QStringLiteral("Operador"), pnIdentificaUsuario_), 0, 1);
    campos->addWidget(vendedorNome_, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Senha de acesso"), pnIdentificaUsuario_), 0, 2);
    campos->addWidget(senha_, 1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    cancelar_ = new QPushButton(QStringLiteral("ESC - Cancelar"), pnIdentificaUsuario_);
    registrar_ = new QPushButton(QStringLiteral("F4 - Registrar"), pnIdentificaUsuario_);
    for (QPushButton* b : {cancelar_, registrar_}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    campos->addLayout(botoes, 2, 0, 1, 3);
    campos->setColumnStretch(1, 1);
    raiz->addWidget(pnIdentificaUsuario_);
    pnIdentificaUsuario_->setVisible(false);

    connect(bLista_, &QTableWidget::cellClicked, this, [this](int linha) {
        logica_.bListaClick(linha);
        sincronize();
    });
    connect(bLista_, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (sincronizando_ || linha < 0 || linha == logica_.selecionada()) return;
        logica_.bListaClick(linha);
        sincronize();
    });
    connect(bLista_, &QTableWidget::cellDoubleClicked, this, [this] {
        logica_.bListaDblClick();
        sincronize();
    });
    connect(codVendedor_, &QLineEdit::editingFinished, this, [this] {
        if (sincronizando_ || !codVendedor_->isModified()) return;
        codVendedor_->setModified(false);
        logica_.pnIdentificaUsuario_CodVendedorExit(codVendedor_->text());
        sincronize();
        if (logica_.painel().codigoPemu > 0) senha_->setFocus();
    });
    connect(codVendedor_, &QLineEdit::textEdited, this, [this] { vendedorNome_->clear(); });
    connect(senha_, &QLineEdit::textChanged, this, [this](const QString& s) { logica_.definaSenha(s); });
    connect(registrar_, &QPushButton::clicked, this, [this] {
        logica_.btnRegistrarClick();
        sincronize();
    });
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        logica_.Esc();
        sincronize();
    });
    for (QWidget* w : {static_cast<QWidget*>(bLista_), static_cast<QWidget*>(bListaD_), static_cast<QWidget*>(codVendedor_),
                       static_cast<QWidget*>(senha_), static_cast<QWidget*>(vendedorNome_)})
        w->installEventFilter(this);
}

void TfrmVendas_PEMUOleo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (mostrada_) return;
    mostrada_ = true;
    // The start-up timer: the window is up before the orders are read.
    QTimer::singleShot(0, this, [this] {
        logica_.LeiaTrocasOleo();
        sincronize();
    });
}

bool TfrmVendas_PEMUOleo::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == bLista_) logica_.focalize(TelaTrocasOleo::Foco::Ordens);
        else if (objeto == bListaD_) logica_.focalize(TelaTrocasOleo::Foco::Itens);
    }
    if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (enter && objeto == bLista_) {
        logica_.bListaDblClick();
    } else if (enter && objeto == codVendedor_) {
        senha_->setFocus();
        return true;
    } else if (enter && objeto == senha_) {
        codVendedor_->setFocus();
        return true;
    } else if (enter && objeto == vendedorNome_) {
        if (!senha_->text().isEmpty() && logica_.painel().codigoPemu > 0) logica_.btnRegistrarClick();
        else codVendedor_->setFocus();
    } else if (tecla->key() == Qt::Key_Escape) {
        logica_.Esc();
    } else if (tecla->key() == Qt::Key_F4) {
        logica_.F4();
    } else {
        return QDialog::eventFilter(objeto, evento);
    }
    sincronize();
    return true;
}

void TfrmVendas_PEMUOleo::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) logica_.Esc();
    else if (evento->key() == Qt::Key_F4) logica_.F4();
    else {
        QDialog::keyPressEvent(evento);
        return;
    }
    sincronize();
}

void TfrmVendas_PEMUOleo::sincronize() {
    sincronizando_ = true;
    const TelaTrocasOleo& l = logica_;
    bLista_->setRowCount(int(l.ordens().size()));
    for (int i = 0; i < l.ordens().size(); ++i) {
        const TelaTrocasOleo::Linha& o = l.ordens()[i];
        const QStringList colunas = o.colunas();
        for (int c = 0; c < colunas.size(); ++c) {
            auto* item = new QTableWidgetItem(colunas[c]);
            // A row held by a till is drawn in aqua.
            item->setForeground(o.retida() ? QColor(Qt::cyan) : QColor(Qt::white));
            if (c == 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            bLista_->setItem(i, c, item);
        }
    }
    QPalette fundo = bLista_->palette();
    fundo.setColor(QPalette::Base, Qt::black);
    bLista_->setPalette(fundo);
    if (l.selecionada() >= 0 && l.selecionada() < l.ordens().size()) bLista_->selectRow(l.selecionada());
    bListaD_->setRowCount(int(l.itens().size()));
    for (int i = 0; i < l.itens().size(); ++i) {
        const QStringList colunas = l.colunasItem(i);
        for (int c = 0; c < colunas.size(); ++c) {
            auto* item = new QTableWidgetItem(colunas[c]);
            if (c >= 3 && c <= 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            bListaD_->setItem(i, c, item);
        }
    }
    bLista_->resizeColumnsToContents();
    bListaD_->resizeColumnsToContents();
    info_->setText(l.info());
    const bool painel = l.painel().visivel;
    // While the panel is asked the grids stay out of the way.
    bLista_->setEnabled(l.gradesHabilitadas() && !painel);
    bListaD_->setEnabled(l.gradesHabilitadas() && !painel);
    if (painel && !pnIdentificaUsuario_->isVisible()) {
        codVendedor_->clear();
        senha_->clear();
        codVendedor_->setModified(false);
    }
    pnIdentificaUsuario_->setVisible(painel);
    if (painel) {
        if (codVendedor_->text() != l.painel().codigo) codVendedor_->setText(l.painel().codigo);
        vendedorNome_->setText(l.painel().nome);
        if (!codVendedor_->hasFocus() && !senha_->hasFocus() && !vendedorNome_->hasFocus()) codVendedor_->setFocus();
    } else if (l.foco() == TelaTrocasOleo::Foco::Itens) {
        bListaD_->setFocus();
    } else {
        bLista_->setFocus();
    }
    sincronizando_ = false;
    if (l.resultado() == 1) accept();
    else if (l.resultado() < 0) done(-1);
}
