#pragma once
// The intent journal that keeps an insert or a removal in the middle of a record file whole
// across a crash or a power cut. Before the first record moves, the records from the place of
// the change to the end of the file are copied into <file>.JRN beside it and flushed to disk;
// the journal goes away once the changed file is on disk. A journal found when the file is next
// opened belongs to a writer that died (or that failed and could not take its change back): its
// records are put back, so that the file holds exactly the records it held before that change,
// never one twice or one lost. A writer holds its file for the change
// (ArquivoRegistros::tomeParaMudanca) from before its journal is made until after it is gone, and
// a journal is taken back only under that hold: no other opening, in this process or at another
// station, ever takes back a change in progress, even in the instant between the journal's
// creation and its own lock.
//
// Appending at the end and cutting the last record need no journal: a torn record at the end is
// not a record (see ArquivoRegistros::quantidade).
#include "data/records/arquivo_registros.h"

#include <QString>

#include <cstdint>
#include <functional>

class DiarioRegistros {
public:
    DiarioRegistros(const QString& arquivo, int tamanhoRegistro);
    DiarioRegistros(const DiarioRegistros&) = delete;
    DiarioRegistros& operator=(const DiarioRegistros&) = delete;
    // A journal still standing stays for the next opening of the file.
    ~DiarioRegistros();

    static QString nomeDiario(const QString& arquivo) { return arquivo + QStringLiteral(".JRN"); }

    // Creates the journal and copies records [posicao, quantidade) of the file into it (read
    // through the file, a block at a time), then flushes it. False when it cannot: the journal
    // is gone and the file untouched. A journal that another writer holds is never replaced.
    bool inicie(ArquivoRegistros& arquivo, int64_t posicao, int64_t quantidade);
    // n records of the copy, from record de (numbered as in the file).
    bool leia(int64_t de, char* destino, int64_t n) const;
    // The file holds the whole change: flushes it and removes the journal.
    bool conclua(ArquivoRegistros& arquivo);
    // Puts the copied records back at their places and the file back to its old size, flushes
    // it and removes the journal; false when a step fails (the journal stays for the next opening).
    bool desfaca(ArquivoRegistros& arquivo);

    bool aberto() const { return fd_ >= 0; }
    int64_t posicao() const { return posicao_; }
    int64_t quantidade() const { return quantidade_; }
    int tamanhoRegistro() const { return tamanho_; }

    // The journal a dead writer left beside the file, locked and checked, ready to be taken
    // back with desfaca(); not aberto() when there is none or another writer still holds it. A
    // journal that was never finished (the file was not touched yet) or that belongs to another
    // file of that name (replaced since) is removed.
    static DiarioRegistros assumaAbandonado(const QString& arquivo);
    DiarioRegistros(DiarioRegistros&& outro) noexcept;

private:
    bool removaDiario();
    void feche();

    QString arquivo_;
    int tamanho_;
    int fd_ = -1;
    int64_t posicao_ = 0;
    int64_t quantidade_ = 0;
};

// For tests that play another till's opening of the file in the instant between a journal's
// creation and its lock; nullptr removes it.
void instaleEntreCriacaoETravaDiario(std::function<void()> acao);
