#include "partners/dotz/frmdotz_main.h"

#include "partners/dotz/dotz.h"

#include <QHBoxLayout>
#include <QLabel>

TfrmDotz_Main::TfrmDotz_Main(TelaDotz& logica) : FormularioPontos(logica, QStringLiteral("DOTz")), logica_(logica) {
    auto* contagem = new QHBoxLayout;
    dotz_ = new QLabel(this);
    dotz_->setFont(FonteArial(24, true));
    contagem->addWidget(dotz_);
    contagem->addWidget(new QLabel(QStringLiteral("dotz"), this));
    contagem->addStretch();
    termine(contagem);
}

void TfrmDotz_Main::sincronizeLinha() {
    dotz_->setText(QString::number(logica_.dotzMostrados));
    dotz_->setToolTip(logica_.dica);
}
