#pragma once
// The document model of the sale chosen at the closing: the current configuration takes the
// series the back office assigns to the issuing machine (the SAT's serial number in SAT mode)
// and the model's options; the model is refused when its files, its assignment or its
// certificate are missing.
#include <QString>

#include <cstdint>
#include <functional>

struct EscolhaModeloDFe {
    bool clienteIdentificado = false;
    QString clienteNome;
    int32_t clienteCodigo = 0;
    // Gives keyboard and mouse back before a message waits for the operator.
    std::function<void()> libereEntrada;
    // The chosen model on the sale screen.
    std::function<void()> mostreModelo;
};

// False after an "ATENÇÃO!" message when the model cannot be used.
bool DFe_SetDefinicaoModeloSelecionado(const EscolhaModeloDFe& escolha);
