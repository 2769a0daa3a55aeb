#include "registry/employees/forms/frmfuncionarios_cad.h"

#include "common/operador.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmFuncionarios_CAD::TfrmFuncionarios_CAD(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Cadastro de Funcionários"));
    auto* l = new QVBoxLayout(this);
    lista_ = new QTreeWidget(this);
    lista_->setRootIsDecorated(false);
    lista_->setHeaderLabels({QStringLiteral("Nome Completo"), QStringLiteral("Código")});
    lista_->setColumnWidth(0, 550);
    connect(lista_, &QTreeWidget::currentItemChanged, this, [this] {
        if (atualizando_) return;
        logica_.ExibaFuncionario(lista_->indexOfTopLevelItem(lista_->currentItem()));
        atualize();
    });
    connect(lista_, &QTreeWidget::itemActivated, this, [this] { codigo_->setFocus(); });
    l->addWidget(lista_, 1);
    auto* painel = new QFormLayout;
    codigo_ = new QLineEdit(this);
    codigo_->setMaxLength(3);
    nome_ = new QLineEdit(this);
    nome_->setMaxLength(45);
    tipo_ = new QComboBox(this);
    tipo_->addItems({QStringLiteral("Usuário do Sistema"), QStringLiteral("Funcionário"),
                     QStringLiteral("Usuário e Funcionário")});
    senha_ = new QLabel(this);
    trocaSenha_ = new QPushButton(QStringLiteral("Modificar Senha de Acesso"), this);
    cod_ = new QLabel(this);
    painel->addRow(QStringLiteral("Código"), codigo_);
    painel->addRow(QStringLiteral("Nome"), nome_);
    painel->addRow(QStringLiteral("Tipo"), tipo_);
    auto* linhaSenha = new QHBoxLayout;
    linhaSenha->addWidget(senha_, 1);
    linhaSenha->addWidget(trocaSenha_);
    painel->addRow(QStringLiteral("Senha"), linhaSenha);
    painel->addRow(QString(), cod_);
    l->addLayout(painel);
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        if (!logica_.editando) return;
        logica_.Codigo = codigo_->text();
        logica_.CodigoExit();
        codigo_->setText(logica_.Codigo);
    });
    connect(tipo_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!atualizando_) logica_.TipoChange(i);
        trocaSenha_->setEnabled(logica_.TrocaSenhaHabilitada || logica_.SenhaHabilitada);
    });
    connect(trocaSenha_, &QPushButton::clicked, this, [this] {
        leiaPainel();
        logica_.btnChangeSenhaClick();
        atualize();
    });
    auto* botoes = new QHBoxLayout;
    novo_ = new QPushButton(QStringLiteral("(F2) Novo"), this);
    salvar_ = new QPushButton(QStringLiteral("(F4) Salvar"), this);
    alterar_ = new QPushButton(QStringLiteral("(F5) Alterar"), this);
    cancelar_ = new QPushButton(QStringLiteral("(F6) Cancelar"), this);
    excluir_ = new QPushButton(QStringLiteral("(F8) Excluir"), this);
    total_ = new QLabel(this);
    for (QPushButton* b : {novo_, salvar_, alterar_, cancelar_, excluir_}) botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(total_);
    l->addLayout(botoes);
    connect(novo_, &QPushButton::clicked, this, [this] { acao(&CadastroFuncionariosTela::btnNewClick); });
    connect(salvar_, &QPushButton::clicked, this, [this] { acao(&CadastroFuncionariosTela::btnSaveClick); });
    connect(alterar_, &QPushButton::clicked, this, [this] { acao(&CadastroFuncionariosTela::btnModifyClick); });
    connect(excluir_, &QPushButton::clicked, this, [this] { acao(&CadastroFuncionariosTela::btnDelClick); });
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        logica_.btnCancelClick();
        atualize();
        lista_->setFocus();
    });
    resize(760, 520);
}

void TfrmFuncionarios_CAD::leiaPainel() {
    logica_.Codigo = codigo_->text();
    logica_.Nome = nome_->text().toUpper();
    logica_.Tipo = tipo_->currentIndex();
}

void TfrmFuncionarios_CAD::acao(bool (CadastroFuncionariosTela::*operacao)()) {
    leiaPainel();
    const bool ok = (logica_.*operacao)();
    atualize();
    if (ok && logica_.editando) codigo_->setFocus();
    else lista_->setFocus();
}

void TfrmFuncionarios_CAD::atualize() {
    atualizando_ = true;
    lista_->clear();
    for (const CadastroFuncionariosTela::Linha& x : logica_.linhas) {
        auto* item = new QTreeWidgetItem(lista_, {x.nome, x.codigo});
        item->setTextAlignment(1, Qt::AlignCenter);
    }
    if (QTreeWidgetItem* atual = lista_->topLevelItem(logica_.linhaAtual)) lista_->setCurrentItem(atual);
    codigo_->setText(logica_.Codigo);
    nome_->setText(logica_.Nome);
    tipo_->setCurrentIndex(logica_.Tipo);
    cod_->setText(logica_.Cod);
    senha_->setText(logica_.temSenha ? QStringLiteral("**********") : QString());
    trocaSenha_->setEnabled(logica_.TrocaSenhaHabilitada || logica_.SenhaHabilitada);
    const bool e = logica_.editando;
    novo_->setEnabled(!e);
    excluir_->setEnabled(!e);
    alterar_->setEnabled(!e);
    salvar_->setEnabled(e);
    cancelar_->setEnabled(e);
    total_->setText(logica_.Total);
    atualizando_ = false;
}

void TfrmFuncionarios_CAD::keyPressEvent(QKeyEvent* evento) {
    if (evento->modifiers() == Qt::NoModifier) {
        QPushButton* botao = nullptr;
        switch (evento->key()) {
        case Qt::Key_F2: botao = novo_; break;
        case Qt::Key_F4: botao = salvar_; break;
        case Qt::Key_F5: botao = alterar_; break;
        case Qt::Key_F6: botao = cancelar_; break;
        case Qt::Key_F8: botao = excluir_; break;
        case Qt::Key_Delete: if (lista_->hasFocus()) botao = excluir_; break;
        case Qt::Key_Escape:
            if (lista_->hasFocus()) {
                done(0);
            } else {
                cancelar_->click();
            }
            return;
        default: break;
        }
        if (botao) {
            if (botao->isEnabled()) botao->click();
            return;
        }
    }
    QDialog::keyPressEvent(evento);
}

void AbraCadastroFuncionarios(const CadastroFuncionariosTela& configuracao) {
    TfrmFuncionarios_CAD form;
    CadastroFuncionariosTela& l = form.logica();
    l.PossuiRetaguarda = configuracao.PossuiRetaguarda;
    l.BloquearEdicaoCaixaAberto = configuracao.BloquearEdicaoCaixaAberto;
    l.CaixasAbertos = configuracao.CaixasAbertos;
    l.ListeFuncionariosNaLista();
    l.ExibaFuncionario(0);
    form.atualize();
    operador().exibaModal(form, QLatin1String(TfrmFuncionarios_CAD::NomeForma));
}
