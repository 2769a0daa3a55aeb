#include "cash/forms/frmcaixas_cad.h"
#include "common/texto.h"

#include "cash/cadastro_caixas.h"

#include "common/operador.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {


}  // namespace

void TfrmCaixas_CAD::Execute() {
    TfrmCaixas_CAD form;
    CadastroCaixas& c = form.logica();
    c.CarregueListaCaixas();
    c.HabiliteBotoes(CadastroCaixas::Navegando);
    if (!c.linhas().isEmpty()) c.selecione(0);
    form.atualize();
    operador().exibaModal(form, QLatin1String(NomeForma));
}

TfrmCaixas_CAD::TfrmCaixas_CAD(QWidget* pai) : QDialog(pai), logica_(std::make_unique<CadastroCaixas>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("Cadastro de Caixas"));
    auto* grade = new QGridLayout(this);
    lista_ = new QListWidget(this);
    lista_->setObjectName("Lista");
    lista_->installEventFilter(this);
    cod_ = new QLabel(this);
    desc_ = new QLineEdit(this);
    desc_->setObjectName("Desc");
    desc_->setMaxLength(40);
    desc_->installEventFilter(this);
    acerto_ = new QLabel(Utf8("Caixa reservado para acerto do sistema"), this);
    total_ = new QLabel(this);
    grade->addWidget(lista_, 0, 0, 5, 1);
    grade->addWidget(cod_, 0, 1);
    grade->addWidget(new QLabel(Utf8("Descrição"), this), 1, 1);
    grade->addWidget(desc_, 2, 1);
    grade->addWidget(acerto_, 3, 1);
    grade->addWidget(total_, 5, 0);
    auto* linha = new QHBoxLayout;
    const std::pair<int, const char*> botoes[] = {{Qt::Key_F2, "(F2) Novo"}, {Qt::Key_F4, "(F4) Salvar"},
                                                  {Qt::Key_F5, "(F5) Alterar"}, {Qt::Key_F6, "(F6) Cancelar"},
                                                  {Qt::Key_F8, "(F8) Excluir"}};
    for (const auto& [tecla, legenda] : botoes) {
        auto* b = new QPushButton(Utf8(legenda), this);
        linha->addWidget(b);
        botoes_ << qMakePair(tecla, b);
        connect(b, &QPushButton::clicked, this, [this, tecla] { logica_->FormKeyDown(tecla, Qt::NoModifier); });
    }
    grade->addLayout(linha, 6, 0, 1, 2);

    connect(lista_, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (!atualizando_) logica_->selecione(linha);
    });
    connect(lista_, &QListWidget::itemDoubleClicked, this, [this] { desc_->setFocus(); });
    connect(desc_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaDescricao(t); });
    logica_->aoMudar = [this] { atualize(); };
    logica_->aoFocarLista = [this] { lista_->setFocus(); };
    logica_->aoFocarDescricao = [this] { desc_->setFocus(); };
}

void TfrmCaixas_CAD::atualize() {
    atualizando_ = true;
    lista_->clear();
    for (const auto& l : logica_->linhas()) lista_->addItem(l.Descricao);
    lista_->setCurrentRow(logica_->selecionada());
    cod_->setText(logica_->Cod());
    desc_->setText(logica_->Desc());
    acerto_->setVisible(logica_->acertoVisivel());
    total_->setText(logica_->Total());
    for (const auto& [tecla, botao] : botoes_) botao->setEnabled(logica_->botaoHabilitado(tecla));
    atualizando_ = false;
}

bool TfrmCaixas_CAD::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == desc_ && evento->type() == QEvent::FocusIn) logica_->entreNaEdicao();
    if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Delete) {
            logica_->FormKeyDown(Qt::Key_F8, Qt::NoModifier);
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && logica_->selecionada() >= 0) {
            desc_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmCaixas_CAD::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        if (lista_->hasFocus()) reject();
        else logica_->btnCancelarClick();
        return;
    }
    if (!logica_->FormKeyDown(evento->key(), evento->modifiers())) QDialog::keyPressEvent(evento);
}

TfrmCaixas_CAD::~TfrmCaixas_CAD() = default;
