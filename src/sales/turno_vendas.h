#pragma once
// The shift the sales screen sells on, as the cash area keeps it: whether another station is
// closing it, and its state for the coupon routines.
#include "cash/servicos_caixa.h"
#include "coupon/tela_vendas_cupom.h"
#include "data/records/layouts_caixas.h"
#include "sales/servicos_vendas.h"

#include <cstdint>

// Another station is closing that shift.
bool CaixaSendoFechado(int32_t turno);
// The shift's row now: found (not deleted), its closing date and time, free of a closing, its
// opening date. A key of 0 or less (a screen on no shift) reads as found and open.
// livreJaVisto: the caller has just seen no station closing it, so that look is not made again.
SituacaoCaixaVenda SituacaoCaixaDeVenda(int32_t turno, bool livreJaVisto = false);

// The shift the register choice hands over, as the screen keeps it.
TurnoVenda TurnoDeVenda(const RegCaixaTotal& turno, const QString& descricaoCaixa, const FuncionarioCaixa& responsavel,
                        const FuncionarioCaixa& operador, int32_t vendedor);
