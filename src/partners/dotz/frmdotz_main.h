#pragma once
// The Dotz dialog: a view of TelaDotz, the sale's dotz under the fields.
#include "partners/pontos/frmidentificacao_pontos.h"

class TelaDotz;
class QLabel;

class TfrmDotz_Main final : public FormularioPontos {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmDotz_Main";
    explicit TfrmDotz_Main(TelaDotz& logica);
    TelaDotz& logica() { return logica_; }

protected:
    void sincronizeLinha() override;

private:
    TelaDotz& logica_;
    QLabel* dotz_;
};
