#include "payment/frmdesconto_acrescimo.h"

#include "common/formularios.h"
#include "payment/desconto_acrescimo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmVendas_DescAcresc::TfrmVendas_DescAcresc(DescontoAcrescimoVenda& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setWindowTitle(QStringLiteral("Desconto/Acréscimo ao Valor Final"));
    setFont(FonteArial(14));
    setMinimumWidth(400);
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("   Desconto/acréscimo"), this);
    titulo->setFont(FonteArial(14, true));
    arrastePor(titulo);
    layout->addWidget(titulo);
    auto* campos = new QFormLayout;
    tipo_ = new QComboBox(this);
    tipo_->addItems({QStringLiteral("Desconto"), QStringLiteral("Acréscimo")});
    valor_ = new QLineEdit(this);
    valor_->setAlignment(Qt::AlignRight);
    valor_->installEventFilter(this);
    total_ = new QLineEdit(this);
    total_->setReadOnly(true);
    total_->setFocusPolicy(Qt::NoFocus);
    total_->setAlignment(Qt::AlignRight);
    campos->addRow(QStringLiteral("Tipo"), tipo_);
    campos->addRow(QStringLiteral("Valor"), valor_);
    campos->addRow(QStringLiteral("Total R$"), total_);
    layout->addLayout(campos);
    layout->addWidget(new QLabel(QStringLiteral("Digite o valor em reais ou percentual seguido de %."), this));
    layout->addWidget(new QLabel(QStringLiteral("ENTER - Registrar     ESC - Retornar"), this));
    connect(tipo_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (sincronizando_) return;
        logica_.defina(i == 1 ? DescontoAcrescimoVenda::Tipo::Acrescimo : DescontoAcrescimoVenda::Tipo::Desconto);
        sincronize();
    });
    connect(valor_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (sincronizando_) return;
        logica_.digiteValor(t);
        sincronize();
    });
    CentralizeForm(this);
    sincronize();
}

void TfrmVendas_DescAcresc::sincronize() {
    sincronizando_ = true;
    tipo_->setCurrentIndex(logica_.tipo() == DescontoAcrescimoVenda::Tipo::Acrescimo ? 1 : 0);
    if (valor_->text() != logica_.Valor_()) valor_->setText(logica_.Valor_());
    if (logica_.valorSelecionado()) {
        valor_->setFocus();
        valor_->selectAll();
    }
    total_->setText(logica_.Total());
    sincronizando_ = false;
    if (logica_.fechado() && isVisible()) done(logica_.confirmado() ? Accepted : Rejected);
}

bool TfrmVendas_DescAcresc::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == valor_ && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            logica_.ValorExit();
            logica_.Registre();
            sincronize();
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

bool TfrmVendas_DescAcresc::encerrado() const { return logica_.fechado(); }

void TfrmVendas_DescAcresc::escape() {
    logica_.Esc();
    sincronize();
}
