#pragma once
// The forecourt as text lists (each field between two bytes 0xFE) for the screens that measure
// and unload tanks, the fiscal files and the pump automation; the RFID cards' special prices per
// nozzle; the plain report BICOS.PAF; and a fuel's price scheduled for each of its nozzles in the
// automation database (AGENDA_PPL), which the module carries out.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// One line per live nozzle (tank, fuel, sigla, sale code, key, totalizer, address, back-office
// code, mechanical difference), by tank; unless todos, tanks 99 and above and GNV left out.
void ListeBicos(QStringList& lista, bool todos);
// One line per LMC tank the nozzles use (tank, fuel, sigla); filtro holds "[key]" of the nozzles
// of the open registers when the option file limits the measurement to them.
void ListeBicosComFiltro(QStringList& lista, bool incluir99, const QString& filtro, bool somenteFiltro = false);
// The distinct tank numbers of the nozzles, sorted as text.
void ListeTanquesLMCDosBicos(QStringList& lista);
// The code of the file "W61693002_" + sale code + ".RFI" (one or two characters), or empty.
QString ReturnCodigoRFIDBico(int32_t codigoVenda);
// The automation's identification line of each live nozzle with an address, by sale code.
void ListeIdentificacaoBicos(QStringList& lista);
// "PE_RFID=" lines: each card's price table applied to the nozzles that have an RFID code.
void PrecoEspecialViaRFID_ExporteTabelaPrecoPorBico(QStringList& lista);
// BICOS.PAF in the data folder, on a till of version 1600 only.
void RelatorioConferenciaBicos();
// The addresses of the nozzles (deleted too) of the tanks in use of the fuel.
bool ListeBicosDoCombustivel(int32_t combustivel, QStringList& lista);
// A nozzle's new price at that moment (0 or less: the automation server's now) in AGENDA_PPL.
bool AgendeTrocaPrecoBico(const QString& hexa, Valor preco, Valor quando);
bool TrocaPrecoJaExecutada(const QString& hexa, Valor quando);
// Takes back a scheduled change the automation has not carried out yet; a row it carried out
// meanwhile stays. False when the automation database does not answer.
bool RemovaTrocaPrecoNaoExecutada(const QString& hexa, Valor quando);
