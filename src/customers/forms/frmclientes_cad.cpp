#include "customers/forms/frmclientes_cad.h"

#include "common/estado.h"
#include "common/operador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using C = CadastroClientes::Campo;
using M = CadastroClientes::Marca;

void TfrmClientes_CAD::Execute() {
    TfrmClientes_CAD form;
    form.logica().FormShow();
    form.atualize();
    operador().exibaModal(form, QLatin1String(NomeForma));
}

TfrmClientes_CAD::TfrmClientes_CAD() {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    auto* grade = new QGridLayout(this);
    lista_ = new QTableWidget(0, 2, this);
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setHorizontalHeaderLabels({QStringLiteral("Nome Completo/Razão Social"), QStringLiteral("Código")});
    lista_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    lista_->verticalHeader()->hide();
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->addWidget(lista_, 0, 0, 1, 4);
    connect(lista_, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (atualizando_ || linha < 0) return;
        logica_.selecione(linha);
        atualize();
    });
    auto* botoes = new QLabel(QStringLiteral("(F2) Novo   Pesquisar   (F4) Salvar   (F5) Alterar   (F6) Cancelar   (F8) Excluir"), this);
    total_ = new QLabel(this);
    total_->setAlignment(Qt::AlignRight);
    grade->addWidget(botoes, 1, 0, 1, 3);
    grade->addWidget(total_, 1, 3);
    cod_ = new QLabel(this);
    cod_->hide();
    grade->addWidget(cod_, 1, 2);
    const struct {
        C campo;
        const char* rotulo;
        int maximo;
    } campos[] = {{C::Codigo, "Código", 13},        {C::Nome, "Nome fantasia", 45},   {C::RazaoSocial, "Razão social", 45},
                  {C::Placa, "Placa", 8},           {C::Odometro, "Últ. Odômetro", 8}, {C::Logradouro, "Logradouro", 45},
                  {C::Numero, "Número", 8},         {C::Compl, "Complemento", 15},    {C::Bairro, "Bairro", 25},
                  {C::CEP, "Cep", 10},              {C::Cidade, "Cidade", 25},        {C::UF, "UF", 2},
                  {C::Tel, "Telefone", 25},         {C::Fax, "Fax", 25},              {C::CNPJ, "CNPJ", 18},
                  {C::CPF, "CPF", 14},              {C::IE, "Insc. Estadual", 18},    {C::Contato, "Contato", 25},
                  {C::Saldo, "Saldo R$", 10},       {C::Limite, "Limite R$", 10}};
    int i = 0;
    for (const auto& c : campos) {
        auto* e = new QLineEdit(this);
        e->setMaxLength(c.maximo);
        campos_[c.campo] = e;
        if (c.campo == C::Saldo || c.campo == C::Limite) e->setAlignment(Qt::AlignRight);
        grade->addWidget(new QLabel(QString::fromUtf8(c.rotulo), this), 2 + i / 2, (i % 2) * 2);
        grade->addWidget(e, 2 + i / 2, (i % 2) * 2 + 1);
        connect(e, &QLineEdit::textEdited, this, [this, campo = c.campo](const QString& t) { logica_.definaTexto(campo, t); });
        ++i;
    }
    situacao_ = new QComboBox(this);
    situacao_->addItems({QStringLiteral("Ativo"), QStringLiteral("Bloqueado")});
    grade->addWidget(new QLabel(QStringLiteral("Situação Atual"), this), 2 + i / 2, 0);
    grade->addWidget(situacao_, 2 + i / 2, 1);
    connect(situacao_, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (!atualizando_) logica_.definaTexto(C::Situacao, QString::number(indice));
    });
    const struct {
        M marca;
        const char* texto;
    } marcas[] = {{M::PrecoDiferenciado, "Venda com preço diferenciado."},
                  {M::VendaApenasPlacasCadastradas, "Venda apenas para placas previamente cadastradas."}};
    int linha = 3 + i / 2;
    for (const auto& m : marcas) {
        auto* c = new QCheckBox(QString::fromUtf8(m.texto), this);
        marcas_[m.marca] = c;
        grade->addWidget(c, linha++, 0, 1, 4);
        connect(c, &QCheckBox::toggled, this, [this, marca = m.marca](bool ligada) {
            if (!atualizando_) logica_.definaMarca(marca, ligada);
        });
    }
    setMinimumSize(780, 560);
}

