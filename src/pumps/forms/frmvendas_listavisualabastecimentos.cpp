#include "pumps/forms/frmvendas_listavisualabastecimentos.h"

#include "common/valores.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QColor cor(CorValor c) {
    switch (c) {
    case CorValor::Amarelo: return QColor(Qt::yellow);
    case CorValor::Vermelho: return QColor(Qt::red);
    case CorValor::Fucsia: return QColor(Qt::magenta);
    case CorValor::Aqua: return QColor(Qt::cyan);
    case CorValor::Roxo: return QColor(128, 0, 128);
    case CorValor::Lima: return QColor(Qt::green);
    }
    return QColor(Qt::yellow);
}

QLabel* rotulo(QWidget* pai, const QString& texto, int tamanho) {
    auto* l = new QLabel(texto, pai);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(tamanho);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}

}  // namespace

TfrmVendas_ListaVisualAbastecimentos::TfrmVendas_ListaVisualAbastecimentos(QWidget* pai) : QWidget(pai) {
    setObjectName(QStringLiteral("TfrmVendas_ListaVisualAbastecimentos"));
    setMinimumWidth(296);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    horaDia_ = rotulo(this, logica_.lHoraDia, 9);
    horaDia_->installEventFilter(this);
    filtro_ = rotulo(this, {}, 9);
    l->addWidget(horaDia_);
    l->addWidget(filtro_);
    grade_ = new QTableWidget(this);
    grade_->setColumnCount(6);
    grade_->horizontalHeader()->hide();
    grade_->verticalHeader()->hide();
    grade_->verticalHeader()->setDefaultSectionSize(26);
    // Each column as wide as what it holds ("18:09/31", a seller's name), the value taking the rest:
    // fixed widths cut the time of day to "18:...".
    for (int i = 0; i < 5; ++i) grade_->horizontalHeader()->setSectionResizeMode(i, QHeaderView::ResizeToContents);
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setStyleSheet(QStringLiteral("QTableWidget { background: #1E2A38; color: white; }"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    grade_->setFont(f);
    grade_->installEventFilter(this);
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
        logica_.linhaAtual = linha;
        logica_.bListaDblClick();
    });
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha, int, int, int) {
        if (!atualizando_ && linha >= 0) logica_.linhaAtual = linha;
    });
    l->addWidget(grade_, 1);
    // "Localizar abastecimento": the value typed after the first digit.
    busca_ = new QLineEdit(this);
    busca_->setPlaceholderText(QStringLiteral("Valor R$ :"));
    busca_->hide();
    l->addWidget(busca_);
    connect(busca_, &QLineEdit::returnPressed, this, [this] {
        logica_.buscaFocada = false;
        logica_.buscaValor.clear();
        busca_->hide();
        logica_.LocalizePorValor(TextoToValor(busca_->text()));
    });
    connect(busca_, &QLineEdit::editingFinished, this, [this] {
        logica_.buscaFocada = false;
        busca_->hide();
    });
    pnDivisao_ = new QFrame(this);
    static_cast<QFrame*>(pnDivisao_)->setFrameShape(QFrame::Box);
    auto* d = new QFormLayout(pnDivisao_);
    d->addRow(rotulo(pnDivisao_, QStringLiteral("   Divisão do abastecimento"), 9));
    pnDivisao_Original_ = rotulo(pnDivisao_, {}, 9);
    d->addRow(QStringLiteral("Valor origjnal do abastecimento R$"), pnDivisao_Original_);
    pnDivisao_Valor_ = new QLineEdit(pnDivisao_);
    pnDivisao_Valor_->setMaxLength(12);
    pnDivisao_Valor_->setAlignment(Qt::AlignRight);
    pnDivisao_Valor_->installEventFilter(this);
    d->addRow(QStringLiteral("Valor do primeiro abastecimento R$"), pnDivisao_Valor_);
    pnDivisao_Saldo_ = rotulo(pnDivisao_, {}, 9);
    d->addRow(QStringLiteral("Valor do segundo abastecimento R$"), pnDivisao_Saldo_);
    d->addRow(rotulo(pnDivisao_, QStringLiteral("  Tecle F4 para registrar."), 8));
    pnDivisao_->hide();
    l->addWidget(pnDivisao_);
    connect(pnDivisao_Valor_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.divisao.ValorChange(t);
        pnDivisao_Saldo_->setText(logica_.divisao.Saldo);
    });
    selInfo_ = rotulo(this, {}, 8);
    selInfo_->setWordWrap(true);
    total_ = rotulo(this, {}, 9);
    total_->setWordWrap(true);
    proprietario_ = rotulo(this, {}, 9);
    proprietario_->setWordWrap(true);
    proprietario_->hide();
    l->addWidget(selInfo_);
    l->addWidget(total_);
    l->addWidget(proprietario_);
    logica_.aoMudar = [this] { atualize(); };
    logica_.aoFocarGrade = [this] { grade_->setFocus(); };
    atualize();
}

