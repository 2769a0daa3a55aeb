#include "closing/forms/frmreexportacao_pemu_main.h"

#include "closing/exportacao/reexportacao_caixas.h"
#include "common/calendario.h"
#include "common/operador.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

void TfrmReExportacao_PEMU_Main::Execute(QWidget* pai) {
    TfrmReExportacao_PEMU_Main form(pai);
    operador().exibaModal(form, QLatin1String(NomeForma));
}

TfrmReExportacao_PEMU_Main::TfrmReExportacao_PEMU_Main(QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<ReexportacaoCaixas>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QString::fromUtf8("Exportação de caixas finalizados"));
    setMinimumSize(640, 420);
    de_ = new QLineEdit(this);
    ate_ = new QLineEdit(this);
    for (QLineEdit* e : {de_, ate_}) {
        e->setInputMask(QStringLiteral("99/99/9999"));
        e->setText(ReturnDataAtual());
        e->installEventFilter(this);
    }
    auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    connect(pesquisar, &QPushButton::clicked, this, &TfrmReExportacao_PEMU_Main::Pesquisar);
    auto* periodo = new QHBoxLayout;
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("De"), de_);
    campos->addRow(QString::fromUtf8("Até"), ate_);
    periodo->addLayout(campos);
    periodo->addWidget(pesquisar, 0, Qt::AlignBottom);
    periodo->addStretch(1);

    painel_ = new QWidget(this);
    resultado_ = new QLabel(painel_);
    lista_ = new QTreeWidget(painel_);
    lista_->setRootIsDecorated(false);
    lista_->setHeaderLabels({QStringLiteral("Data/hora abertura"), QStringLiteral("Data/hora fechamento"),
                             QStringLiteral("Turno"), QString::fromUtf8("Funcionário responsável")});
    lista_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lista_->installEventFilter(this);
    connect(lista_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        const int i = lista_->indexOfTopLevelItem(item);
        if (i >= 0 && i < logica_->caixas.size())
            logica_->caixas[i].marcado = item->checkState(0) == Qt::Checked;
    });
    regerar_ = new QPushButton(QStringLiteral("[F4] Regerar"), painel_);
    retornar_ = new QPushButton(QStringLiteral("[ESC] Retornar"), painel_);
    connect(regerar_, &QPushButton::clicked, this, &TfrmReExportacao_PEMU_Main::Regerar);
    connect(retornar_, &QPushButton::clicked, this, [this] {
        podeFechar_ = true;
        reject();
    });
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(regerar_);
    botoes->addWidget(retornar_);
    auto* painel = new QVBoxLayout(painel_);
    painel->setContentsMargins(0, 0, 0, 0);
    painel->addWidget(resultado_);
    painel->addWidget(lista_, 1);
    painel->addLayout(botoes);
    painel_->hide();

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(periodo);
    tudo->addWidget(painel_, 1);
    de_->setFocus();
}

TfrmReExportacao_PEMU_Main::~TfrmReExportacao_PEMU_Main() = default;

void TfrmReExportacao_PEMU_Main::Pesquisar() {
    ate_->setText(AjusteData(ate_->text()));
    logica_->De = de_->text();
    logica_->Ate = ate_->text();
    const bool pesquisado = logica_->Pesquisar();
    if (!pesquisado || logica_->caixas.isEmpty()) {
        painel_->hide();
        de_->setFocus();
        return;
    }
    mostreLista();
}

void TfrmReExportacao_PEMU_Main::mostreLista() {
    lista_->blockSignals(true);
    lista_->clear();
    for (const CaixaFinalizado& c : logica_->caixas) {
        auto* item = new QTreeWidgetItem(lista_, {c.abertura, c.fechamento, c.caixa, c.responsavel});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, c.marcado ? Qt::Checked : Qt::Unchecked);
    }
    lista_->blockSignals(false);
    resultado_->setText(logica_->resultado);
    painel_->show();
    regerar_->setEnabled(true);
    lista_->setCurrentItem(lista_->topLevelItem(0));
    lista_->setFocus();
}

void TfrmReExportacao_PEMU_Main::Regerar() {
    if (!painel_->isVisible() || !regerar_->isEnabled()) return;
    regerar_->setEnabled(false);
    retornar_->setEnabled(false);
    const bool feito = logica_->Regerar();
    retornar_->setEnabled(true);
    regerar_->setEnabled(true);
    if (!feito) {
        lista_->setFocus();
        return;
    }
    podeFechar_ = true;
    accept();
}

bool TfrmReExportacao_PEMU_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn && (objeto == de_ || objeto == ate_)) painel_->hide();
    if (evento->type() == QEvent::FocusOut && (objeto == de_ || objeto == ate_)) {
        auto* campo = static_cast<QLineEdit*>(objeto);
        campo->setText(AjusteData(campo->text()));
    }
    if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    if (objeto == de_ && enter) {
        ate_->setFocus();
        return true;
    }
    if (objeto == ate_ && enter) {
        Pesquisar();
        return true;
    }
    if (objeto == lista_ && tecla == Qt::Key_Space) {
        const int i = lista_->indexOfTopLevelItem(lista_->currentItem());
        if (i >= 0) {
            QTreeWidgetItem* item = lista_->topLevelItem(i);
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            if (i + 1 < lista_->topLevelItemCount()) lista_->setCurrentItem(lista_->topLevelItem(i + 1));
        }
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmReExportacao_PEMU_Main::keyPressEvent(QKeyEvent* evento) {
    const bool alt = evento->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    if (evento->key() == Qt::Key_F4 && alt) return;
    if (evento->key() == Qt::Key_F4) {
        Regerar();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        if (painel_->isVisible()) {
            painel_->hide();
            de_->setFocus();
        } else if (retornar_->isEnabled()) {
            podeFechar_ = true;
            reject();
        }
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmReExportacao_PEMU_Main::closeEvent(QCloseEvent* evento) {
    if (!podeFechar_) evento->ignore();
}
