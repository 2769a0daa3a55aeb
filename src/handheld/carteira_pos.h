#pragma once
// The digital wallet as the terminals' pages use it: a copy of the station's wallet settings
// (contract, store and its tills, token, payment form, the bank's connection and the helper
// program's settings) taken when the page service starts, with a client of its own, so the terminals' thread never shares the till's objects.
#include "partners/wallet/config_carteira.h"
#include "partners/wallet/itau_main.h"

#include <cstdint>
#include <memory>

struct CarteiraPOS {
    CarteiraPOS() {
        cliente.contrato = &contrato;
        cliente.loja = &loja;
    }
    CarteiraPOS(const CarteiraPOS&) = delete;
    CarteiraPOS& operator=(const CarteiraPOS&) = delete;

    TItauContrato contrato;
    TItauLoja loja;
    TItauMain cliente;
    int32_t codigoFormaPagamento = 0;  // the wallet's payment form at the back office
    bool ativa = false;                // module on, contract and store "Ativo"
};

// The station's wallet as its settings were last read; none when the station has no wallet.
std::shared_ptr<CarteiraPOS> CarteiraPOSDaEstacao();
