#pragma once
// The ClubPetro dialog: a view of TelaClubPetro, the programme's emblem and the registration's
// progress under the fields.
#include "partners/pontos/frmidentificacao_pontos.h"

class TelaClubPetro;
class QLabel;

class TfrmClubPetro_Main final : public FormularioPontos {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmClubPetro_Main";
    explicit TfrmClubPetro_Main(TelaClubPetro& logica);
    ~TfrmClubPetro_Main() override;
    TelaClubPetro& logica() { return logica_; }

protected:
    void sincronizeLinha() override;

private:
    TelaClubPetro& logica_;
    QLabel *emblema_, *progresso_;
};
