#pragma once
// The scale reading window: a view of LeituraBalancaTela, started by its 500 ms timer.
#include "common/dialogs/formulario_modal.h"

class LeituraBalancaTela;
class QLabel;

class TfrmBalanca_Leitura final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmBalanca_Leitura";
    explicit TfrmBalanca_Leitura(LeituraBalancaTela& logica);
    LeituraBalancaTela& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    LeituraBalancaTela& logica_;
    QLabel *titulo_ = nullptr, *modelo_ = nullptr, *porta_ = nullptr, *msg_ = nullptr, *peso_ = nullptr,
           *hint_ = nullptr;
    bool escPressionado_ = false;
};
