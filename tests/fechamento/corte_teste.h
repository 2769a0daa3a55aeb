#pragma once
// What the power-cut tests of a sale and of its cancelling share (support/corte_energia.h): the
// till they run again (its operator, its sale of fuel and shop items) and the facts its next start
// tells about the stores, the stock and the printer.
#include "fechamento_teste.h"

#include "support/corte_energia.h"

#include <map>

namespace CorteFechamento {

inline const char* const VarPasta = "PDV_TESTE_CORTE_PASTA";
inline const char* const VarModo = "PDV_TESTE_CORTE_MODO";
inline const char* const VarTurno = "PDV_TESTE_CORTE_TURNO";
inline const char* const VarCOO = "PDV_TESTE_CORTE_COO";
inline const char* const VarPrazo = "PDV_TESTE_CORTE_PRAZO";
inline constexpr int ItensLoja = 2;
// The customer of a sale on his voucher (VarPrazo 1), whose balance CLIENTES.DAT keeps.
inline constexpr int32_t ClientePrazo = 7;
// The customer's record with a balance of 1000,00, and the station's balance switches.
void GraveClientePrazo();

// The till of a child run: its operator (boxes answered Ok, told as facts; the payment in cash),
// clock, printer and databases on the folder of VarPasta, the shift of VarTurno. False when the
// databases or the master data could not be read.
bool PrepareCaixaCorte();
// Fuel from nozzle 1 for 10,00 and ItensLoja shop items rung up, then the closing (in cash, or on
// the customer's voucher with VarPrazo 1); its result.
bool VendaCorte(TurnoVenda& turno);
// What the stores, the stock and the printer say about the coupon of VarCOO, as facts.
void DigaFatosVenda(int32_t turno);
// A fact, or a text that matches none when the run did not tell it.
QString Fato(const std::map<QString, QString>& fatos, const char* nome);

}  // namespace CorteFechamento
