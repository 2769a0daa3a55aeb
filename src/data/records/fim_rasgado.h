#pragma once
// A record file whose end a power cut or a disk that failed mid-write tore: bytes past its last
// whole record, or a last record that fails its check. The file as found is kept aside whole, and
// only then cut after its last sound record, so that nothing is lost without a copy and the next
// write never lands over torn bytes; what the cut took is the owner's to write again.
#include <QString>

#include <cstdint>
#include <functional>

struct FimRasgado {
    bool rasgado = false;      // the end was torn (and, without erro, cut)
    int64_t bytesAlem = 0;     // bytes past the last whole record
    bool ultimoInvalido = false;  // the last whole record failed its check and was cut too
    int64_t registros = 0;     // records kept
    int32_t ultimaChave = 0;   // the key (int32 at offset 0) of the last record kept; 0 when none
    QString copia;             // where the file as found was kept
    QString erro;              // why it could not be looked at or mended; the file is then as found
};

// Looks at the file (a missing one is sound); when its end is torn, keeps a copy of it as found
// beside it under the first free name <file>_0001.., on the disk, then cuts the file after its last
// sound record and syncs it, under the hold of a change. valido checks one record (none: the size
// alone is looked at).
// antesDoCorte, when given, is told what was found once the copy is kept and before the cut (the
// owner's note of what it must write again, on the disk first); false leaves the file as found.
using RegistroValido = bool (*)(const char* registro);
FimRasgado ApareFimRasgado(const QString& arquivo, int tamanhoRegistro, RegistroValido valido = nullptr,
                           const std::function<bool(const FimRasgado&)>& antesDoCorte = {});
