#pragma once
// The forecourt network's base of returned cheques: the back office's export CHEQUES.PEMU turned
// into CHEQUES.DAT of the data folder with its indexes CHEQUES.CPF and CHEQUES.PLC.
//
// An import builds the new base beside the old one (CHEQUES.*.IMP) and only once it is whole
// on disk writes the swap mark CHEQUES.TRC and moves it over the old files; the mark is removed
// last. A till killed at any moment leaves the old base or the new one: the next import or
// lookup finishes a swap whose mark is there and throws away the pieces of one whose mark is not.
// The swap brings in the stamp CHEQUES.EST too: the number of records the data file and each
// index got, 0 for an index the import did not write.
#include "common/valor.h"
#include "data/records/layouts_cheques.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

QString ArquivoChequesDevolvidos();  // CHEQUES.DAT

struct ResumoImportacaoCheques {
    bool importado = false;  // the new base took the old one's place
    int linhas = 0;          // lines of the export
    int gravados = 0;        // records stored
    QStringList mensagens;   // the summary and the errors, as shown to the operator
};

// Imports CHEQUES.PEMU of the folder; progresso receives 0..100. Nothing is changed when the
// export cannot be read or the new base cannot be written whole.
ResumoImportacaoCheques ImporteBaseCheques(const QString& pastaOrigem,
                                           const std::function<void(int)>& progresso = {});

// A swap a crash interrupted finished, or the pieces of an unfinished import removed.
void ConcluaTrocaBaseCheques();

// What a lookup found.
enum class ConsultaDevolvidos { NadaConsta, Encontrados, BaseIndisponivel };
struct ResultadoDevolvidos {
    ConsultaDevolvidos situacao = ConsultaDevolvidos::BaseIndisponivel;
    QList<RegChequeDevolvido> cheques;
    Valor total;
};
// By the issuer's document (mask characters allowed) and by plate ("ABC-1234"). A base that was
// never imported or cannot be opened, a file that differs from the stamp (cut, lost), an index
// missing where the import wrote one (or where no stamp tells) and an entry whose record cannot be
// read are unavailable, never "nothing on record".
ResultadoDevolvidos PesquisePorCPF(const QString& documento);
ResultadoDevolvidos PesquisePorPlaca(const QString& placa);

// --- Seam for the crash tests: called at each step of the import with its name ---------------
void instalePassoImportacaoCheques(std::function<void(const char* passo)> passo);