TfrmVendas_ListaVisualAbastecimentos::~TfrmVendas_ListaVisualAbastecimentos() {
    logica_.aoMudar = nullptr;
    logica_.aoFocarGrade = nullptr;
}

bool TfrmVendas_ListaVisualAbastecimentos::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == pnDivisao_Valor_) {
        if (evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            // Enter formats the value and stays: the line edit would pass it on to the screen.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                logica_.divisao.ValorEnter();
                atualize();
                pnDivisao_Valor_->selectAll();
                return true;
            }
            if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Escape) {
                if (k->key() == Qt::Key_Escape) logica_.divisao.Feche();
                else logica_.pressione(k->key(), k->modifiers(), k->text());
                atualize();
                if (!logica_.divisao.visivel) grade_->setFocus();
                return true;
            }
        }
        // Leaving the panel closes it with nothing changed; a message or a login over the window
        // takes the focus away for a while and gives it back.
        const auto razao = evento->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(evento)->reason()
                                                              : Qt::OtherFocusReason;
        if (evento->type() == QEvent::FocusOut && !logica_.divisao.processando && razao != Qt::PopupFocusReason &&
            razao != Qt::ActiveWindowFocusReason && isVisible()) {
            logica_.divisao.Feche();
            QTimer::singleShot(0, this, [this] { atualize(); });
        }
        return QWidget::eventFilter(objeto, evento);
    }
    if (objeto == grade_) {
        if (evento->type() == QEvent::FocusIn) logica_.gradeFocada = true;
        if (evento->type() == QEvent::FocusOut) logica_.gradeFocada = false;
        if (evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) return false;  // the grid moves itself
            if (logica_.pressione(k->key(), k->modifiers(), k->text())) return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void TfrmVendas_ListaVisualAbastecimentos::atualize() {
    atualizando_ = true;
    const auto& linhas = logica_.linhas;
    grade_->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        const LinhaAbastecimento& linha = linhas[size_t(i)];
        for (int c = 0; c < 6; ++c) {
            QTableWidgetItem* item = grade_->item(i, c);
            if (!item) {
                item = new QTableWidgetItem;
                grade_->setItem(i, c, item);
            }
            item->setText(linha.colunas[c]);
            item->setBackground(linha.selecionada ? QBrush(QColor(128, 0, 0)) : QBrush());
            if (c == ColunaAbast::Valor) item->setForeground(cor(linha.cor));
        }
    }
    if (logica_.linhaAtual >= 0 && logica_.linhaAtual < int(linhas.size())) grade_->setCurrentCell(logica_.linhaAtual, 0);
    horaDia_->setText(logica_.lHoraDia);
    filtro_->setText(logica_.lFiltro);
    filtro_->setVisible(!logica_.lFiltro.isEmpty());
    selInfo_->setText(logica_.SelInfo);
    total_->setText(logica_.Total);
    if (logica_.buscaFocada && !busca_->isVisible()) {
        busca_->setText(logica_.buscaValor);
        busca_->show();
        busca_->setFocus();
    }
    const PainelDivisao& div = logica_.divisao;
    if (div.visivel != pnDivisao_->isVisible()) {
        pnDivisao_->setVisible(div.visivel);
        if (div.visivel) {
            pnDivisao_Valor_->setText(div.Valor_);
            pnDivisao_Valor_->setFocus();
        }
    }
    if (div.visivel) {
        pnDivisao_Original_->setText(div.Original);
        pnDivisao_Saldo_->setText(div.Saldo);
        if (pnDivisao_Valor_->text() != div.Valor_) pnDivisao_Valor_->setText(div.Valor_);
    }
    proprietario_->setText(logica_.painelProprietario);
    proprietario_->setVisible(!logica_.painelProprietario.isEmpty());
    atualizando_ = false;
}
