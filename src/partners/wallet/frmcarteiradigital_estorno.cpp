#include "partners/wallet/frmcarteiradigital_estorno.h"

#include "common/formularios.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCarteiraDigital_Estorno::TfrmCarteiraDigital_Estorno(EstornoCarteiraDigital& logica)
    : FormularioModal(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("   Estorno de pedido carteira digital"));
    setFont(FonteArial(14));
    setMinimumSize(480, 380);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto campo = [&](const QString& rotulo, bool leitura) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(leitura);
        form->addRow(rotulo, e);
        return e;
    };
    pn_AedtCarrinho_ = campo(QStringLiteral("Carrinho"), false);
    pn_AedtStatus_ = campo(QStringLiteral("Status do pedido"), true);
    pn_AedtTransacao_ = campo(QStringLiteral("Transação"), true);
    pn_AedtValorDesconto_ = campo(QStringLiteral("Valor Desconto"), true);
    pn_AedtValorPremio_ = campo(QStringLiteral("Valor Premio"), true);
    pn_AedtValor_ = campo(QStringLiteral("Valor Total"), true);
    pn_AedtDataHora_ = campo(QStringLiteral("Data Hora"), true);
    layout->addLayout(form);
    auto* botoes = new QHBoxLayout;
    auto* btnOk = new QPushButton(QStringLiteral("F4 - Estornar"), this);
    auto* btnConsulta = new QPushButton(QStringLiteral("F8 - Consulta  cheque"), this);
    auto* btnExit = new QPushButton(QStringLiteral("ESC - Sair"), this);
    for (QPushButton* b : {btnOk, btnConsulta, btnExit}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(pn_AedtCarrinho_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digiteCarrinho(t);
        sincronize();
    });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        logica_.Estorne();
        sincronize();
    });
    connect(btnConsulta, &QPushButton::clicked, this, [this] {
        logica_.Consulta();
        sincronize();
    });
    connect(btnExit, &QPushButton::clicked, this, [this] { escape(); });
    CentralizeForm(this);
}

void TfrmCarteiraDigital_Estorno::sincronize() {
    if (pn_AedtCarrinho_->text() != logica_.carrinho()) pn_AedtCarrinho_->setText(logica_.carrinho());
    pn_AedtStatus_->setText(logica_.status());
    pn_AedtTransacao_->setText(logica_.transacao());
    pn_AedtValorDesconto_->setText(logica_.valorDesconto());
    pn_AedtValorPremio_->setText(logica_.valorPremio());
    pn_AedtValor_->setText(logica_.valor());
    pn_AedtDataHora_->setText(logica_.dataHora());
    if (logica_.fechado() && isVisible()) done(logica_.resultado() >= 0 ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmCarteiraDigital_Estorno::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    logica_.FormShow();
    sincronize();
    pn_AedtCarrinho_->setFocus();
}

void TfrmCarteiraDigital_Estorno::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    switch (evento->key()) {
    case Qt::Key_F4: logica_.Estorne(); break;
    case Qt::Key_F8: logica_.Consulta(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: break;  // swallowed
    default: FormularioModal::keyPressEvent(evento); return;
    }
    sincronize();
}

void TfrmCarteiraDigital_Estorno::escape() {
    logica_.Esc();
    sincronize();
}
