#include "cash/forms/frmcadastro_codigo_descricao.h"

#include "cash/cadastro_codigo_descricao.h"
#include "common/texto.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TfrmCadastroCodigoDescricao::TfrmCadastroCodigoDescricao(std::unique_ptr<CadastroCodigoDescricao> cadastro,
                                                         const char* nomeForma, const char* titulo,
                                                         int tamanhoDescricao, int linhasLista, QWidget* pai)
    : QDialog(pai), cadastro_(std::move(cadastro)) {
    setObjectName(QLatin1String(nomeForma));
    setWindowTitle(Utf8(titulo));
    grade_ = new QGridLayout(this);
    lista_ = new QListWidget(this);
    lista_->setObjectName("Lista");
    lista_->installEventFilter(this);
    cod_ = new QLabel(this);
    cod_->setObjectName("Cod");
    desc_ = new QLineEdit(this);
    desc_->setObjectName("Desc");
    desc_->setMaxLength(tamanhoDescricao);
    desc_->installEventFilter(this);
    total_ = new QLabel(this);
    total_->setObjectName("Total");
    grade_->addWidget(lista_, 0, 0, linhasLista, 1);
    grade_->addWidget(cod_, 0, 1);
    grade_->addWidget(new QLabel(Utf8("Descrição"), this), 1, 1);
    grade_->addWidget(desc_, 2, 1);
    grade_->addWidget(total_, linhasLista, 0);
    auto* linha = new QHBoxLayout;
    const std::pair<int, const char*> botoes[] = {{Qt::Key_F2, "(F2) Novo"}, {Qt::Key_F4, "(F4) Salvar"},
                                                  {Qt::Key_F5, "(F5) Alterar"}, {Qt::Key_F6, "(F6) Cancelar"},
                                                  {Qt::Key_F8, "(F8) Excluir"}};
    for (const auto& [tecla, legenda] : botoes) {
        auto* b = new QPushButton(Utf8(legenda), this);
        linha->addWidget(b);
        botoes_ << qMakePair(tecla, b);
        connect(b, &QPushButton::clicked, this, [this, tecla] { cadastro_->FormKeyDown(tecla, Qt::NoModifier); });
    }
    grade_->addLayout(linha, linhasLista + 1, 0, 1, 2);

    connect(lista_, &QListWidget::currentRowChanged, this, [this](int l) {
        if (!atualizando_) cadastro_->selecione(l);
    });
    connect(lista_, &QListWidget::itemDoubleClicked, this, [this] { desc_->setFocus(); });
    connect(desc_, &QLineEdit::textEdited, this, [this](const QString& t) { cadastro_->definaDescricao(t); });
    cadastro_->aoMudar = [this] { atualize(); };
    cadastro_->aoFocarLista = [this] { lista_->setFocus(); };
    cadastro_->aoFocarDescricao = [this] { desc_->setFocus(); };
}

TfrmCadastroCodigoDescricao::~TfrmCadastroCodigoDescricao() = default;

void TfrmCadastroCodigoDescricao::atualize() {
    atualizando_ = true;
    lista_->clear();
    for (const auto& l : cadastro_->linhas()) lista_->addItem(l.Descricao);
    lista_->setCurrentRow(cadastro_->selecionada());
    cod_->setText(cadastro_->Cod());
    if (!mantenhaCursor_ || desc_->text() != cadastro_->Desc()) desc_->setText(cadastro_->Desc());
    total_->setText(cadastro_->Total());
    for (const auto& [tecla, botao] : botoes_) botao->setEnabled(cadastro_->botaoHabilitado(tecla));
    atualizando_ = false;
}

bool TfrmCadastroCodigoDescricao::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == desc_ && evento->type() == QEvent::FocusIn &&
        editeAoFocar(static_cast<QFocusEvent*>(evento)->reason()))
        cadastro_->entreNaEdicao();
    if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
        const auto& k = *static_cast<QKeyEvent*>(evento);
        if (teclaNaLista(k)) return true;
        if ((k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter) && cadastro_->selecionada() >= 0) {
            desc_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmCadastroCodigoDescricao::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        if (lista_->hasFocus()) reject();
        else cadastro_->btnCancelarClick();
        return;
    }
    if (!cadastro_->FormKeyDown(evento->key(), evento->modifiers())) QDialog::keyPressEvent(evento);
}
