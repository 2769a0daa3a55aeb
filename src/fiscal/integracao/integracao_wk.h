#pragma once
// The WK export screen's rules ("Integração Pemu Pista -> WK Sistemas"): the period, the
// municipality code remembered in WKSISTEMAS.INT and the destination; TfrmIntegracaoWK_Main shows them.
#include <QString>

class IntegracaoWK {
public:
    QString De, ate, CodMunicipio, Destino = QStringLiteral("A:\\");

    // Fills the municipality code from line 1 of WKSISTEMAS.INT.
    void FormShow();
    // The run; true when it went to the end (the screen then closes).
    bool btnOKClick();
    bool emExecucao() const { return emExecucao_; }

    static QString ArquivoMunicipio();

private:
    bool emExecucao_ = false;
};
