#include "customers/forms/frmvendas_fichaconsumo.h"

#include "common/valores.h"
#include "customers/fichas/carga_ficha.h"
#include "customers/fichas/tela_fichas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QPointer<TfrmVendas_FichaConsumo> g_fichaConsumo;
}

TfrmVendas_FichaConsumo* TfrmVendas_FichaConsumo::instancia() { return g_fichaConsumo.data(); }

TfrmVendas_FichaConsumo* TfrmVendas_FichaConsumo::ExibaFichasConsumo(QWidget* telaVendas,
                                                                     std::unique_ptr<VendaFicha> venda) {
    if (!g_fichaConsumo) g_fichaConsumo = new TfrmVendas_FichaConsumo(telaVendas, std::move(venda));
    g_fichaConsumo->show();
    g_fichaConsumo->raise();
    // A tool window is not given the keyboard by the window manager: the list is worked by keys.
    // The manager may also refuse the request while the window is not on screen yet, so it is
    // asked again until the list has the keyboard (a second at most).
    TfrmVendas_FichaConsumo* janela = g_fichaConsumo;
    janela->activateWindow();
    janela->grade_->setFocus();
    auto* tentativas = new QTimer(janela);
    tentativas->setInterval(50);
    QObject::connect(tentativas, &QTimer::timeout, janela, [janela, tentativas, restantes = 20]() mutable {
        if (janela->isActiveWindow() || --restantes <= 0) {
            tentativas->stop();
            tentativas->deleteLater();
            return;
        }
        janela->activateWindow();
        janela->grade_->setFocus();
    });
    tentativas->start();
    return janela;
}

void TfrmVendas_FichaConsumo::FecheFichaConsumo() {
    if (g_fichaConsumo) g_fichaConsumo->close();
}

void TfrmVendas_FichaConsumo::AtualizeFichas() {
    if (g_fichaConsumo) g_fichaConsumo->tick();
}

TfrmVendas_FichaConsumo::TfrmVendas_FichaConsumo(QWidget* pai, std::unique_ptr<VendaFicha> venda)
    : QWidget(pai, Qt::Tool), venda_(std::move(venda)), logica_(std::make_unique<TelaFichasConsumo>(*venda_)) {
    setObjectName(QString::fromLatin1(NomeForma));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Fichas de Consumo"));
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    lFicha_ = new QLabel(QStringLiteral("Comanda"), this);
    topo->addWidget(lFicha_);
    topo->addStretch();
    topo->addWidget(new QLabel(QStringLiteral("Valor Total R$"), this));
    layout->addLayout(topo);
    grade_ = new QTableWidget(0, 2, this);
    grade_->setObjectName(QStringLiteral("bLista"));
    grade_->horizontalHeader()->hide();
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->installEventFilter(this);
    layout->addWidget(grade_);
    pnBusca_ = new QWidget(this);
    auto* busca = new QHBoxLayout(pnBusca_);
    busca->addWidget(new QLabel(QStringLiteral("Buscar:"), pnBusca_));
    busca_ = new QLineEdit(pnBusca_);
    busca_->setObjectName(QStringLiteral("pnBusca_Valor"));
    busca_->installEventFilter(this);
    busca->addWidget(busca_);
    pnBusca_->hide();
    layout->addWidget(pnBusca_);
    layout->addWidget(new QLabel(QStringLiteral("Enter: vender   F5: atualizar   Esc: voltar"), this));
    auto* rodape = new QLabel(QStringLiteral("+ Transferência   DEL Cancelar/excluir.   F3 - F4 Conferência: F3 analítico  "
                                             "F4 consolidado."),
                              this);
    rodape->setObjectName(QStringLiteral("pnBottom"));
    rodape->setWordWrap(true);
    layout->addWidget(rodape);
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int linha) {
        logica_->selecione(linha);
        timer_->stop();
        logica_->Escolha();
        sincronize();
        timer_->start();
    });
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha) { logica_->selecione(linha); });
    timer_ = new QTimer(this);
    timer_->setInterval(TelaFichasConsumo::IntervaloAtualizacao);
    connect(timer_, &QTimer::timeout, this, &TfrmVendas_FichaConsumo::tick);
    resize(420, 360);
}

TfrmVendas_FichaConsumo::~TfrmVendas_FichaConsumo() = default;

void TfrmVendas_FichaConsumo::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    logica_->FormShow();
    sincronize();
    timer_->start();
}

void TfrmVendas_FichaConsumo::tick() {
    if (logica_->ocupada()) return;
    timer_->stop();
    lFicha_->setStyleSheet(QStringLiteral("color: yellow"));
    logica_->AtualizeListaFichas();
    sincronize();
    lFicha_->setStyleSheet(QString());
    timer_->start();
}

void TfrmVendas_FichaConsumo::sincronize() {
    const QList<LinhaFichaTela>& linhas = logica_->linhas();
    const QSignalBlocker bloqueio(grade_);
    grade_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        grade_->setItem(i, 0, new QTableWidgetItem(linhas[i].identificacao));
        auto* total = new QTableWidgetItem(ValorToTextoMilhar(2, linhas[i].total));
        total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade_->setItem(i, 1, total);
    }
    if (logica_->linhaAtual() >= 0) grade_->setCurrentCell(logica_->linhaAtual(), 0);
}

bool TfrmVendas_FichaConsumo::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return QWidget::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    if (objeto == busca_) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (!busca_->text().trimmed().isEmpty()) logica_->Busque(busca_->text());
            pnBusca_->hide();
            sincronize();
            grade_->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            pnBusca_->hide();
            grade_->setFocus();
            return true;
        }
        return false;
    }
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        timer_->stop();
        logica_->Escolha();
        sincronize();
        timer_->start();
        return true;
    case Qt::Key_F5:
        timer_->stop();
        logica_->Atualize();
        sincronize();
        timer_->start();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Delete:
        timer_->stop();
        if (k->key() == Qt::Key_Plus) logica_->Transfira();
        else logica_->Cancele();
        sincronize();
        timer_->start();
        return true;
    case Qt::Key_F3:
    case Qt::Key_F4:
        // Shift+F4 is left alone.
        if (!(k->modifiers() & Qt::ShiftModifier)) logica_->Conferencia(k->key() == Qt::Key_F4);
        return true;
    default: break;
    }
    const QString texto = k->text().toUpper();
    if (texto.size() == 1 && (texto[0].isDigit() || (texto[0] >= u'A' && texto[0] <= u'Z'))) {
        pnBusca_->show();
        busca_->setText(texto);
        busca_->setFocus();
        busca_->setCursorPosition(1);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