void TfrmClientes_CAD::atualize() {
    atualizando_ = true;
    const auto& itens = logica_.lista();
    lista_->setRowCount(int(itens.size()));
    for (int i = 0; i < itens.size(); ++i) {
        lista_->setItem(i, 0, new QTableWidgetItem(itens[i].nome));
        auto* codigo = new QTableWidgetItem(itens[i].codigo);
        codigo->setTextAlignment(Qt::AlignCenter);
        lista_->setItem(i, 1, codigo);
    }
    if (logica_.selecionado() >= 0) lista_->setCurrentCell(logica_.selecionado(), 0);
    for (auto it = campos_.begin(); it != campos_.end(); ++it) {
        it.value()->setText(logica_.texto(it.key()));
        it.value()->setEnabled(logica_.editando() && logica_.habilitado(it.key()));
    }
    situacao_->setCurrentIndex(logica_.texto(C::Situacao).toInt());
    situacao_->setEnabled(logica_.editando());
    for (auto it = marcas_.begin(); it != marcas_.end(); ++it) {
        it.value()->setChecked(logica_.marca(it.key()));
        it.value()->setEnabled(logica_.editando());
    }
    lista_->setEnabled(!logica_.editando());
    total_->setText(logica_.Total());
    cod_->setText(logica_.Cod());
    atualizando_ = false;
}

bool TfrmClientes_CAD::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    if (modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (tecla) {
    case Qt::Key_F2: logica_.btnNewClick(); break;
    case Qt::Key_F4:
        logica_.CodigoExit();
        logica_.btnSaveClick();
        break;
    case Qt::Key_Space:
        if (!lista_->hasFocus()) return false;
        [[fallthrough]];
    case Qt::Key_F3:
        if (logica_.editando()) return false;
        btnFindClick();
        break;
    case Qt::Key_F5: logica_.btnModifyClick(); break;
    case Qt::Key_F6: logica_.btnCancelClick(); break;
    case Qt::Key_F8: logica_.btnDelClick(); break;
    default: return false;
    }
    atualize();
    return true;
}

void TfrmClientes_CAD::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4 && (evento->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) return;
    if (!FormKeyDown(evento->key(), evento->modifiers())) QDialog::keyPressEvent(evento);
}

void TfrmClientes_CAD::reject() {
    if (logica_.editando()) {
        logica_.Esc();
        atualize();
        return;
    }
    QDialog::reject();
}

TfrmClientes_Search::TfrmClientes_Search(CadastroClientes& cadastro) : QDialog(nullptr, Qt::Dialog), cadastro_(cadastro) {
    setWindowTitle(QStringLiteral("Pesquisa - Clientes"));
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Campo"), this), 0, 0);
    campo_ = new QComboBox(this);
    campo_->setObjectName(QStringLiteral("Campo"));
    campo_->addItems({QStringLiteral("Nome/Razão Social"), QStringLiteral("Código de Identificação")});
    l->addWidget(campo_, 1, 0);
    l->addWidget(new QLabel(QStringLiteral("Chave de Busca"), this), 0, 1);
    busca_ = new QLineEdit(this);
    busca_->setObjectName(QStringLiteral("Busca"));
    l->addWidget(busca_, 1, 1);
    botao_ = new QPushButton(QStringLiteral("Pesquisar"), this);
    botao_->setAutoDefault(false);
    l->addWidget(botao_, 1, 2);
    connect(botao_, &QPushButton::clicked, this, &TfrmClientes_Search::pesquise);
    connect(busca_, &QLineEdit::returnPressed, this, &TfrmClientes_Search::pesquise);
    connect(busca_, &QLineEdit::textEdited, this, [this] {
        proximo_ = false;
        botao_->setText(QStringLiteral("Pesquisar"));
    });
    connect(campo_, &QComboBox::currentIndexChanged, this, [this] {
        proximo_ = false;
        botao_->setText(QStringLiteral("Pesquisar"));
    });
}

void TfrmClientes_Search::pesquise() {
    busca_->selectAll();
    if (cadastro_.lista().isEmpty()) {
        done(0);
        return;
    }
    QString texto = busca_->text();
    const auto campo = campo_->currentIndex() == 1 ? CadastroClientes::CampoBusca::Codigo
                                                   : CadastroClientes::CampoBusca::Nome;
    frmMain().MostrarStatus(QStringLiteral("Pesquisando, Aguarde..."));
    cadastro_.Pesquise(campo, texto, proximo_);
    frmMain().MostrarStatus(QString());
    if (campo == CadastroClientes::CampoBusca::Codigo) busca_->setText(texto);
    botao_->setText(proximo_ ? QStringLiteral("Próximo") : QStringLiteral("Pesquisar"));
}

void TfrmClientes_CAD::btnFindClick() {
    if (!logica_.PodePesquisar() || logica_.lista().isEmpty()) return;
    TfrmClientes_Search busca(logica_);
    operador().exibaModal(busca, QString::fromLatin1(TfrmClientes_Search::NomeForma));
    atualize();
    lista_->setFocus();
}
