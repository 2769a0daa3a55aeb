#include "cash/forms/frmcaixas_abertos.h"
#include "common/texto.h"

#include "cash/abertura.h"

#include "common/calendario.h"
#include "common/operador.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {


}  // namespace

int TfrmCaixas_Abertos::Execute(EtapasAbertura& etapas) {
    TfrmCaixas_Abertos form(&etapas);
    AberturaCaixa& a = form.logica();
    if (!a.CarregueCaixasEFuncionarios()) return -1;
    a.CarregueBicosDisponiveis();
    a.definaData(ReturnDataAtual());
    a.FormShow();
    form.atualize();
    operador().exibaModal(form, QLatin1String(NomeForma));
    return a.resultado() == 1 ? 1 : -1;
}

TfrmCaixas_Abertos::TfrmCaixas_Abertos(EtapasAbertura* etapas, QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<AberturaCaixa>(etapas)) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("Abertura de Caixa"));
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(new QLabel(Utf8("Entre com os dados do caixa a ser aberto..."), this));
    auto* grade = new QGridLayout;
    cod_ = new QLabel(this);
    cod_->setObjectName("Cod");
    caixa_ = new QComboBox(this);
    caixa_->setObjectName("Caixa");
    func_ = new QComboBox(this);
    func_->setObjectName("Func");
    rotuloValor_ = new QLabel(Utf8("Troco inicial R$"), this);
    valor_ = new QLineEdit(this);
    valor_->setObjectName("Valor");
    valor_->setAlignment(Qt::AlignRight);
    data_ = new QLineEdit(this);
    data_->setObjectName("DataAbertura");
    data_->setInputMask(QStringLiteral("99/99/9999"));
    btnBicos_ = new QPushButton(this);
    btnBicos_->setObjectName("btnBicos");
    btnBicos_->setToolTip(Utf8("Visualizar bicos definidos para o caixa"));
    // The shift's code ("00000000" until the save draws one) under its caption, not a bare number.
    grade->addWidget(new QLabel(Utf8("Código do turno"), this), 0, 0);
    grade->addWidget(cod_, 0, 1);
    grade->addWidget(new QLabel(Utf8("Caixa (turno)"), this), 1, 0);
    grade->addWidget(caixa_, 1, 1);
    grade->addWidget(new QLabel(Utf8("Funcionário(a) responsável"), this), 2, 0);
    grade->addWidget(func_, 2, 1);
    grade->addWidget(rotuloValor_, 3, 0);
    grade->addWidget(valor_, 3, 1);
    grade->addWidget(new QLabel(Utf8("Data abertura"), this), 4, 0);
    grade->addWidget(data_, 4, 1);
    grade->addWidget(btnBicos_, 5, 1);
    principal->addLayout(grade);

    pnBicos_ = new QWidget(this);
    auto* painel = new QVBoxLayout(pnBicos_);
    painel->addWidget(new QLabel(Utf8("Selecione os bicos de responsabilidade do caixa:"), pnBicos_));
    lista_ = new QTreeWidget(pnBicos_);
    lista_->setObjectName("Lista");
    lista_->setHeaderLabels({Utf8("Bico"), Utf8("Código"), Utf8("Encerrante Atual")});
    lista_->setRootIsDecorated(false);
    painel->addWidget(lista_);
    principal->addWidget(pnBicos_);

    auto* botoes = new QHBoxLayout;
    btnSave_ = new QPushButton(Utf8("Abrir (F4)"), this);
    btnSave_->setObjectName("btnSave");
    btnCancel_ = new QPushButton(Utf8("Cancelar (ESC)"), this);
    btnCancel_->setObjectName("btnCancel");
    botoes->addWidget(btnSave_);
    botoes->addWidget(btnCancel_);
    principal->addLayout(botoes);

    for (QWidget* w : {static_cast<QWidget*>(caixa_), static_cast<QWidget*>(func_), static_cast<QWidget*>(valor_),
                       static_cast<QWidget*>(data_), static_cast<QWidget*>(lista_)})
        w->installEventFilter(this);

    connect(caixa_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!atualizando_) logica_->selecioneCaixa(i);
    });
    connect(func_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!atualizando_) logica_->selecioneFuncionario(i);
    });
    connect(valor_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaValor(t); });
    connect(data_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaData(t); });
    connect(btnBicos_, &QPushButton::clicked, this, [this] { logica_->btnBicosClick(); });
    connect(lista_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (atualizando_) return;
        if (!logica_->marqueBico(lista_->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked)) atualize();
    });
    connect(btnSave_, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel_, &QPushButton::clicked, this, [this] {
        logica_->btnCancelClick();
        done(-1);
    });
    logica_->aoMudar = [this] { atualize(); };
    logica_->aoFocar = [this](AberturaCaixa::Campo c) { foque(int(c)); };
}

