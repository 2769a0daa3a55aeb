#pragma once
// A movement of cash other than a sale (withdrawal, supply, expense, receipt, cash voucher) is
// stored in up to three
// places: the shift's cash entry, its own record file and, for a numbered withdrawal, the row of
// SANGRIA_MAIN. A note in the PDV folder (MOVIMENTO_CAIXA_<terminal>.PND) is written once the fiscal
// printer has accepted the movement and before the first of those writes; it names the writes
// still to do and how many equal records each place held before. A till killed anywhere finishes
// the movement at its next attempt (RecupereMovimentoPendente), each write done once, or never
// began it.
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_cheques.h"
#include "data/records/layouts_movimentos.h"
#include "data/records/layouts_recebimentos.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

enum class TipoMovimento : uint8_t { Sangria = 1, Suprimento = 2, Despesa = 3, Receita = 4, Vale = 5 };

struct MovimentoCaixa {
    TipoMovimento tipo = TipoMovimento::Sangria;
    RegLancamentoCaixa lancamento;
    RegSangria sangria;     // withdrawal and supply
    RegDespesaPDV despesa;  // expense
    RegReceitaPDV receita;  // receipt
    RegValePDV vale;        // cash voucher
    int64_t numero = 0;     // the withdrawal's SANGRIA_MAIN number; 0 none
    // A withdrawal made of smart-safe deposits: one SANGRIA_MAIN row per deposit line, its number
    // the line's field 14; the entry and the record keep the total.
    int tipoCofre = 0;
    QStringList depositos;
    // The station cheque that pays a receipt; none while its CAIXA is 0. Its code is the next
    // free one when it is stored.
    RegChequePDV cheque;
};

// What each write answered: 0 stored (also when found stored by an earlier attempt).
struct ResultadoMovimento {
    int lancamento = 0;
    int registro = 0;
    int cheque = 0;
    bool tabela = true;
    // A deposit of the movement was registered meanwhile (another till, an earlier attempt):
    // nothing of the movement was written.
    bool depositoRegistrado = false;
};

QString ArquivoMovimentoPendente();
// Stores the movement once, its note first; the note goes when every write was tried.
ResultadoMovimento GraveMovimentoCaixa(const MovimentoCaixa& movimento);
// Finishes the movement a killed till left noted; false when there was none or its note is
// unreadable (then it is kept aside as .BAD and nothing is written twice).
bool RecupereMovimentoPendente();

// Crash tests: called with the name of each write just before it ("diario", "lancamento",
// "registro", "tabela" (once per deposit of a smart-safe withdrawal), "cheque", "fim").
void instalePassoMovimentoCaixa(std::function<void(const char* passo)> passo);
