#include "registry/nozzles/frmbicos_cad.h"

#include "common/calendario.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/cadastro_bicos.h"
#include "registry/nozzles/tanques.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

void TfrmBicos_CAD::Execute(const Abertura& abertura) {
    if (abertura.senhaAcesso && TfrmSenha_Func::PecaAcessoOpcao(QStringLiteral("Acesso ao cadastro de bicos"), 23) <= 0)
        return;
    TfrmBicos_CAD form;
    form.logica().somenteGerencial = abertura.somenteGerencial;
    form.logica().exigirCaixasEncerrados = abertura.exigirCaixasEncerrados;
    form.logica().confirmeSenhaMaster = abertura.confirmeSenhaMaster;
    form.logica().carregue();
    form.mostre();
    operador().exibaModal(form, QLatin1String(NomeForma));
}

TfrmBicos_CAD::TfrmBicos_CAD(QWidget* pai) : QDialog(pai), logica_(std::make_unique<CadastroBicos>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("Bicos"));
    setMinimumSize(656, 509);
    auto* layout = new QVBoxLayout(this);
    auto* cima = new QGridLayout;
    cima->addWidget(new QLabel(Utf8("Combustíveis & Bicos"), this), 0, 0);
    cima->addWidget(new QLabel(Utf8("Bicos Disponíveis"), this), 0, 1);
    lista_ = new QTreeWidget(this);
    lista_->setHeaderHidden(true);
    bicos_ = new QListWidget(this);
    cima->addWidget(lista_, 1, 0);
    cima->addWidget(bicos_, 1, 1);
    layout->addLayout(cima, 2);
    tanques_ = new QTableWidget(0, 3, this);
    tanques_->setHorizontalHeaderLabels({Utf8("Nº"), Utf8("Descrição"), Utf8("Estoque atual (L/M3)")});
    tanques_->verticalHeader()->hide();
    tanques_->horizontalHeader()->setStretchLastSection(true);
    tanques_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tanques_, 1);
    auto* campos = new QGridLayout;
    codigo_ = new QLineEdit(this);
    codigo_->setMaxLength(3);
    id_ = new QLineEdit(this);
    id_->setMaxLength(25);
    produto_ = new QLineEdit(this);
    produto_->setEnabled(false);
    ini_ = new QLineEdit(this);
    ini_->setEnabled(false);
    atual_ = new QLineEdit(this);
    maximo_ = new QLineEdit(this);
    diferenciado_ = new QCheckBox(Utf8("Bico com mais de um valor de venda."), this);
    cod_ = new QLabel(QStringLiteral("00000000"), this);
    corrompido_ = new QLabel(Utf8("Registro corrompido"), this);
    const QList<QPair<QString, QWidget*>> linhas{{Utf8("Código de Venda"), codigo_}, {Utf8("Identificação do Bico"), id_},
                                                 {Utf8("Produto"), produto_},         {Utf8("Encerrante Inicial"), ini_},
                                                 {Utf8("Encerrante Atual"), atual_},  {Utf8("Encerrante Máximo"), maximo_}};
    for (int i = 0; i < linhas.size(); ++i) {
        campos->addWidget(new QLabel(linhas[i].first, this), i / 2, (i % 2) * 2);
        campos->addWidget(linhas[i].second, i / 2, (i % 2) * 2 + 1);
    }
    campos->addWidget(diferenciado_, 3, 0, 1, 2);
    campos->addWidget(cod_, 3, 2);
    campos->addWidget(corrompido_, 3, 3);
    layout->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    novo_ = new QPushButton(Utf8("(F2) Novo"), this);
    salvar_ = new QPushButton(Utf8("(F4) Salvar"), this);
    alterar_ = new QPushButton(Utf8("(F5) Alterar"), this);
    cancelar_ = new QPushButton(Utf8("(F6) Cancelar"), this);
    excluir_ = new QPushButton(Utf8("(F8) Excluir"), this);
    for (QPushButton* b : {novo_, salvar_, alterar_, cancelar_, excluir_}) botoes->addWidget(b);
    layout->addLayout(botoes);
    connect(novo_, &QPushButton::clicked, this, [this] {
        logica_->novo();
        mostreCampos();
        codigo_->setFocus();
    });
    connect(alterar_, &QPushButton::clicked, this, [this] {
        logica_->altere();
        mostreCampos();
    });
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        logica_->cancele();
        mostreCampos();
    });
    connect(salvar_, &QPushButton::clicked, this, [this] {
        leiaCampos();
        if (logica_->salve()) mostre();
        else mostreCampos();
    });
    connect(excluir_, &QPushButton::clicked, this, [this] {
        if (logica_->exclua()) mostre();
    });
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        if (!logica_->editando) return;
        logica_->Codigo = codigo_->text();
        logica_->saiaCodigo();
        codigo_->setText(logica_->Codigo);
    });
    connect(lista_, &QTreeWidget::currentItemChanged, this, [this] { exibaSelecionado(); });
    connect(bicos_, &QListWidget::currentItemChanged, this, [this] { exibaSelecionado(); });
}

