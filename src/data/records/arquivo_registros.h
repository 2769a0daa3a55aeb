#pragma once
// A record file as the record routines see it: a plain sequence of fixed-size records, reached
// one place at a time (record n starts at byte n × size; the file has no header). The files lie
// in folders that several tills share, so nothing here takes a lock of its own; owners that must
// keep other stations out take the network locks of frmMain().
//
// The files are reached through the access installed here, so that tests can make any step fail.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class ArquivoRegistros {
public:
    virtual ~ArquivoRegistros() = default;

    int tamanhoRegistro() const { return tamanho_; }
    // The full name it was opened by.
    virtual QString nome() const = 0;
    // Whole records in the file (a short tail left by a crash is not a record); -1 on failure.
    virtual int64_t quantidade() = 0;
    // The place the next read or write starts at (quantidade() to append).
    virtual bool posicione(int64_t registro) = 0;
    virtual int64_t posicao() const = 0;
    // Reads or writes n whole records at the position and moves past them.
    virtual bool leia(char* destino, int64_t n = 1) = 0;
    virtual bool grave(const char* origem, int64_t n = 1) = 0;
    // Cuts the file after its first n records.
    virtual bool trunque(int64_t registros) = 0;
    // What was written reaches the disk (a power cut after it loses nothing).
    virtual bool sincronize() = 0;
    // Starts the disk write of what was written, without waiting for it; a sync follows.
    virtual void inicieSincronia() {}
    // How many records one block move may carry at once.
    virtual int64_t registrosPorBloco() const;
    // What tells this file's contents apart from any earlier or later ones (device, inode, size,
    // change time); empty when it cannot be told, and then nothing may be kept about the file.
    virtual QByteArray versao() { return {}; }
    // Holds the file alone for a change, until it closes: no other opening reads or changes it
    // meanwhile. Waits a bounded time for the readers of the moment; false when the file could
    // not be had. A change a dead writer left half-done is taken back first.
    virtual bool tomeParaMudanca() { return true; }

protected:
    explicit ArquivoRegistros(int tamanhoRegistro) : tamanho_(tamanhoRegistro) {}

private:
    int tamanho_;
};

// Mudanca: read and write, for a caller that takes the file for a change (tomeParaMudanca) right
// after the open; a dead writer's change is then taken back under that hold, not before the open.
enum class ModoAbertura { LeituraEscrita, Leitura, Mudanca };

// Why an open failed: a file that is not there may be created; one that is there but cannot be
// opened right now (locked, unreadable, share gone) must never be replaced by an empty one.
enum class FalhaAbertura { Nenhuma, Ausente, Inacessivel };

class AcessoArquivosRegistro {
public:
    virtual ~AcessoArquivosRegistro() = default;
    virtual std::unique_ptr<ArquivoRegistros> abra(const QString& nome, int tamanhoRegistro,
                                                   ModoAbertura modo, FalhaAbertura* falha) = 0;
    // Creates the file empty and opens it; refuses (nullptr) when it exists already, so that
    // two stations creating it at once never wipe what the other wrote.
    virtual std::unique_ptr<ArquivoRegistros> crieNovo(const QString& nome, int tamanhoRegistro) = 0;
    virtual bool remova(const QString& nome) = 0;
};

// The access in force: the operating system's files until another is installed.
AcessoArquivosRegistro& acessoArquivosRegistro();
// Installs an access (nullptr puts the system's back); the caller keeps ownership.
void instaleAcessoArquivosRegistro(AcessoArquivosRegistro* novo);

// The operating system's files, read and written in place (each probe a positioned read).
// Opening a file first takes back the change of a writer that died in the middle of it
// (diario_registros.h). An opening for reading waits (bounded) while a change is under way and
// then holds a shared lock until it closes: it fails as Inacessivel when the wait runs out.
class AcessoArquivosSistema final : public AcessoArquivosRegistro {
public:
    std::unique_ptr<ArquivoRegistros> abra(const QString& nome, int tamanhoRegistro,
                                           ModoAbertura modo, FalhaAbertura* falha) override;
    std::unique_ptr<ArquivoRegistros> crieNovo(const QString& nome, int tamanhoRegistro) override;
    bool remova(const QString& nome) override;
};

// For its scope (one step of the program, such as a coupon's store), a file changed and closed
// keeps its open and its hold until the scope ends, so that its sync within the step takes no new
// open, lock or look at its state and journal. Readers of other tills wait until then. At the end
// the hold goes as a close would let it go, and the open stays for the next opening of the name,
// which takes it only while the name still leads to that file. Scopes nest; each thread has its own.
class PassoArquivosRegistros {
public:
    PassoArquivosRegistros();
    ~PassoArquivosRegistros();
    PassoArquivosRegistros(const PassoArquivosRegistros&) = delete;
    PassoArquivosRegistros& operator=(const PassoArquivosRegistros&) = delete;
};

// What was written to the file reaches the disk: one sync of its data, however many writes came
// before, on an opening of its own (the step's open of a file it changed). A missing file has nothing to sync; false when the file is
// there and could not be opened or synced.
bool SincronizeArquivoRegistros(const QString& nome, int tamanhoRegistro);
// The same for several files (name, record size): the disk writes of them all started first, then
// each synced in turn, so that the disk takes their writes together. The first file that could not
// be opened or synced, or an empty name when every one reached the disk.
QString SincronizeArquivosRegistros(const std::vector<std::pair<QString, int>>& arquivos);
// The same syncs started now and waited for later, so that the caller's next steps run while the
// disk takes the files: the files this step changed through opens of their own, taken at once
// (never locked, so the step may end meanwhile) and synced on a thread of their own, the others
// opened again and synced when waited for. espere() (or
// the end of the object) waits for them all: the first file that could not be synced, or an
// empty name.
class SincroniaArquivosEmCurso {
public:
    // The syncs made on such threads since the start, for tests.
    static uint64_t SincroniasFeitasAdiante();
    explicit SincroniaArquivosEmCurso(const std::vector<std::pair<QString, int>>& arquivos);
    ~SincroniaArquivosEmCurso();
    SincroniaArquivosEmCurso(const SincroniaArquivosEmCurso&) = delete;
    SincroniaArquivosEmCurso& operator=(const SincroniaArquivosEmCurso&) = delete;
    QString espere();
    // The files given, as given.
    const std::vector<std::pair<QString, int>>& arquivos() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Opens through the access in force; nullptr when it cannot.
std::unique_ptr<ArquivoRegistros> abraArquivoRegistros(
    const QString& nome, int tamanhoRegistro, ModoAbertura modo = ModoAbertura::LeituraEscrita,
    FalhaAbertura* falha = nullptr);
