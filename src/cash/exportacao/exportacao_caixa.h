#pragma once
// The shift export file for the back office: DATA/SHARE/<opening date DDMMYYYY>.<register's
// back-office code in three digits>, its history copy, the XML file of its electronic documents
// and their signatures, written whole or not at all (a file killed midway leaves the previous
// one, or none), then the shared folders tidied.
#include <QString>

#include <cstdint>

// False when the shift, its register or its responsible employee cannot be read, when its
// entries or documents cannot be read, or when the file could not be saved in the shared folder
// (so that the shift is offered for export again); true also for an older shift with nothing to
// export.
bool ExporteCaixaRetaguarda(int32_t turno);

// "DDMMYYYY.NNN" of a shift: its opening date and its register's back-office code.
QString NomeArquivoExportacao(const QString& dataAbertura, int32_t codigoPemuCaixa);
