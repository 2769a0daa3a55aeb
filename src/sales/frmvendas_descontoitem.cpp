#include "sales/frmvendas_descontoitem.h"

#include "common/controles.h"
#include "common/formularios.h"
#include "sales/desconto_item.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmVendas_DescontoItem::TfrmVendas_DescontoItem(DescontoItem& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setFont(FonteArial(14));
    setMinimumWidth(460);
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("   Desconto no ítem"), this);
    titulo->setFont(FonteArial(14, true));
    arrastePor(titulo);
    layout->addWidget(titulo);
    auto* campos = new QFormLayout;
    const auto somenteLeitura = [this](const QString& texto) {
        auto* e = new QLineEdit(texto, this);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    codVendedor_ = new QLineEdit(this);
    codVendedor_->setMaxLength(3);
    vendedorNome_ = new QLabel(this);
    // The name's row keeps its height when the name comes, so the window keeps its size and place.
    vendedorNome_->setMinimumHeight(vendedorNome_->fontMetrics().height());
    senha_ = new QLineEdit(this);
    senha_->setEchoMode(QLineEdit::Password);
    precoFinal_ = new QLineEdit(this);
    precoFinal_->setMaxLength(9);
    precoFinal_->setAlignment(Qt::AlignRight);
    total_ = somenteLeitura(QString());
    descAcres_ = somenteLeitura(QString());
    descMax_ = somenteLeitura(QString());
    lDesconto_ = new QLabel(this);
    campos->addRow(QStringLiteral("Vendedor(a)"), codVendedor_);
    campos->addRow(QString(), vendedorNome_);
    campos->addRow(QStringLiteral("Senha"), senha_);
    campos->addRow(QStringLiteral("Preço de tabela"), somenteLeitura(logica_.PrecoTabela()));
    campos->addRow(QStringLiteral("Preço final"), precoFinal_);
    campos->addRow(QStringLiteral("Total"), total_);
    campos->addRow(lDesconto_, descAcres_);
    campos->addRow(QStringLiteral("Desconto máximo (%)"), descMax_);
    layout->addLayout(campos);
    layout->addWidget(new QLabel(QStringLiteral("Digite o valor em reais ou percentual seguido de %."), this));
    layout->addWidget(new QLabel(QStringLiteral("F4 - Registrar     ESC - Registrar ítem SEM desconto"), this));
    for (QLineEdit* e : {codVendedor_, senha_, precoFinal_}) e->installEventFilter(this);
    connect(codVendedor_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (sincronizando_) return;
        logica_.digiteCodVendedor(t);
        sincronize();
    });
    connect(senha_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.digiteSenha(t); });
    connect(precoFinal_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (sincronizando_) return;
        logica_.digitePrecoFinal(t);
        sincronize();
    });
    CentralizeForm(this);
    sincronize();
}

void TfrmVendas_DescontoItem::sincronize() {
    sincronizando_ = true;
    if (codVendedor_->text() != logica_.CodVendedor()) codVendedor_->setText(logica_.CodVendedor());
    vendedorNome_->setText(logica_.VendedorNome());
    if (precoFinal_->text() != logica_.PrecoFinal()) precoFinal_->setText(logica_.PrecoFinal());
    total_->setText(logica_.Total());
    descAcres_->setText(logica_.DescAcres());
    DefinaEstilo(descAcres_, logica_.descontoAcimaMaximo() ? QStringLiteral("color: red") : QString());
    lDesconto_->setText(logica_.lDesconto());
    descMax_->setText(logica_.DescMax());
    QLineEdit* foco = logica_.foco() == DescontoItem::Campo::Senha        ? senha_
                      : logica_.foco() == DescontoItem::Campo::PrecoFinal ? precoFinal_
                                                                          : codVendedor_;
    if (!foco->hasFocus()) foco->setFocus();
    sincronizando_ = false;
    if (logica_.fechado() && isVisible()) done(logica_.registrado() ? Accepted : Rejected);
}

void TfrmVendas_DescontoItem::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_F4) {
        if (evento->modifiers() == Qt::NoModifier) logica_.Registre();
        sincronize();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

bool TfrmVendas_DescontoItem::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn && !sincronizando_) {
        logica_.focalize(objeto == senha_        ? DescontoItem::Campo::Senha
                         : objeto == precoFinal_ ? DescontoItem::Campo::PrecoFinal
                                                 : DescontoItem::Campo::CodVendedor);
    } else if (evento->type() == QEvent::FocusOut && !sincronizando_) {
        if (objeto == codVendedor_ && codVendedor_->isModified()) {
            codVendedor_->setModified(false);
            logica_.CodVendedorExit();
            sincronize();
        } else if (objeto == precoFinal_) {
            logica_.PrecoFinalExit();
            sincronize();
        }
    } else if (evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

bool TfrmVendas_DescontoItem::encerrado() const { return logica_.fechado(); }

void TfrmVendas_DescontoItem::escape() {
    logica_.Esc();
    sincronize();
}