void TfrmCaixas_Abertos::atualize() {
    atualizando_ = true;
    cod_->setText(logica_->Cod());
    if (caixa_->count() != logica_->caixas().size()) {
        caixa_->clear();
        for (const auto& c : logica_->caixas()) caixa_->addItem(c.Descricao);
    }
    if (func_->count() != logica_->funcionarios().size()) {
        func_->clear();
        for (const auto& f : logica_->funcionarios()) func_->addItem(f.Descricao);
    }
    caixa_->setCurrentIndex(logica_->caixaSelecionado());
    func_->setCurrentIndex(logica_->funcionarioSelecionado());
    if (!valor_->hasFocus()) valor_->setText(logica_->textoValor());
    valor_->setVisible(logica_->valorVisivel());
    rotuloValor_->setVisible(logica_->valorVisivel());
    if (!data_->hasFocus()) data_->setText(logica_->textoData());
    btnBicos_->setText(logica_->legendaBicos());
    btnBicos_->setStyleSheet(logica_->legendaBicosDestacada() ? QStringLiteral("color: maroon;") : QString());
    btnBicos_->setVisible(logica_->btnBicosVisivel());
    btnBicos_->setEnabled(logica_->btnBicosHabilitado());
    pnBicos_->setVisible(logica_->painelBicosVisivel());
    lista_->clear();
    for (const auto& l : logica_->lista()) {
        auto* item = new QTreeWidgetItem(lista_, {l.Identificacao, l.CodigoVenda, l.TextoEncerrante});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, l.Marcado ? Qt::Checked : Qt::Unchecked);
        item->setData(0, Qt::UserRole, l.Index);
    }
    resize(width(), logica_->altura());
    atualizando_ = false;
}

void TfrmCaixas_Abertos::foque(int campo) {
    switch (AberturaCaixa::Campo(campo)) {
    case AberturaCaixa::Campo::Caixa: caixa_->setFocus(); break;
    case AberturaCaixa::Campo::Func: func_->setFocus(); break;
    case AberturaCaixa::Campo::Valor: valor_->setFocus(); valor_->selectAll(); break;
    case AberturaCaixa::Campo::DataAbertura: data_->setFocus(); break;
    case AberturaCaixa::Campo::Lista: lista_->setFocus(); break;
    }
}

void TfrmCaixas_Abertos::btnSaveClick() {
    if (!btnSave_->isEnabled()) return;
    btnSave_->setEnabled(false);  // a second F4 while saving stores nothing twice
    if (valor_->hasFocus() && !logica_->ValorExit()) {
        btnSave_->setEnabled(true);
        return;
    }
    const bool aberto = logica_->btnSaveClick();
    btnSave_->setEnabled(true);
    if (aberto) done(1);
}

bool TfrmCaixas_Abertos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == valor_) logica_->ValorExit();
        if (objeto == data_) logica_->DataAberturaExit();
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // F4 in the combo boxes saves instead of opening their lists.
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return ||
            k->key() == Qt::Key_Enter) {
            FormKeyDown(k);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmCaixas_Abertos::FormKeyDown(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QWidget* foco = focusWidget();
    switch (evento->key()) {
    case Qt::Key_F4:
        if (mods == Qt::NoModifier) btnSaveClick();
        return;
    case Qt::Key_Escape:
        if (foco == caixa_) {
            logica_->btnCancelClick();
            done(-1);
        } else {
            caixa_->setFocus();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (foco == caixa_) func_->setFocus();
        else if (foco == func_) (valor_->isVisible() ? static_cast<QWidget*>(valor_) : data_)->setFocus();
        else if (foco == valor_) data_->setFocus();
        else if (foco == data_) (pnBicos_->isVisible() ? static_cast<QWidget*>(lista_) : caixa_)->setFocus();
        else caixa_->setFocus();
        return;
    default: break;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmCaixas_Abertos::keyPressEvent(QKeyEvent* evento) { FormKeyDown(evento); }

TfrmCaixas_Abertos::~TfrmCaixas_Abertos() = default;
