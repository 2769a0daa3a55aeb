#pragma once
// Customer invoice receipts ("Pagamento de fatura"): the invoices the back office exported for a
// customer (W6169069.DAT, found through W6169069.CLI), their penalty and interest when overdue,
// and the recording of a receipt: the receipt (W6169069REC.DAT, .CX), one detail per invoice
// (W6169069D.DAT), one record per payment line (W6169069P.DAT), the shift's cash entry (kind 3),
// the cheques of the cheque lines in the station's cheque file and each invoice's paid date.
//
// A receipt is recorded once. Under the lock "069" every chosen invoice is read again and a paid
// one refuses the whole receipt; the receipt is then noted (RECEBIMENTO_FATURA_<terminal>.PND of
// the PDV folder) before its first write, each step is added to the note once done, and a
// recording stopped anywhere is finished from the note (RecupereRecebimentoFaturaPendente) before
// another receipt starts: nothing is written twice and no invoice is settled by two receipts. The
// note carries each cheque line's data, and a cheque is stored only while the shift's cheque file
// holds fewer cheques equal to it under the receipt than the receipt has lines of that cheque, so a
// stop between a cheque's write and its note neither loses it nor stores it again.
#include "common/valor.h"
#include "data/records/layout.h"

#include <QList>
#include <QString>

#include <cstdint>

struct LayoutFatura {
    static constexpr int Tamanho = 92;
    static constexpr CampoRegistro Campos[] = {
        {"CHAVE", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(3)},
        {"NUMERO", 8, campo::Moeda},
        {"CODIGO", 16, campo::Int16},
        {"RESERVADO2", 18, campo::Bytes(2)},
        {"PERIODO_DE", 20, campo::Int32},
        {"PERIODO_ATE", 24, campo::Int32},
        {"EMISSAO", 28, campo::Int32},
        {"VENCIMENTO", 32, campo::Int32},
        {"PAGAMENTO", 36, campo::Int32},
        {"CLIENTE_CODPEMU", 40, campo::Int32},
        {"DADO44", 44, campo::Int32},
        {"VALOR", 48, campo::Moeda},
        {"DOCUMENTO", 56, campo::Int32},
        {"BOLETO", 60, campo::Moeda},
        {"DADO68", 68, campo::Int32},
        {"DADO72", 72, campo::Int32},
        {"TAXA_JUROS", 76, campo::Moeda},
        {"MULTA", 84, campo::Moeda},
    };
};
using RegFatura = Registro<LayoutFatura>;

struct LayoutFaturaCliente {
    static constexpr int Tamanho = 8;
    static constexpr CampoRegistro Campos[] = {
        {"CLIENTE_CODPEMU", 0, campo::Int32},
        {"FATURA", 4, campo::Int32},
    };
};
using RegFaturaCliente = Registro<LayoutFaturaCliente>;

// W6169069.IDX: (due date, invoice key), sorted by both.
struct LayoutFaturaVencimento {
    static constexpr int Tamanho = 8;
    static constexpr CampoRegistro Campos[] = {
        {"VENCIMENTO", 0, campo::Int32},
        {"FATURA", 4, campo::Int32},
    };
};
using RegFaturaVencimento = Registro<LayoutFaturaVencimento>;

// The number held as money written as 13 digits with "-" before the last two: 403 gives
// 00000000004-03.
QString FormateNumeroComDV(Valor numero);

struct FaturaListada {
    RegFatura fatura;
    Valor multa, juros;  // charged only when open and due before today
    Valor total() const;
};
// Penalty and interest of an invoice on day hoje (the program's day number).
void CalculeEncargosFatura(const RegFatura& f, int32_t hoje, Valor& multa, Valor& juros);
// The customer's invoices in key order; false when the index could not be read.
bool CarregueFaturas(int32_t clientePemu, QList<FaturaListada>& faturas);

struct LinhaRecebimentoFatura {
    int32_t forma = -1;  // record index in FORMASPG.DAT
    int32_t formaPemu = 0, tipo = 0;
    Valor valor;
    QString liberacao;   // DD/MM/YYYY
    QString cheque;      // a cheque line's 15-field record from the cheque entry; empty otherwise
};

struct RecebimentoFatura {
    int32_t caixa = 0;
    int32_t funcionario = 0, funcionarioPemu = 0;
    int32_t cliente = 0, clientePemu = 0;
    QList<int32_t> faturas;  // keys, in the order marked
    QList<LinhaRecebimentoFatura> linhas;
};

// Records the receipt; its number, or 0 after the message when nothing was recorded.
int32_t RegistreRecebimentoFatura(const RecebimentoFatura& r);
// Finishes a recording a stop left noted; the receipt's number, 0 when none was pending.
int32_t RecupereRecebimentoFaturaPendente();
QString ArquivoNotaRecebimentoFatura();

// The printed receipt "RECIBO DE PAGAMENTO" of a recorded receipt: 40 columns, the two copies one
// after the other; the cheque lines of linhas (the receipt's payment lines) are listed and make the
// settlement wait for their clearing. Empty (after the message) when the receipt is not in
// W6169069REC.DAT.
QStringList LinhasReciboFatura(int32_t numero, const QList<LinhaRecebimentoFatura>& linhas = {});
// Keeps the receipt as DATA/DOC/PGTO FATURA N<8 digits>.TXT and prints it as a management report.
void ImprimaReciboFatura(int32_t numero, const QList<LinhaRecebimentoFatura>& linhas = {});

// For tests that stop a recording after a step ("recibo", "caixa", "detalhes", "pagamentos",
// "lancamento", "cheques", "faturas"), or after a cheque's write before the note tells it
// ("cheque"): the step's name; returning false stops right there, as a dying station would.
void instalePassoRecebimentoFatura(bool (*passo)(const char* nome));
