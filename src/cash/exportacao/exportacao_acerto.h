#pragma once
// What every shift export file shares with the adjustment shift's file, which the pumps' totalizer
// maintenance writes: the file's name and its bytes, and the adjustment shift's file itself.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// "DDMMYYYY.NNN" of a shift: its opening date and its register's back-office code.
QString NomeArquivoExportacao(const QString& dataAbertura, int32_t codigoPemuCaixa);

// The lines in Windows-1252, each ended by CR LF.
QByteArray ConteudoExportacao(const QStringList& linhas);

// The back-office company code, key CODIGO_EMPRESA_PEMU of SYSTEM.INI in the station folder:
// "000000000000" when the key is absent or empty (a file that is not there is noted in the log).
// False, the operator told, when the file is there and was not read up to the key: no export goes
// out with a code nobody read.
bool LeiaCodigoEmpresaExportacao(QString& empresa);

// The file of a "system adjustment" shift (same name and line checks as the shift export): its 00
// line, one 03 line per nozzle of the shift with the totalizers it moved, then the lines
// linhasAdicionais hands over (false from it, after its own message, writes nothing). The file
// is written whole or not at all. False when the shift or its register cannot be read, when the
// register is not the adjustment one, or when the file could not be saved.
bool ExporteCaixaAcerto(int32_t turno, const std::function<bool(QStringList& linhas)>& linhasAdicionais);