TfrmBicos_CAD::~TfrmBicos_CAD() = default;

void TfrmBicos_CAD::exibaSelecionado() {
    QTreeWidgetItem* item = lista_->hasFocus() ? lista_->currentItem() : nullptr;
    int32_t chave = 0;
    if (item && item->parent()) chave = item->data(0, Qt::UserRole).toInt();
    else if (!item && bicos_->currentItem()) chave = bicos_->currentItem()->data(Qt::UserRole).toInt();
    if (chave <= 0) return;
    if (logica_->editando) logica_->cancele();
    logica_->ExibaBico(chave);
    mostreCampos();
}

void TfrmBicos_CAD::mostre() {
    lista_->clear();
    for (const ProdutoBicos& p : logica_->produtos) {
        auto* raiz = new QTreeWidgetItem(lista_, {p.descricao});
        raiz->setData(0, Qt::UserRole, -p.chave);
        for (const auto& [chave, id] : p.bicos) (new QTreeWidgetItem(raiz, {id}))->setData(0, Qt::UserRole, chave);
    }
    lista_->expandAll();
    bicos_->clear();
    for (const auto& [chave, id] : logica_->disponiveis) (new QListWidgetItem(id, bicos_))->setData(Qt::UserRole, chave);
    tanques_->setRowCount(0);
    VarraArquivo<LayoutTanque>(ArquivoDados(QString::fromLatin1(ArquivoTanques)), [this](const RegTanque& t, int64_t) {
        if (!TanqueUtilizavel(t, ReturnDiaSerialHoje())) return false;
        const int linha = tanques_->rowCount();
        tanques_->insertRow(linha);
        tanques_->setItem(linha, 0, new QTableWidgetItem(IntToStrZeros(2, t.leia<"TanqueLMC">())));
        tanques_->setItem(linha, 1, new QTableWidgetItem(t.leia<"Descricao">()));
        tanques_->setItem(linha, 2, new QTableWidgetItem(ValorToTextoMilhar(3, t.leia<"Estoque">())));
        return false;
    });
    mostreCampos();
}

void TfrmBicos_CAD::mostreCampos() {
    const CadastroBicos& l = *logica_;
    codigo_->setText(l.Codigo);
    id_->setText(l.Id);
    produto_->setText(l.Produto);
    ini_->setText(l.ini);
    atual_->setText(l.Atual);
    maximo_->setText(l.Maximo);
    diferenciado_->setChecked(l.PrecoDiferenciado);
    cod_->setText(IntToStrZeros(8, l.Cod));
    corrompido_->setVisible(l.corrompido);
    atual_->setEnabled(l.Cod == 0);
    for (QPushButton* b : {novo_, alterar_, excluir_}) b->setEnabled(!l.editando);
    for (QPushButton* b : {salvar_, cancelar_}) b->setEnabled(l.editando);
}

void TfrmBicos_CAD::leiaCampos() {
    CadastroBicos& l = *logica_;
    l.Codigo = codigo_->text();
    l.Id = id_->text();
    l.ini = ini_->text();
    l.Atual = atual_->text();
    l.Maximo = maximo_->text();
    l.PrecoDiferenciado = diferenciado_->isChecked();
}

void TfrmBicos_CAD::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QPushButton* botao = nullptr;
    if (!mods) {
        switch (evento->key()) {
            case Qt::Key_F2: botao = novo_; break;
            case Qt::Key_F4: botao = salvar_; break;
            case Qt::Key_F5: botao = alterar_; break;
            case Qt::Key_F6: botao = cancelar_; break;
            case Qt::Key_F8: botao = excluir_; break;
            default: break;
        }
    }
    if (botao) {
        if (botao->isEnabled()) botao->click();
        return;
    }
    if (evento->key() == Qt::Key_A && mods == (Qt::ControlModifier | Qt::AltModifier)) {
        if (logica_->corrijaEncerranteInicial()) mostreCampos();
        return;
    }
    if (evento->key() == Qt::Key_F4) return;
    QDialog::keyPressEvent(evento);
}
