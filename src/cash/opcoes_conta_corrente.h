#pragma once
// The back office's customer current-account options (WC6169066.PEMU). They sit here because a
// shift's fleet withdrawals count as its movement only with the current accounts on; the
// customers area reads the file into them (CarregueOpcoesContaCorrente).
#include <cstdint>

struct OpcoesContaCorrente {
    bool NovaContaCorrente = false;
    bool Ativa = false;
    bool PermitirOffline = false;
    int32_t UsuarioOffline = 0;  // back-office code of the employee who authorises off-line sales
    bool Saques = false;
};

OpcoesContaCorrente& opcoesContaCorrente();
