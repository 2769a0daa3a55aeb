#include "pumps/forms/frmqevo_avisofaltafirebird.h"

#include "pumps/aviso_falta_bd_automacao.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

TfrmQEVO_AvisoFaltaFireBird::TfrmQEVO_AvisoFaltaFireBird(AvisoFaltaBDAutomacao& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Banco de dados NÃO encontrado!"));
    setFont(FonteArial(14));
    setMinimumWidth(560);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(windowTitle()));
    auto* atencao = new QLabel(QStringLiteral("ATENÇÃO!!!"), this);
    atencao->setFont(FonteArial(20, true));
    atencao->setStyleSheet(QStringLiteral("color:#B00000;"));
    layout->addWidget(atencao);
    for (const char* t :
         {"Gerenciador de banco de dados da AUTOMAÇÃO NÃO encontrado ou não configurado!!!",
          "A partir da versão 5.75 do PDV, a comunicação com o módulo de automação foi alterada para oferecer mais "
          "segurança, estabilidade e velocidade.",
          "Entre em contato com o suporte técnico da Pemu Sistemas mais próximo para saber como atualizar e configurar "
          "o sistema."}) {
        auto* l = new QLabel(QString::fromUtf8(t), this);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    tecla_ = new QLabel(logica_.textoTecla(), this);
    tecla_->setFont(FonteArial(16, true));
    aguarde_ = new QLabel(QStringLiteral("AGUARDE..."), this);
    aguarde_->setFont(FonteArial(16, true));
    layout->addWidget(tecla_);
    layout->addWidget(aguarde_);
    // The prompt shows once the wait is over.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        sincronize();
        if (!logica_.aguardando()) timer->stop();
    });
    timer->start(250);
    sincronize();
}

void TfrmQEVO_AvisoFaltaFireBird::sincronize() {
    const bool aguardando = logica_.aguardando();
    aguarde_->setVisible(aguardando);
    tecla_->setVisible(!aguardando);
    if (logica_.fechado() && isVisible()) accept();
}

void TfrmQEVO_AvisoFaltaFireBird::keyPressEvent(QKeyEvent* evento) {
    // F4, with or without modifiers, never closes it.
    if (evento->key() == Qt::Key_F4 || FecharPeloSistema(evento)) return;
    logica_.digite(evento->text());
    sincronize();
}

bool TfrmQEVO_AvisoFaltaFireBird::encerrado() const { return logica_.fechado(); }
