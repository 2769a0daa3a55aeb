#pragma once
// The nozzle panel sells, without an operator, the fuelings that nobody sold: the excess of the
// nozzles that reached their pending limit, and those already paid on a handheld terminal. Each
// run puts some fuelings on one coupon through the list's ordinary sale and the sales screen's
// ordinary closing, paid in cash. A fueling enters a coupon only once this till holds its
// reservation; one held by another till, or already in a coupon of this till, is never taken.

// One run; true when a coupon was issued and closed. With both options off, up to three
// coupons of fuelings paid on handheld terminals are issued first.
bool EmitaCuponsPagosViaPOS(bool somentePOS, bool somenteRecebidos);

// Every pending fueling sold, one coupon each, in cash, for a day or a pump intervention that wants
// nothing pending. A discontinuity mark, a fueling with a payment modality, one an RFID card
// without seller may not sell, one another till holds and one that arrived during the run stay.
// True when the run went through the whole list (also with nothing to sell); false when it did not
// start (a document open, after telling) or stopped at a coupon that failed.
bool EmitaCuponsAbastecimentosPendentes();

// The run the idle sales screen starts, with the options of the automatic emission.
void EmitaCuponsAutomaticos();

// Installs the sales screen's hook of the automatic emission's panel.
void InstaleEmissaoAutomaticaBicos();
