#pragma once
// The one-time fill of the coupons' movement dates and the rebuild of the coupon date index
// CUPOM.DTM from CUPOM.DAT (PDV folder): 16-byte entries of the movement day (program day
// number), the coupon's INDEXFIELD, its reduction number and its copy id, ascending by day and
// then by key. A coupon without a movement date gets the day of its issue and reduction 0.
#include <functional>

// False, with the message shown, when a coupon could not be read or repaired or the index
// could not be written: the index is then missing or partial and the start-up ends. barra moves
// from 0 to 100 (the first half reading the coupons, the second writing the index).
bool RecriarIndiceDataCupons(const std::function<void(int)>& barra);

// The start-up's automatic update that runs it once per station, inside the processing window;
// the marker AAUT_002.OK in the data folder records that it was done. False ends the program.
bool AtualizacaoAutomaticaIndiceDataCupons();
