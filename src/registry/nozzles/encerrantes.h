#pragma once
// Totalizer and tank-stock keeping: every litre sold, cancelled or returned from a calibration
// moves the nozzle's current totalizer in BICOS.DAT and the stock of its LMC tank in
// W6169002.DAT. Each update reads one record and writes it back in place under the network lock
// of its file, so that two tills selling from one nozzle at once never lose a litre.
#include "common/valor.h"
#include "data/records/layouts_bicos.h"

#include <cstdint>

// The dispensed volume as the totalizer counts it (setting TipoAlteracaoEncerrantes).
Valor ArredondeVolumeEncerrante(Valor volume);

// Adds the signed volume to the nozzle's current totalizer, turning over past the maximum (and
// back below 0); a pump totalizer above 0 within 0,01 litre of the result is taken instead.
// True when the record was rewritten.
bool AtualizeEncerranteBico(int32_t chaveBico, Valor volume, Valor encerranteInformado);

// The change AtualizeEncerranteBico makes, on a record already read (for a caller that notes the
// record's value before and after and writes it itself).
void AltereEncerranteBico(RegBico& bico, Valor volume, Valor encerranteInformado);
// The key of the nozzle's LMC tank; 0 when the nozzle or its tank is not found (logged).
int32_t ChaveTanqueLMCDoBico(int32_t chaveBico, int32_t* tanqueLMC = nullptr);
// The change AtualizeEstoqueTanqueLMC makes, on a record already read.
void AltereEstoqueTanque(RegTanque& tanque, Valor quantidade);

// Adds the signed quantity to the stock of the nozzle's usable LMC tank; true when rewritten.
bool AtualizeEstoqueTanqueLMC(int32_t chaveBico, Valor quantidade);

// Adds a positive amount to the stored totalizer, without rounding or turn-over (the registry
// form's correction of the initial totalizer); false for 0 or less.
bool SomeEncerranteAtualBico(int32_t chaveBico, Valor quantia, Valor& novoEncerrante);

// A pump maintenance's new totalizer: the initial one is kept as the previous, and the initial
// and current become the new value. True when the record was rewritten.
bool RedefinaEncerranteBico(int32_t chaveBico, Valor novoEncerrante);

// Stores the electronic-minus-mechanical difference of the nozzle of that back-office code.
bool GraveDiferencaEncerranteMecanico(int32_t codigoPemu, Valor diferenca);
