#include "customers/forms/frmvalefrete_calculo.h"

#include "common/operador.h"
#include "common/valores.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmValeFrete_Calculo::TfrmValeFrete_Calculo() : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QLatin1String(NomeForma));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(barraTitulo(QString::fromUtf8("   Cálculo do frete")));
    auto* grade = new QGridLayout;
    for (int i = 0; i < CalculoFrete::QuantidadeCampos; ++i) {
        const auto c = CalculoFrete::Campo(i);
        campos_[i] = new QLineEdit(this);
        campos_[i]->setAlignment(Qt::AlignRight);
        campos_[i]->installEventFilter(this);
        grade->addWidget(new QLabel(QString::fromUtf8(CalculoFrete::Legendas[i]), this), i, 0);
        grade->addWidget(campos_[i], i, 1);
        connect(campos_[i], &QLineEdit::textEdited, this, [this, c](const QString& t) {
            logica_.altere(c, t);
            mostre();
        });
        connect(campos_[i], &QLineEdit::editingFinished, this, [this, c] {
            logica_.saia(c);
            mostre();
        });
    }
    raiz->addLayout(grade);
    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("F4 - Registrar"), this);
    auto* cancela = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    connect(ok, &QPushButton::clicked, this, &TfrmValeFrete_Calculo::registre);
    connect(cancela, &QPushButton::clicked, this, &TfrmValeFrete_Calculo::escape);
    botoes->addWidget(ok);
    botoes->addWidget(cancela);
    raiz->addLayout(botoes);
}

void TfrmValeFrete_Calculo::mostre() {
    for (int i = 0; i < CalculoFrete::QuantidadeCampos; ++i)
        if (campos_[i]->text() != logica_.texto(CalculoFrete::Campo(i)) && !campos_[i]->hasFocus())
            campos_[i]->setText(logica_.texto(CalculoFrete::Campo(i)));
}

void TfrmValeFrete_Calculo::registre() {
    const int32_t codigo = logica_.confirme();
    if (codigo > 0) {
        codigo_ = codigo;
        accept();
        return;
    }
    campos_[logica_.foco()]->setFocus();
    campos_[logica_.foco()]->selectAll();
}

void TfrmValeFrete_Calculo::escape() {
    codigo_ = -1;
    QDialog::reject();
}

bool TfrmValeFrete_Calculo::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (FecharPeloSistema(k)) return true;
        if (k->key() == Qt::Key_F4) {
            if (k->modifiers() == Qt::NoModifier) registre();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            escape();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (!k->text().isEmpty() && k->text()[0].isPrint() && !CalculoFrete::teclaAceita(k->text()[0])) return true;
    }
    return FormularioModal::eventFilter(objeto, evento);
}

Valor ExibaCalculo(int32_t& codigo) {
    codigo = 0;
    TfrmValeFrete_Calculo form;
    operador().exibaModal(form, QLatin1String(TfrmValeFrete_Calculo::NomeForma));
    if (form.codigo() <= 0) return Valor();
    codigo = form.codigo();
    return TextoToValor(form.logica().textoRetorno());
}
