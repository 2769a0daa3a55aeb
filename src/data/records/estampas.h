#pragma once
// Record-size stamps: beside a record file lies <name>.BD, a text file whose first line is the
// record size the file was written with (blanks around it ignored). A missing stamp, an empty first line or a text that is
// not a number reads as 0: a file written before stamps existed.
#include <QString>

#include <cstdint>

// The stamp file is found whatever the case of its name.
int32_t LeiaEstampa(const QString& arquivoBD);
// One line, replacing the old stamp only once the new one is whole on disk.
bool GraveEstampa(const QString& arquivoBD, int32_t tamanhoRegistro);
