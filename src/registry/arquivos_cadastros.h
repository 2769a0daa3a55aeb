#pragma once
// What every record file of the registries shares: where the files are, their record-size
// stamps, the walk from the first record, the keyed read and the rewrite of one record in its
// place, and the network lock that keeps two tills from rewriting the same record at once.
#include "data/records/arquivo_registros.h"
#include "data/records/layout.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <limits>

// A file of the data folder or of the PDV folder, found whatever the case of its name.
QString ArquivoDados(const QString& nome);
QString ArquivoPDV(const QString& nome);
// The name in the data folder as given, for the readers below, which look for it in another case
// only when it is not there as given (a lookup then costs no search of the folder).
QString CaminhoDados(const QString& nome);
// The same for a fixed name, built once for each data folder: the lookups of every item use it.
QString CaminhoDados(const char* nome);

// Opens a record file by its name, or by the same name in another case when that is missing.
std::unique_ptr<ArquivoRegistros> AbraCadastro(const QString& arquivo, int tamanhoRegistro,
                                               ModoAbertura modo = ModoAbertura::Leitura,
                                               FalhaAbertura* falha = nullptr);

// Record-size stamps (NAME.BD beside the data file): the first line as an integer, 0 when the
// file or the line is missing or no number; writing replaces the line.
int32_t LeiaVersaoArquivo(const QString& arquivoBD);
bool GraveVersaoArquivo(const QString& arquivoBD, int tamanhoRegistro);

// The end of a walk over a record file.
enum class FimVarredura {
    Encontrado,    // visite answered true
    FimDoArquivo,  // every record read, none chosen
    SemArquivo,    // the file could not be opened
    ErroLeitura,   // a read failed, or the file ends inside a record (a damaged tail)
};

// Reads the file from its first record, a block at a time, handing each record and its place
// to visite until it answers true.
FimVarredura VarraArquivo(const QString& arquivo, int tamanhoRegistro,
                          const std::function<bool(const char* registro, int64_t posicao)>& visite);
// The same over the records from place de up to ate (to the end when ate is past it), so parts of
// one file may be walked side by side; the damaged-tail check only in the part that reaches the end.
FimVarredura VarraTrecho(const QString& arquivo, int tamanhoRegistro, int64_t de, int64_t ate,
                         const std::function<bool(const char* registro, int64_t posicao)>& visite);
template <class L>
FimVarredura VarraTrecho(const QString& arquivo, int64_t de, int64_t ate,
                         const std::function<bool(const Registro<L>&, int64_t)>& visite) {
    Registro<L> r;
    return VarraTrecho(arquivo, Registro<L>::Tamanho, de, ate, [&](const char* dados, int64_t posicao) {
        std::copy_n(dados, Registro<L>::Tamanho, r.dados());
        return visite(r, posicao);
    });
}
template <class L>
FimVarredura VarraArquivo(const QString& arquivo,
                          const std::function<bool(const Registro<L>&, int64_t)>& visite) {
    return VarraTrecho<L>(arquivo, 0, std::numeric_limits<int64_t>::max(), visite);
}

// The results of LeiaPorChave and of the record rewrites.
namespace LeituraChave {
inline constexpr int32_t Ausente = -1;        // no record has the key
inline constexpr int32_t ErroPosicao = -2;    // positioning failed
inline constexpr int32_t ErroLeitura = -3;    // a read failed
inline constexpr int32_t SemArquivo = -4;     // the file could not be opened
inline constexpr int32_t ChaveDiferente = -5; // the record read back holds another key
inline constexpr int32_t ErroEscrita = -6;    // the rewrite failed
}  // namespace LeituraChave

// The first record whose key is chave; its place, or one of the negative results above. The
// registries number their records 1, 2, 3..., so the record of key k is first looked for at
// place k - 1, then through the keyed search.
int32_t LeiaPorChave(const QString& arquivo, int tamanhoRegistro, int32_t chave, char* registro);
// The same in a file already open.
int32_t LeiaPorChave(ArquivoRegistros& arquivo, int32_t chave, char* registro);
// The place lugar when its record holds chave and is the first of its run (the record before
// holds another key), its bytes in registro; -1 otherwise, for the keyed search to go on.
int64_t PrimeiroDaChaveNoLugar(ArquivoRegistros& arquivo, int64_t lugar, int32_t chave, char* registro);
template <class L>
int32_t LeiaPorChave(const QString& arquivo, int32_t chave, Registro<L>& r) {
    return LeiaPorChave(arquivo, Registro<L>::Tamanho, chave, r.dados());
}

// Reads the record of the key, lets altere change it (false leaves the file untouched) and
// writes it back in its place; the place, or a negative result of LeituraChave (Ausente also
// when altere refused).
int32_t RegraveRegistro(const QString& arquivo, int tamanhoRegistro, int32_t chave,
                        const std::function<bool(char* registro)>& altere);
template <class L>
int32_t RegraveRegistro(const QString& arquivo, int32_t chave,
                        const std::function<bool(Registro<L>&)>& altere) {
    return RegraveRegistro(arquivo, Registro<L>::Tamanho, chave, [&](char* dados) {
        Registro<L> r = Registro<L>::deBytes(QByteArrayView(dados, Registro<L>::Tamanho));
        if (!altere(r)) return false;
        std::copy_n(r.dados(), Registro<L>::Tamanho, dados);
        return true;
    });
}

// Writes the record over the one of its key in place, or inserts it at its place when the key
// is absent (a missing file is created); the sorted writer's result codes.
uint8_t GraveRegistroCadastro(const QString& arquivo, const char* registro, int tamanhoRegistro);
template <class L>
uint8_t GraveRegistroCadastro(const QString& arquivo, const Registro<L>& r) {
    return GraveRegistroCadastro(arquivo, r.dados(), Registro<L>::Tamanho);
}

// The first record of the order's run, as busquePrimeiro finds it (the same results and the file
// left after it), with fewer reads on a large index: the search halves by single records until
// the range fits one block of about 8 KiB, then reads that block at once.
int32_t BusqueEmBlocos(ArquivoRegistros& arquivo, const std::function<int(const char*)>& ordem, char* registro);

// The last record's key; 0 for an empty file, -1 when it cannot be read, -2 when the file is
// there but cannot be opened, -3 when it is missing.
int32_t UltimaChave(const QString& arquivo, int tamanhoRegistro);

// A network lock on NAME.CTL of the data folder (EstadoMain::TravarArquivoControle), held until
// the object goes. Another till holds it only for the few reads and writes of one record, so it
// is tried again every millisecond up to the wait given, rather than in the 200 ms steps of the
// waits for a station's long work: a sale never waits longer than the other till's rewrite.
class TravaCadastro {
public:
    explicit TravaCadastro(const QString& nome, int esperaMilissegundos = 10000);
    ~TravaCadastro();
    TravaCadastro(const TravaCadastro&) = delete;
    TravaCadastro& operator=(const TravaCadastro&) = delete;
    bool obtida() const { return obtida_; }

private:
    QString nome_;
    bool obtida_ = false;
};
