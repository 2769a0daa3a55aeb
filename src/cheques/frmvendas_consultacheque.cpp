#include "cheques/frmvendas_consultacheque.h"

#include "cheques/consulta_cheque.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmVendas_ConsultaCheque::TfrmVendas_ConsultaCheque(const AberturaConsultaCheque& abertura, bool controleAvancado)
    : TfrmVendas_ConsultaCheque(abertura, controleAvancado, ServicosConsultaCheque{}) {}

TfrmVendas_ConsultaCheque::TfrmVendas_ConsultaCheque(const AberturaConsultaCheque& abertura, bool controleAvancado,
                                                     const ServicosConsultaCheque& servicos, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      logica_(std::make_unique<ConsultaCheque>(abertura, controleAvancado, servicos)) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Consulta de cheque"));
    auto* raiz = new QVBoxLayout(this);
    topo_ = new QLabel(QStringLiteral("   Consulta de cheque"), this);
    topo_->setAutoFillBackground(true);
    raiz->addWidget(topo_);

    painelCodigo_ = new QWidget(this);
    auto* codigo = new QVBoxLayout(painelCodigo_);
    for (const char* t : {"Recebimento de cheque consultado",
                          "Informe abaixo o código da consulta realizada antes da efetivação da venda :",
                          "Para realizar nova consulta, deixe o campo em branco e tecle ENTER."}) {
        auto* l = new QLabel(QString::fromUtf8(t), painelCodigo_);
        l->setWordWrap(true);
        codigo->addWidget(l);
    }
    codigoConsulta_ = new QLineEdit(painelCodigo_);
    codigoConsulta_->setObjectName(QStringLiteral("CodigoConsulta"));
    codigoConsulta_->setMaxLength(8);
    codigoConsulta_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), codigoConsulta_));
    codigo->addWidget(codigoConsulta_);
    connect(codigoConsulta_, &QLineEdit::returnPressed, this, &TfrmVendas_ConsultaCheque::CodigoConsultaEnter);
    raiz->addWidget(painelCodigo_);

    dados_ = new QWidget(this);
    auto* form = new QFormLayout(dados_);
    auto linha = [&](const QString& rotulo, const char* nome, int tamanho, bool somenteLeitura = false) {
        auto* e = new QLineEdit(dados_);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(tamanho);
        e->setReadOnly(somenteLeitura);
        e->installEventFilter(this);
        form->addRow(rotulo, e);
        return e;
    };
    linha(QStringLiteral("CMC-7"), "CMC7", 40);
    auto* numeros = new QHBoxLayout;
    for (const auto& [nome, tamanho] : {std::pair{"Banco", 3}, {"Agencia", 4}, {"Conta", 10}, {"Cheque", 6}, {"C3", 1}}) {
        auto* e = new QLineEdit(dados_);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(tamanho);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        numeros->addWidget(e);
    }
    form->addRow(QStringLiteral("Bco / Ag / Conta / Cheque"), numeros);
    linha(QStringLiteral("Valor R$"), "Valor", 12);
    linha(QStringLiteral("Forma de pagamento"), "FormaPG", 40);
    dataDeposito_ = new QLabel(dados_);
    form->addRow(QStringLiteral("Data de depósito"), dataDeposito_);
    linha(QStringLiteral("CPF/CNPJ do emissor"), "Emissor_CPFCNPJ", 14);
    linha(QStringLiteral("Nome do emissor"), "Emissor_Nome", 40);
    linha(QStringLiteral("Placa"), "Placa", 8);
    linha(QStringLiteral("Telefone"), "Telefone", 20);
    linha(QStringLiteral("Endereço"), "Endereco", 80);
    linha(QStringLiteral("CPF/CNPJ do portador"), "Portador_CPFCNPJ", 14);
    linha(QStringLiteral("Nome do portador"), "Portador_Nome", 40, true);
    linha(QStringLiteral("Vendedor"), "CodVendedor", 3);
    linha(QStringLiteral("Nome do vendedor"), "VendedorNome", 40, true);
    linha(QStringLiteral("Senha"), "Senha", 20)->setEchoMode(QLineEdit::Password);
    raiz->addWidget(dados_);

    auto* botoes = new QHBoxLayout;
    registrar_ = new QPushButton(QStringLiteral("F4 - Registrar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    gerente_ = new QPushButton(QStringLiteral("F10 - Autorização do gerente"), this);
    for (QPushButton* b : {registrar_, cancelar, gerente_}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(registrar_, &QPushButton::clicked, this, &TfrmVendas_ConsultaCheque::Registrar);
    connect(cancelar, &QPushButton::clicked, this, [this] { done(-1); });
    connect(gerente_, &QPushButton::clicked, this, &TfrmVendas_ConsultaCheque::AutorizacaoGerente);
    mostreCampos();
    if (logica_->painelCodigoConsulta()) codigoConsulta_->setFocus();
    else campo("CMC7")->setFocus();
}

TfrmVendas_ConsultaCheque::~TfrmVendas_ConsultaCheque() = default;

QLineEdit* TfrmVendas_ConsultaCheque::campo(const char* nome) const { return findChild<QLineEdit*>(QLatin1String(nome)); }

void TfrmVendas_ConsultaCheque::leiaCampos() {
    ConsultaCheque& l = *logica_;
    l.valor = campo("Valor")->text(), l.formaPg = campo("FormaPG")->text();
    l.emissorCPFCNPJ = campo("Emissor_CPFCNPJ")->text(), l.emissorNome = campo("Emissor_Nome")->text().toUpper();
    l.placa = campo("Placa")->text().toUpper(), l.telefone = campo("Telefone")->text();
    l.endereco = campo("Endereco")->text().toUpper(), l.portadorCPFCNPJ = campo("Portador_CPFCNPJ")->text();
    l.codVendedor = campo("CodVendedor")->text(), l.senha = campo("Senha")->text();
}

void TfrmVendas_ConsultaCheque::mostreCampos() {
    const ConsultaCheque& l = *logica_;
    const QList<QPair<const char*, QString>> valores = {
        {"CMC7", l.cmc7}, {"Banco", l.banco}, {"Agencia", l.agencia}, {"Conta", l.conta}, {"Cheque", l.cheque},
        {"C3", l.c3}, {"Valor", l.valor}, {"FormaPG", l.formaPg}, {"Emissor_CPFCNPJ", l.emissorCPFCNPJ},
        {"Emissor_Nome", l.emissorNome}, {"Placa", l.placa}, {"Telefone", l.telefone}, {"Endereco", l.endereco},
        {"Portador_CPFCNPJ", l.portadorCPFCNPJ}, {"Portador_Nome", l.portadorNome}, {"CodVendedor", l.codVendedor},
        {"VendedorNome", l.vendedorNome}, {"Senha", l.senha},
    };
    for (const auto& [nome, v] : valores)
        if (QLineEdit* e = campo(nome); e && e->text() != v) e->setText(v);
    campo("Valor")->setReadOnly(l.valorSomenteLeitura());
    campo("FormaPG")->setReadOnly(l.formaSomenteLeitura());
    campo("Portador_CPFCNPJ")->setReadOnly(l.portadorSomenteLeitura());
    dataDeposito_->setText(l.textoDataDeposito());
    painelCodigo_->setVisible(l.painelCodigoConsulta());
    dados_->setEnabled(l.dadosHabilitados());
    registrar_->setEnabled(l.registroHabilitado());
    gerente_->setVisible(l.botaoGerenteVisivel());
    topo_->setStyleSheet(l.restrito() ? QStringLiteral("background: maroon; color: white;")
                                      : QStringLiteral("background: navy; color: white;"));
}

bool TfrmVendas_ConsultaCheque::eventFilter(QObject* o, QEvent* e) {
    const QString nome = o->objectName();
    if (e->type() == QEvent::FocusIn && nome == u"CMC7" && logica_->dadosHabilitados()) {
        if (logica_->leiaCMC7()) {
            mostreCampos();
            focusNextChild();
        } else {
            campo("Endereco")->setFocus();
        }
    } else if (e->type() == QEvent::FocusOut) {
        leiaCampos();
        if (nome == u"Emissor_CPFCNPJ") logica_->saiaEmissor();
        else if (nome == u"Portador_CPFCNPJ") logica_->saiaPortador();
        else if (nome == u"FormaPG" && !logica_->formaSomenteLeitura() && !logica_->formaPg.isEmpty()) logica_->saiaFormaPagamento();
        else if (nome == u"CodVendedor") logica_->saiaVendedor();
        else if (nome == u"Senha" && !logica_->senha.isEmpty() && !logica_->confiraSenha() && logica_->fecharComMenosUm())
            done(-1);
        mostreCampos();
    }
    return QDialog::eventFilter(o, e);
}

void TfrmVendas_ConsultaCheque::CodigoConsultaEnter() {
    const int r = logica_->informeCodigoConsulta(codigoConsulta_->text().toLongLong());
    mostreCampos();
    if (r < 0) return done(-1);
    campo("CodVendedor")->setFocus();
}

void TfrmVendas_ConsultaCheque::Registrar() {
    leiaCampos();
    const int r = logica_->registre();
    mostreCampos();
    if (r != 0) done(r);
}

void TfrmVendas_ConsultaCheque::AutorizacaoGerente() {
    logica_->autorizacaoGerente();
    mostreCampos();
}

void TfrmVendas_ConsultaCheque::CodExit() {
    if (focusWidget() == campo("CodVendedor") || !logica_->dadosHabilitados()) done(-1);
    else campo("CodVendedor")->setFocus();
}

void TfrmVendas_ConsultaCheque::keyPressEvent(QKeyEvent* e) {
    const bool semModificador = e->modifiers() == Qt::NoModifier;
    if (e->key() == Qt::Key_Escape) return CodExit();
    if (e->key() == Qt::Key_F4 && semModificador) return Registrar();
    if (e->key() == Qt::Key_F4) return;  // Alt+F4 and Ctrl+F4 do not close the screen
    if (e->key() == Qt::Key_F10 && logica_->botaoGerenteVisivel()) return AutorizacaoGerente();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
