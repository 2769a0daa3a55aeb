#pragma once
// The shift export file for the back office: DATA/SHARE/<opening date DDMMYYYY>.<register's
// back-office code in three digits>, its history copy, the XML file of its electronic documents
// and their signatures, written whole or not at all (a file killed midway leaves the previous
// one, or none), then the shared folders tidied.
#include <QString>

#include <QStringList>

#include <cstdint>
#include <functional>

// False when the shift, its register or its responsible employee cannot be read, when its
// entries or documents cannot be read, or when the file, its signature or its history copy could
// not be saved (so that the shift is offered for export again); true also for an older shift with
// nothing to export.
bool ExporteCaixaRetaguarda(int32_t turno);

// "DDMMYYYY.NNN" of a shift: its opening date and its register's back-office code.
QString NomeArquivoExportacao(const QString& dataAbertura, int32_t codigoPemuCaixa);

// The file of a "system adjustment" shift (same name and line checks as the shift export): its 00
// line, one 03 line per nozzle of the shift with the totalizers it moved, then the lines
// linhasAdicionais hands over (false from it, after its own message, writes nothing). The file
// is written whole or not at all. False when the shift or its register cannot be read, when the
// register is not the adjustment one, or when the file could not be saved.
bool ExporteCaixaAcerto(int32_t turno, const std::function<bool(QStringList& linhas)>& linhasAdicionais);
