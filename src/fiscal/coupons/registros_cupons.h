#pragma once
// The stored coupons' record files as the coupon list and editor change them: reading a header
// and its grand totals, finding a duplicate, giving a new key, and every change of the files
// (a corrected, new or deleted coupon, a renumbered ECF range, a flipped cancelled status).
//
// A change is written first as a note of the state each coupon must reach (CUPOM_EDICAO.PND in
// the PDV folder), then applied file by file, each step bringing one file to that state whatever
// it held, and the note removed last. A change stopped anywhere (a crash, a write error) keeps
// its note, and the next change, or the opening of the coupon list, finishes it: the coupon's
// files are never left half changed. Every change runs under the coupon lock "CUPOM", the lock
// the sale's store holds, so the editor and a sale never write the files at once.
#include "common/valor.h"
#include "data/records/layouts_cupom.h"

#include <QString>
#include <QVector>
#include <functional>

// The state one coupon's records must reach.
struct EstadoCupomArquivos {
    int32_t chave = 0;
    bool presente = true;               // false: the coupon leaves every file
    RegCupom cabecalho;                 // the whole header, its CHECKSUM already computed
    bool trocaItens = false;            // its items become exactly `itens`
    QVector<RegCupomProduto> itens;     // CHECKSUM already computed
    bool trocaIndices = false;          // CUPOM.IDX and CUPOM.DTM follow the header
    int32_t diaAnterior = 0;            // the issue day of its CUPOM.IDX entry before the change
    int32_t movimentoAnterior = 0;      // the movement day of its CUPOM.DTM entry before
    bool limpeDivergencia = false;      // its CUPOM_DFA.DAT record loses the divergence mark
};

enum class ResultadoMudancaCupons {
    Feita,
    Recusada,  // nothing to change (the builder said no); the files untouched
    Travada,   // another station holds the coupon files
    Falhou,    // a step failed; the note stays and the next change finishes it
};

QString ArquivoMudancaCupons();

// Under the coupon lock: finishes a change left by a dead or failed writer, then has monte
// build the states from the files as they are now (false: nothing to do), notes them and
// applies them.
ResultadoMudancaCupons MudeCupons(const std::function<bool(QVector<EstadoCupomArquivos>&)>& monte);
// Finishes the change a note describes, if any (the caller holds the lock, or takes it here
// when it does not). True when no note is left.
bool ConcluaMudancaCupons();

// Tests: called after each step of a change ("nota", "cabecalho", "itens", "indice",
// "movimento", "laterais", "concluida").
void instalePassoMudancaCupons(std::function<void(const char* passo)> passo);

// Readings (each opens and closes its files).
bool ReturnGrandeTotalCupom(int32_t chave, Valor& gtInicial, Valor& gtFinal, bool* divergencia = nullptr);
bool CupomJaExiste(int32_t coo, int32_t dia, int32_t ecf);
// The lowest free key above the last record's: 1 when CUPOM.DAT cannot be opened, -1 when its
// last record cannot be read (an empty file too).
int32_t ReturnNovoIndexField();
QVector<RegCupomProduto> ItensDoCupom(int32_t chave);

// The changes of the list and editor. Each takes the lock, notes and applies as above.
RegCupom ComVerificacao(RegCupom r);
RegCupomProduto ComVerificacao(RegCupomProduto r);
// The stored coupon replaced by the header and items given (same key): the date index follows
// a new date, the movement index a new movement day, reduction or ECF, and the divergence mark
// is cleared.
ResultadoMudancaCupons GraveAlteracaoCupomArquivos(const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens);
// A typed coupon stored under a key drawn under the lock (returned in chave).
ResultadoMudancaCupons IncluaCupomArquivos(RegCupom cabecalho, QVector<RegCupomProduto> itens, int32_t& chave);
// The coupon with its items, index entries and side records removed.
ResultadoMudancaCupons ApagueCupomDosArquivos(int32_t chave);
// CANCELADO turned over (CHECKSUM recomputed); the stored value after the flip in cancelado.
ResultadoMudancaCupons AltereStatusCupom(int32_t chave, bool* cancelado = nullptr);
// The coupons issued from dia to ate, numbered from cooDe to cooAte, of ECF ecfAtual move to
// ecfNovo (CHECKSUM and the movement index follow); how many in alterados.
ResultadoMudancaCupons TroqueNumeroECF(int32_t dia, int32_t ate, int32_t cooDe, int32_t cooAte, int32_t ecfAtual,
                                       int32_t ecfNovo, int* alterados = nullptr);
