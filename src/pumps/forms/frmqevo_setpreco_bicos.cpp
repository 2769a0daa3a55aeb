#include "pumps/forms/frmqevo_setpreco_bicos.h"

#include "common/estado.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "pumps/precos_bombas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

void TfrmQEVO_SetPreco_Bicos::Execute() {
    TfrmQEVO_SetPreco_Bicos tela;
    if (!tela.logica().carregue(opcoesPrecosBombas().ProgramacaoHabilitada)) return;
    tela.mostre();
    operador().exibaModal(tela, QLatin1String(NomeForma));
}

TfrmQEVO_SetPreco_Bicos::TfrmQEVO_SetPreco_Bicos(QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<PrecosNasBombas>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("Preço de venda dos bicos"));
    setMinimumSize(560, 460);
    auto* layout = new QVBoxLayout(this);
    grupo_ = new QGroupBox(Utf8("Alteração de preços"), this);
    auto* campos = new QFormLayout(grupo_);
    tipo_ = new QComboBox(grupo_);
    tipo_->addItems({Utf8("Imediata"), Utf8("Programada")});
    data_ = new QLineEdit(grupo_);
    hora_ = new QLineEdit(grupo_);
    campos->addRow(Utf8("Tipo"), tipo_);
    campos->addRow(Utf8("Data"), data_);
    campos->addRow(Utf8("Hora"), hora_);
    layout->addWidget(grupo_);
    lista_ = new QTableWidget(0, 3, this);
    lista_->setHorizontalHeaderLabels({Utf8("Código"), Utf8("Descrição do Bico"), Utf8("R$ Venda")});
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->verticalHeader()->hide();
    lista_->horizontalHeader()->setStretchLastSection(true);
    lista_->setColumnWidth(1, 300);
    layout->addWidget(lista_, 1);
    auto* painel = new QHBoxLayout;
    painel->addWidget(new QLabel(Utf8("Novo preço:"), this));
    preco_ = new QLineEdit(this);
    painel->addWidget(preco_);
    layout->addLayout(painel);
    auto* botoes = new QHBoxLayout;
    salvar_ = new QPushButton(Utf8("Alterar (F4)"), this);
    auto* cancelar = new QPushButton(Utf8("Cancelar (ESC)"), this);
    botoes->addWidget(salvar_);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    connect(salvar_, &QPushButton::clicked, this, [this] { salve(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(tipo_, &QComboBox::currentIndexChanged, this, [this](int i) {
        logica_->programada = i == 1;
        mostre();
    });
    connect(preco_, &QLineEdit::returnPressed, this, [this] {
        logica_->definaPreco(lista_->currentRow(), preco_->text());
        mostre();
        lista_->setFocus();
    });
}

TfrmQEVO_SetPreco_Bicos::~TfrmQEVO_SetPreco_Bicos() = default;

void TfrmQEVO_SetPreco_Bicos::mostre() {
    grupo_->setVisible(logica_->programacaoHabilitada);
    tipo_->blockSignals(true);
    tipo_->setCurrentIndex(logica_->programada ? 1 : 0);
    tipo_->blockSignals(false);
    data_->setEnabled(logica_->programada);
    hora_->setEnabled(logica_->programada);
    preco_->setEnabled(logica_->programada);
    if (data_->text().isEmpty()) data_->setText(logica_->data);
    if (hora_->text().isEmpty()) hora_->setText(logica_->hora);
    salvar_->setText(logica_->programada ? Utf8("Programar (F4)") : Utf8("Alterar (F4)"));
    const int atual = qMax(0, lista_->currentRow());
    lista_->setRowCount(int(logica_->bicos.size()));
    for (int i = 0; i < int(logica_->bicos.size()); ++i) {
        const BicoPrecoBomba& b = logica_->bicos[size_t(i)];
        auto* codigo = new QTableWidgetItem(b.codigo);
        codigo->setCheckState(b.marcado ? Qt::Checked : Qt::Unchecked);
        lista_->setItem(i, 0, codigo);
        lista_->setItem(i, 1, new QTableWidgetItem(b.descricao));
        auto* preco = new QTableWidgetItem(ValorToTextoMilhar(3, b.preco));
        preco->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lista_->setItem(i, 2, preco);
    }
    lista_->setCurrentCell(qMin(atual, lista_->rowCount() - 1), 0);
}

void TfrmQEVO_SetPreco_Bicos::leiaCampos() {
    logica_->data = data_->text();
    logica_->hora = hora_->text();
}

void TfrmQEVO_SetPreco_Bicos::salve() {
    leiaCampos();
    salvar_->setEnabled(false);
    const bool fecha = logica_->salve();
    salvar_->setEnabled(true);
    if (fecha) accept();
    else mostre();
}

void TfrmQEVO_SetPreco_Bicos::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    const int linha = lista_->currentRow();
    if (evento->key() == Qt::Key_F4) {
        if (!mods) salve();
        return;
    }
    if (evento->key() == Qt::Key_Space && lista_->hasFocus()) {
        logica_->alterne(linha);
        mostre();
        if (linha + 1 < lista_->rowCount()) lista_->setCurrentCell(linha + 1, 0);
        return;
    }
    if (mods == Qt::ControlModifier && (evento->key() == Qt::Key_T || evento->key() == Qt::Key_D)) {
        logica_->marqueTodos(evento->key() == Qt::Key_T);
        mostre();
        return;
    }
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && lista_->hasFocus() && logica_->programada) {
        preco_->setText(lista_->item(linha, 2) ? lista_->item(linha, 2)->text() : QString());
        preco_->setFocus();
        preco_->selectAll();
        return;
    }
    QDialog::keyPressEvent(evento);
}
