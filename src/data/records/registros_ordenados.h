#pragma once
// Keyed record files: records in ascending order of the signed 32-bit key at offset 0, equal
// keys in the order they were inserted. The sorted writer puts a record at its place and checks
// it; the key search finds the first record of a key reading a few records, never the whole file.
// Files of fewer than 10 records are read in order; from 10 records on they are probed by halving.
#include "data/records/arquivo_registros.h"
#include "data/records/layout.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Result codes of GraveRegistroOrdenado.
namespace ResultadoGravacao {
inline constexpr uint8_t Ok = 0;
inline constexpr uint8_t ErroCriacao = 1;        // a missing file could not be created
inline constexpr uint8_t ErroEscrita = 2;
inline constexpr uint8_t ErroPosicionamento = 4;
inline constexpr uint8_t ErroAberturaEspaco = 5;  // the place could not be found or opened
inline constexpr uint8_t CriacaoNegada = 10;     // missing, and creation was not allowed
inline constexpr uint8_t ErroVerificacao = 11;
inline constexpr uint8_t RegistroDiferente = 12;  // the record read back has another key
}  // namespace ResultadoGravacao

// Inserts the record (its key at offset 0) after the last record with an equal key, then reads
// it back and compares the key. A missing file is created when criarSeAusente; a file that is
// there but cannot be opened is never replaced. A failure leaves the file as it was before the
// call (the records moved to open the place go back) and appends its four lines to
// ZOZARUZAD.UVA in the program folder. The records it moves are kept in a journal beside the
// file until the record is in place, so that a crash at any instant leaves the file, at its next
// opening, with the records of before or with the new one in place (diario_registros.h). The
// file is held for the change (ArquivoRegistros::tomeParaMudanca) from the search of the place to
// the end: readers see it before or after the insert, never in between.
uint8_t GraveRegistroOrdenado(const QString& arquivo, const char* registro, int tamanhoRegistro,
                              bool criarSeAusente);
template <class L>
uint8_t GraveRegistroOrdenado(const QString& arquivo, const Registro<L>& registro,
                              bool criarSeAusente) {
    return GraveRegistroOrdenado(arquivo, registro.dados(), Registro<L>::Tamanho, criarSeAusente);
}

// The same, on the disk before the answer: the file's data synced, and its name in its folder when
// the call made it. For a record a later start or another program relies on; ErroEscrita when the
// disk refused the sync.
uint8_t GraveRegistroOrdenadoNoDisco(const QString& arquivo, const char* registro, int tamanhoRegistro,
                                     bool criarSeAusente);
template <class L>
uint8_t GraveRegistroOrdenadoNoDisco(const QString& arquivo, const Registro<L>& registro, bool criarSeAusente) {
    return GraveRegistroOrdenadoNoDisco(arquivo, registro.dados(), Registro<L>::Tamanho, criarSeAusente);
}

// The records inserted as GraveRegistroOrdenado inserts each, in turn through one open of the
// file held for the change until the last is read back; aposCada(i) runs once record i is in.
// The first failure ends the call with its code, the records before it in place.
uint8_t GraveRegistrosOrdenados(const QString& arquivo, const std::vector<const char*>& registros,
                                int tamanhoRegistro, bool criarSeAusente,
                                const std::function<void(size_t)>& aposCada = {});

// The number of the first record whose key is chave; -1 when none has it (an empty file too),
// -2 when positioning at the first record fails, -3 when a read fails. On success the record is
// in the buffer and the file stands after it.
int32_t BusqueRegistroPorChave(ArquivoRegistros& arquivo, int32_t chave, char* registro);
template <class L>
int32_t BusqueRegistroPorChave(ArquivoRegistros& arquivo, int32_t chave, Registro<L>& registro) {
    Q_ASSERT(arquivo.tamanhoRegistro() == Registro<L>::Tamanho);
    return BusqueRegistroPorChave(arquivo, chave, registro.dados());
}

// Every record of key chave, in file order, until visita answers true; false when none did, the
// key is not in the file or a read fails.
template <class L>
bool PercorraRegistrosDaChave(ArquivoRegistros* arquivo, int32_t chave,
                              const std::function<bool(const Registro<L>&)>& visita) {
    if (!arquivo || chave <= 0) return false;
    Registro<L> r;
    if (BusqueRegistroPorChave(*arquivo, chave, r) < 0) return false;
    for (;;) {
        if (r.chave() != chave) return false;
        if (visita(r)) return true;
        if (!arquivo->leia(r.dados())) return false;
    }
}

// Every record of key chave of the file, in file order, to porRegistro; false when the file is there
// and could not be opened or read whole (a missing file has none): a failed read is never taken for
// a key without records.
template <class R, class F>
bool LeiaRegistrosDaChave(const QString& nome, int32_t chave, F&& porRegistro) {
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto a = abraArquivoRegistros(nome, R::Tamanho, ModoAbertura::Leitura, &falha);
    if (!a) return falha == FalhaAbertura::Ausente;
    const int64_t n = a->quantidade();
    if (n < 0) return false;
    R r;
    int32_t p = BusqueRegistroPorChave(*a, chave, r);
    if (p < -1) return false;
    for (; p >= 0 && p < n; ++p) {
        if (!a->posicione(p) || !a->leia(r.dados())) return false;
        if (r.chave() != chave) break;
        porRegistro(r);
    }
    return true;
}

// Where a record of key chave goes: after every record whose key is lower or equal. -1 when
// positioning at the first record fails, -2 when a read fails (an empty file gives -2 too).
int32_t NewPosition_Sorted(ArquivoRegistros& arquivo, int32_t chave);
// The first record after the run of key chave; -1 when no record has the key or the run ends
// the file, -2 when positioning at the first record fails, -3 when a read fails.
int32_t PosicaoAposChave(ArquivoRegistros& arquivo, int32_t chave);
// Moves the records from posicao on one place up; posicao, or -1 when positioning at the first
// record fails, -2 when a positioning or read fails, -3 when a write fails. On failure the file
// is put back as it was.
int32_t AbraEspacoRegistro(ArquivoRegistros& arquivo, int32_t posicao);

// Removes record number registro: 1 when removed, -1 when the file cannot be opened or a step
// fails (the file is then put back as it was), -3 when there is no such record. Removing the only
// record deletes the file. Crash-safe like the insert.
int8_t ExcluaRegistroPorPosicao(int32_t registro, const QString& arquivo, int tamanhoRegistro);

// What is wrong with a keyed record file, in words for the operator: bytes beyond its last whole
// record, or a record whose key is lower than the one before it (a file of other contents, or
// one cut short). Empty when the file is sound or missing; nothing is changed.
QString ProblemaArquivoOrdenado(const QString& arquivo, int tamanhoRegistro);

// Appends the writer's four failure lines to ZOZARUZAD.UVA.
void LogFalhaGravacaoRegistro(const QString& arquivo, const QString& mensagem);
