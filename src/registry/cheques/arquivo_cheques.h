#pragma once
// The station cheque file: every cheque this till took, in P6169001.DAT of the PDV folder with
// its indexes .CX (cash register), .IDX (document paid), .CHQ (cheque key), .CNP (issuer) and
// .PLA (plate), and its stamp P6169001.BD. Records are written once and afterwards only marked
// cancelled; index entries are never removed, so readers skip cancelled records.
#include "common/valor.h"
#include "data/records/layouts_cheques.h"

#include <QList>
#include <QString>

#include <cstdint>

QString ArquivoCheques();  // P6169001.DAT

// Results of GraveCheque: the file that failed.
namespace ResultadoGravacaoCheque {
inline constexpr int Ok = 0;
inline constexpr int Dados = 1;
inline constexpr int IndiceDocumento = 2;
inline constexpr int IndiceChave = 3;
inline constexpr int IndiceCPF = 4;
inline constexpr int IndicePlaca = 5;
inline constexpr int IndiceCaixa = 7;
inline constexpr int CodigoIndisponivel = 8;  // the next code could not be worked out
}  // namespace ResultadoGravacaoCheque

// The code for a new record: 1 when the file is missing or empty; one above the last record's
// code (passing over codes taken); -1 when the file is there and its last record cannot be read
// or holds code 0 or less (a zero-filled tail), so that nothing is ever stored under a code that
// was not worked out.
int32_t ProximoCodigoCheque();

// Stores the record and its index entries, in the order of the result codes; what was stored
// before a failure stays. A code below 1 or already on file, or a file whose last record holds no
// code, stores nothing (Dados).
int GraveCheque(const RegChequePDV& cheque);

// The first record of the code, cancelled ones too.
bool LeiaChequePorCodigo(RegChequePDV& cheque, int32_t codigo);

// "bank(3) agency(4) account(10) number(6)" of the four numbers, zero-padded.
QString MonteChaveCheque(int64_t banco, int64_t agencia, int64_t conta, int64_t numero);
// The code of the first cheque of that key that is not cancelled; 0 when none.
int32_t BusqueChequePorNumero(const QString& chaveCheque);

// The cheques of an issuer, of a cash register or of a document, in index order, cancelled ones
// left out.
QList<RegChequePDV> ChequesDoEmitente(Valor cpfcnpj);
QList<RegChequePDV> ChequesDoCaixa(int32_t caixa);
QList<RegChequePDV> ChequesDoDocumento(int32_t chaveDocumento);

// Marks cancelled every cheque .IDX lists under the document; false when one of them could not
// be marked (the others are marked still).
bool CanceleChequesPorChave(int32_t chaveDocumento);
// The same reading the file back from its end, for the entries of a cash register.
void CanceleChequesDoLancamento(int32_t chaveDocumento);

// The cheque of a payment line, from the 15-field result record of the cheque entry.
struct OrigemCheque {
    int32_t caixa = 0;
    int32_t chaveDocumento = 0;
    int32_t formaPagamento = 0;
    int32_t recebidoPor = 0;
    QString dataDeposito;  // DD/MM/YYYY; not a date: none
};
RegChequePDV MonteRegistroCheque(const QString& resultado, const OrigemCheque& origem);

// Stores the cheque of a payment line under the next code; the result code of GraveCheque.
int GraveChequePagamento(const QString& resultado, const OrigemCheque& origem);

int32_t VersaoArquivoCheques();
bool GraveVersaoArquivoCheques();
int32_t LeiaVersaoArquivoCheques();
// The start-up's version check asks this area for the file's stamp.
void RegistreVersaoArquivoCheques();

// The cheques of a closed sale's payment lines, each under the next code, once: a cheque the
// document already holds (same form, cheque and value) is not stored again. A line that fails is
// told to the operator with its position and the next one follows. The failed positions (from 1).
struct ChequePagamento {
    int linha = 0;          // position in the payment grid, from 1
    QString resultado;      // the cheque entry's 15-field record
    OrigemCheque origem;
};
QList<int> GraveChequesDaVenda(const QList<ChequePagamento>& cheques);
