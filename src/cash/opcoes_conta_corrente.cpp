#include "cash/opcoes_conta_corrente.h"

OpcoesContaCorrente& opcoesContaCorrente() {
    static OpcoesContaCorrente o;
    return o;
}
