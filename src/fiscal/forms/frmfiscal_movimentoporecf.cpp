#include "fiscal/forms/frmfiscal_movimentoporecf.h"

#include "common/calendario.h"
#include "common/operador.h"
#include "fiscal/legal/movimento_ecf.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TfrmFiscal_MovimentoPorECF::TfrmFiscal_MovimentoPorECF(MovimentoPorECF& logica, QWidget* pai)
    : QDialog(pai), logica_(logica) {
    setWindowTitle(QStringLiteral("   Movimento por ECF"));
    auto* layout = new QFormLayout(this);
    layout->addRow(new QLabel(QStringLiteral("ATO COTEPE/ICMS N° 6 14-04-2008 ANEXO VI"), this));
    numeroECF_ = new QLineEdit(this);
    numeroSerieECF_ = new QLineEdit(this);
    de_ = new QLineEdit(this);
    ate_ = new QLineEdit(this);
    pasta_ = new QLineEdit(logica_.pasta, this);
    layout->addRow(QStringLiteral("ECF"), numeroECF_);
    layout->addRow(QStringLiteral("Número de série"), numeroSerieECF_);
    layout->addRow(QStringLiteral("De"), de_);
    layout->addRow(QStringLiteral("Até"), ate_);
    layout->addRow(QStringLiteral("Drive ou pasta destino"), pasta_);
    layout->addRow(new QLabel(QStringLiteral("F4 - Gerar          ESC - Retornar"), this));
    connect(numeroECF_, &QLineEdit::editingFinished, this, [this] {
        logica_.numeroECF = numeroECF_->text();
        logica_.NumeroECFExit();
        numeroECF_->setText(logica_.numeroECF);
        numeroSerieECF_->setText(logica_.numeroSerieECF);
    });
    connect(de_, &QLineEdit::editingFinished, this, [this] {
        de_->setText(AjusteData(de_->text()));
        if (!DataValida(ate_->text())) ate_->setText(de_->text());
    });
    connect(ate_, &QLineEdit::editingFinished, this, [this] { ate_->setText(AjusteData(ate_->text())); });
    setMinimumWidth(520);
}

void TfrmFiscal_MovimentoPorECF::btnOkClick() {
    logica_.numeroECF = numeroECF_->text();
    logica_.numeroSerieECF = numeroSerieECF_->text();
    logica_.de = de_->text();
    logica_.ate = ate_->text();
    logica_.pasta = pasta_->text();
    setEnabled(false);
    logica_.btnOkClick();
    setEnabled(true);
    de_->setFocus();
}

void TfrmFiscal_MovimentoPorECF::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4) {
        btnOkClick();
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void ExibaMovimento() {
    MovimentoPorECF logica;
    TfrmFiscal_MovimentoPorECF forma(logica);
    operador().exibaModal(forma, QStringLiteral("TfrmFiscal_MovimentoPorECF"));
}
