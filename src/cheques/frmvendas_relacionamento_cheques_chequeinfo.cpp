#include "cheques/frmvendas_relacionamento_cheques_chequeinfo.h"

#include "cheques/cheque_info.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmVendas_Relacionamento_Cheques_ChequeInfo::TfrmVendas_Relacionamento_Cheques_ChequeInfo(const ChequeInfo& info,
                                                                                           QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      logica_(std::make_unique<ChequeInfo>(info)) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Informações do cheque"));
    setStyleSheet(QStringLiteral("TfrmVendas_Relacionamento_Cheques_ChequeInfo { background: maroon; } "
                                 "QLabel { color: white; }"));
    auto* raiz = new QVBoxLayout(this);
    auto* aviso = new QLabel(ChequeInfo::Aviso, this);
    aviso->setObjectName(QStringLiteral("Info"));
    aviso->setWordWrap(true);
    QFont negrito = aviso->font();
    negrito.setBold(true);
    aviso->setFont(negrito);
    raiz->addWidget(aviso);
    auto* grade = new QGridLayout;
    raiz->addLayout(grade);
    int linha = 0;
    for (const ChequeInfo::Rotulo& r : logica_->rotulos()) {
        if (!r.visivel) continue;
        auto* legenda = new QLabel(r.legenda, this);
        auto* valor = new QLabel(r.valor, this);
        valor->setObjectName(QLatin1String(r.nome));
        valor->setFont(negrito);
        grade->addWidget(legenda, linha, 0);
        grade->addWidget(valor, linha, 1);
        ++linha;
    }
    btnExit_ = new QPushButton(logica_->textoBotao(), this);
    btnExit_->setObjectName(QStringLiteral("btnExit"));
    btnExit_->setEnabled(false);
    raiz->addWidget(btnExit_, 0, Qt::AlignHCenter);
    connect(btnExit_, &QPushButton::clicked, this, &TfrmVendas_Relacionamento_Cheques_ChequeInfo::btnExitClick);
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &TfrmVendas_Relacionamento_Cheques_ChequeInfo::Timer1Timer);
    timer_->start(1000);
}

TfrmVendas_Relacionamento_Cheques_ChequeInfo::~TfrmVendas_Relacionamento_Cheques_ChequeInfo() = default;

void TfrmVendas_Relacionamento_Cheques_ChequeInfo::Timer1Timer() {
    logica_->tique();
    btnExit_->setText(logica_->textoBotao());
    if (!logica_->botaoHabilitado()) return;
    btnExit_->setEnabled(true);
    timer_->stop();
}

void TfrmVendas_Relacionamento_Cheques_ChequeInfo::btnExitClick() {
    if (logica_->confirme()) done(1);
}

void TfrmVendas_Relacionamento_Cheques_ChequeInfo::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        btnExitClick();
        return;
    case Qt::Key_F4:  // not for the cheque entry behind
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}
