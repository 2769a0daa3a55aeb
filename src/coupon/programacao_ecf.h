#pragma once
// Telling a fiscal printer, once, the till's non-fiscal totalizers (withdrawal, supply) and the
// payment forms it registers, in the text each model family expects. Each routine answers false
// for another model (the payment forms of families 2 and 5 answer true: nothing to do) and
// shows nothing but the payment-form file's read error; the callers show the printer's.

// Families 2 and 9 program the totalizers only while this is set (the start-up sets it when
// the printer lacks them); a programming that went through clears it.
bool& ProgramarTotalizadoresNaoFiscaisECF();

bool ECF_ProgrameTotalizadoresNaoFiscais_Modelo2();
bool ECF_ProgrameTotalizadoresNaoFiscais_Modelo9();
bool ECF_ProgrameTotalizadoresNaoFiscais_Modelo10();
bool ECF_ProgrameFormasPagamento_Modelo2e5();
bool ECF_ProgrameFormasPagamento_Modelo1();
bool ECF_ProgrameFormasPagamento_Modelo10();
bool ECF_ProgrameFormasPagamento_Modelo8();

// The till cuts an item's value to the cent, as the fiscal rules ask: the printer is told to do
// the same and asked what it does where its model can tell, and the answer noted for the sales
// (estadoImpressoraFiscal().ArredondamentoItens). A printer whose day has sales keeps its setting
// until the Z; a till whose printer rounds, or cannot tell, takes each item's value from the
// printer's subtotal. False when the printer is left rounding or did not answer.
bool AcerteArredondamentoECF();

// The fiscal printer's start-up: the item rounding as above (a printer left rounding is told to
// the operator); model 27 needs the Elgin library's settings right (false, after
// the notice: the program ends); families 1, 2, 9 and 10 are told the payment forms and the
// withdrawal and supply totalizers they lack. The programming's own results are not examined
// here: a sale meets the printer's refusal where it matters. True without a printer.
bool ProgrameImpressoraFiscalInicio();

// After the day's Z reduction: every model back to truncation, models 8 and 9 told their payment
// forms again (9 also the withdrawal and supply totalizers it lacks) and read back. A refusal
// does not undo the Z: it is written to the system log and answered false.
bool ProgrameImpressoraFiscalAposReducaoZ();
