#pragma once
// The screen saver's window ("Acerto automático de encerrantes"): black, borderless, covering
// the screen, over ProtecaoTela; its scene timer and its half-second activation timer drive the
// logic, and any key or click leaves it.
#include "common/dialogs/formulario_modal.h"
#include "pumps/protecao_tela.h"

class QLabel;
class QTimer;

class TfrmQEVO_AcertoAutomaticoEncerrante final : public FormularioModal {
public:
    static constexpr const char* NomeForma = "TfrmQEVO_AcertoAutomaticoEncerrante";

    // Shows the panel until it is left; nothing while a sale is under way.
    static void Execute();

    TfrmQEVO_AcertoAutomaticoEncerrante();
    ProtecaoTela& logica() { return logica_; }

protected:
    bool encerrado() const override { return false; }
    void escape() override { saia(false); }
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    void tique();
    void desenhe();
    void saia(bool pedido);

    ProtecaoTela logica_;
    QLabel *comprador_ = nullptr, *nomePosto_ = nullptr, *diaSemana_ = nullptr, *consumo_ = nullptr;
    QLabel* rodape_ = nullptr;
    QTimer *timerComprador_ = nullptr, *timerAtivacao_ = nullptr;
};
