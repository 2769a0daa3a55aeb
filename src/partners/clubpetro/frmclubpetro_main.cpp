#include "partners/clubpetro/frmclubpetro_main.h"

#include "partners/clubpetro/clubpetro.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TfrmClubPetro_Main::TfrmClubPetro_Main(TelaClubPetro& logica)
    : FormularioPontos(logica, QStringLiteral("ClubPetro")), logica_(logica) {
    // The programme's emblem; the points are the service's, never counted here.
    auto* contagem = new QHBoxLayout;
    emblema_ = new QLabel(QStringLiteral("clubpetro"), this);
    emblema_->setFont(FonteArial(24, true));
    contagem->addWidget(emblema_);
    contagem->addStretch();
    progresso_ = new QLabel(this);
    contagem->addWidget(progresso_);
    logica_.aoMudar = [this] { sincronize(); };
    termine(contagem);
}

TfrmClubPetro_Main::~TfrmClubPetro_Main() { logica_.aoMudar = nullptr; }

// While the service takes the items, the fields wait with the buttons.
void TfrmClubPetro_Main::sincronizeLinha() {
    const TelaClubPetro& l = logica_;
    progresso_->setText(l.ocupado ? QStringLiteral("Registrando pontuação... %1%").arg(l.progresso) : QString());
    for (QWidget* w : {static_cast<QWidget*>(tipo_), static_cast<QWidget*>(identificacao_), static_cast<QWidget*>(vendedorCodigo_)})
        w->setEnabled(!l.ocupado);
}
