#pragma once
// "Banco de dados NÃO encontrado!": a view of AvisoFaltaBDAutomacao.
#include "common/dialogs/formulario_modal.h"

class AvisoFaltaBDAutomacao;
class QLabel;

class TfrmQEVO_AvisoFaltaFireBird final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmQEVO_AvisoFaltaFireBird";
    explicit TfrmQEVO_AvisoFaltaFireBird(AvisoFaltaBDAutomacao& logica);
    AvisoFaltaBDAutomacao& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override;
    void escape() override {}

private:
    AvisoFaltaBDAutomacao& logica_;
    QLabel *tecla_ = nullptr, *aguarde_ = nullptr;
};
