#include "cash/movimentos/forms/frmdespesas_main.h"

#include "cash/movimentos/cadastro_despesas.h"
#include "common/operador.h"
#include "common/texto.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

void TfrmDespesas_Main::Execute() {
    TfrmDespesas_Main form;
    CadastroDespesas& c = form.logica();
    c.HabiliteBotoes(CadastroDespesas::Navegando);
    c.CarregueListaDespesas();
    form.atualize();
    form.Lista()->setFocus();
    operador().exibaModal(form, QLatin1String(NomeForma));
}

TfrmDespesas_Main::TfrmDespesas_Main(QWidget* pai) : QDialog(pai), logica_(std::make_unique<CadastroDespesas>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("Despesas"));
    setMinimumSize(560, 360);
    auto* grade = new QGridLayout(this);
    lista_ = new QListWidget(this);
    lista_->setObjectName("Lista");
    lista_->installEventFilter(this);
    cod_ = new QLabel(this);
    cod_->setObjectName("Cod");
    desc_ = new QLineEdit(this);
    desc_->setObjectName("Desc");
    desc_->setMaxLength(30);
    desc_->installEventFilter(this);
    total_ = new QLabel(this);
    total_->setObjectName("Total");
    grade->addWidget(lista_, 0, 0, 4, 1);
    grade->addWidget(cod_, 0, 1);
    grade->addWidget(new QLabel(Utf8("Descrição"), this), 1, 1);
    grade->addWidget(desc_, 2, 1);
    grade->setRowStretch(3, 1);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(1, 1);
    grade->addWidget(total_, 4, 0);
    auto* linha = new QHBoxLayout;
    const std::pair<int, const char*> botoes[] = {{Qt::Key_F2, "(F2) Novo"}, {Qt::Key_F4, "(F4) Salvar"},
                                                  {Qt::Key_F5, "(F5) Alterar"}, {Qt::Key_F6, "(F6) Cancelar"},
                                                  {Qt::Key_F8, "(F8) Excluir"}};
    for (const auto& [tecla, legenda] : botoes) {
        auto* b = new QPushButton(Utf8(legenda), this);
        b->setFocusPolicy(Qt::NoFocus);
        linha->addWidget(b);
        botoes_ << qMakePair(tecla, b);
        connect(b, &QPushButton::clicked, this, [this, tecla] { logica_->FormKeyDown(tecla, Qt::NoModifier); });
    }
    grade->addLayout(linha, 5, 0, 1, 2);

    connect(lista_, &QListWidget::currentRowChanged, this, [this](int l) {
        if (!atualizando_) logica_->selecione(l);
    });
    connect(lista_, &QListWidget::itemDoubleClicked, this, [this] { desc_->setFocus(); });
    connect(desc_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaDescricao(t); });
    logica_->aoMudar = [this] { atualize(); };
    logica_->aoFocarLista = [this] { lista_->setFocus(); };
    logica_->aoFocarDescricao = [this] { desc_->setFocus(); };
}

TfrmDespesas_Main::~TfrmDespesas_Main() = default;

void TfrmDespesas_Main::atualize() {
    atualizando_ = true;
    lista_->clear();
    for (const auto& l : logica_->linhas()) lista_->addItem(l.Descricao);
    lista_->setCurrentRow(logica_->selecionada());
    cod_->setText(logica_->Cod());
    if (desc_->text() != logica_->Desc()) desc_->setText(logica_->Desc());
    total_->setText(logica_->Total());
    for (const auto& [tecla, botao] : botoes_) botao->setEnabled(logica_->botaoHabilitado(tecla));
    atualizando_ = false;
}

bool TfrmDespesas_Main::eventFilter(QObject* objeto, QEvent* evento) {
    // Focus coming back after a message box is no new entry (its refusal would show again).
    if (objeto == desc_ && evento->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason)
        logica_->entreNaEdicao();
    if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->modifiers() == Qt::NoModifier) {
            // In the list these run whether or not their buttons are enabled.
            switch (k->key()) {
            case Qt::Key_Delete: logica_->btnExcluirClick(); return true;
            case Qt::Key_F2: logica_->btnNovoClick(); return true;
            case Qt::Key_F4: logica_->btnSalvarClick(); return true;
            default: break;
            }
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && logica_->selecionada() >= 0) {
            desc_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmDespesas_Main::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        if (lista_->hasFocus()) reject();
        else logica_->btnCancelarClick();
        return;
    }
    if ((evento->key() == Qt::Key_F4 && (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))) return;
    if (!logica_->FormKeyDown(evento->key(), evento->modifiers())) QDialog::keyPressEvent(evento);
}
