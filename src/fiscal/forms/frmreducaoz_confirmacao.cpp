#include "fiscal/forms/frmreducaoz_confirmacao.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TfrmReducaoZ_Confirmacao::TfrmReducaoZ_Confirmacao(const QString& horaCriacao, QWidget* pai)
    : QDialog(pai), logica_(horaCriacao) {
    setWindowTitle(QStringLiteral("ATENÇÃO"));
    auto* layout = new QVBoxLayout(this);
    auto* aviso = new QLabel(QString::fromUtf8(AvisoConfirmacaoReducaoZ), this);
    aviso->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    aviso->setWordWrap(true);
    auto* instrucao = new QLabel(logica_.instrucao(), this);
    instrucao->setWordWrap(true);
    layout->addWidget(aviso);
    layout->addWidget(instrucao);
    setMinimumWidth(480);
}

void TfrmReducaoZ_Confirmacao::FormKeyDown(int codigoTecla, const QString& texto) {
    const int r = logica_.tecla(codigoTecla, texto);
    if (r != 0) done(r);
}

void TfrmReducaoZ_Confirmacao::keyPressEvent(QKeyEvent* evento) {
    const int k = evento->key();
    if (k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta) return;
    FormKeyDown(k, evento->text());
}
