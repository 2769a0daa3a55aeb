#pragma once
// The shift export file for the back office: DATA/SHARE/<opening date DDMMYYYY>.<register's
// back-office code in three digits>, its history copy, the XML file of its electronic documents
// and their signatures, written whole or not at all (a file killed midway leaves the previous
// one, or none), then the shared folders tidied. Its sections read the cash records and the
// areas below the closing directly.
#include "cash/exportacao/exportacao_acerto.h"

#include <cstdint>

// False when the shift, its register or its responsible employee cannot be read, when its
// entries or documents cannot be read, or when the file, its signature or its history copy could
// not be saved (so that the shift is offered for export again); true also for an older shift with
// nothing to export.
bool ExporteCaixaRetaguarda(int32_t turno);
