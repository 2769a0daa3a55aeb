#include "payment/convenio/frmvendas_informacaocartaoconvenio.h"

#include "common/formularios.h"
#include "common/operador.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

bool ExecuteCartaoConvenio(int32_t convenio, int32_t vencimento, Valor valor, QString& texto) {
    texto.clear();
    if (convenio == 0) return false;
    InformacaoCartaoConvenio logica(convenio, vencimento, valor);
    TfrmVendas_InformacaoCartaoConvenio forma(logica);
    operador().exibaModal(forma, QLatin1String(TfrmVendas_InformacaoCartaoConvenio::NomeForma));
    if (!logica.confirmada()) return false;
    texto = logica.texto();
    return true;
}

TfrmVendas_InformacaoCartaoConvenio::TfrmVendas_InformacaoCartaoConvenio(InformacaoCartaoConvenio& logica)
    : FormularioModal(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Informação da transação"));
    setFont(FonteArial(14));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("R$ ") + logica_.valor(), this));
    auto* campos = new QFormLayout;
    layout->addLayout(campos);
    const auto campo = [this](int maximo, bool digitos) {
        auto* e = new QLineEdit(this);
        e->setMaxLength(maximo);
        if (digitos) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        return e;
    };
    cartao_ = campo(14, true);
    autorizacao_ = campo(12, true);
    convenio_ = campo(45, false);
    associado_ = campo(45, false);
    documento_ = campo(18, false);
    identidade_ = campo(14, false);
    rotuloDocumento_ = new QLabel(QStringLiteral("CPF/CNPJ"), this);
    campos->addRow(QStringLiteral("Número do cartão"), cartao_);
    campos->addRow(QStringLiteral("Autorização"), autorizacao_);
    campos->addRow(QStringLiteral("Convênio"), convenio_);
    campos->addRow(QStringLiteral("Nome do associado"), associado_);
    campos->addRow(rotuloDocumento_, documento_);
    campos->addRow(QStringLiteral("Identidade"), identidade_);
    connect(cartao_, &QLineEdit::textEdited, this, [this] { cartaoAlterado_ = true; });
    connect(cartao_, &QLineEdit::returnPressed, this, [this] {
        if (cartaoAlterado_) {
            leiaCampos();
            logica_.CartaoEnter();
            mostre();
            cartaoAlterado_ = false;
        }
    });
    connect(documento_, &QLineEdit::textChanged, this, [this] {
        leiaCampos();
        rotuloDocumento_->setText(logica_.rotuloDocumento());
    });
    auto* botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    auto* registrar = new QPushButton(QStringLiteral("F4 - Registrar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    registrar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    botoes->addWidget(registrar);
    botoes->addWidget(cancelar);
    connect(registrar, &QPushButton::clicked, this, [this] {
        leiaCampos();
        logica_.Registrar();
        if (logica_.fechada()) done(logica_.confirmada() ? Accepted : Rejected);
    });
    connect(cancelar, &QPushButton::clicked, this, [this] { escape(); });
    CentralizeForm(this);
}

void TfrmVendas_InformacaoCartaoConvenio::leiaCampos() {
    logica_.cartao = cartao_->text();
    logica_.autorizacao = autorizacao_->text();
    logica_.convenioNome = convenio_->text();
    logica_.associado = associado_->text();
    logica_.documento = documento_->text();
    logica_.identidade = identidade_->text();
}

void TfrmVendas_InformacaoCartaoConvenio::mostre() {
    convenio_->setText(logica_.convenioNome);
    associado_->setText(logica_.associado);
    documento_->setText(logica_.documento);
    identidade_->setText(logica_.identidade);
}

void TfrmVendas_InformacaoCartaoConvenio::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_F4) {
        leiaCampos();
        logica_.Registrar();
        if (logica_.fechada()) done(logica_.confirmada() ? Accepted : Rejected);
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        if (!cartao_->hasFocus()) focusNextChild();
        else if (!cartaoAlterado_) focusNextChild();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

void TfrmVendas_InformacaoCartaoConvenio::escape() {
    logica_.Cancelar();
    done(Rejected);
}
