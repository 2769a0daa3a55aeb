#pragma once
// The lines of the files handed to the station's outside management system: 120 characters each,
// a 27-character head (type, kind, terminal, document, seller, date, time) and a body per line
// type. The builders take plain values, so that every field can be checked against its width.
//
// An amount that does not fit its field is never cut into another amount: the line is refused
// (empty, with the reason), and the export that asked for it writes no file.
#include "common/valor.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace terceiros {

inline constexpr int LarguraLinha = 120;

// Field encodings.
// Integer of width w, zero-padded; a longer number keeps its first w digits.
QString Inteiro(int largura, int64_t numero);
// A document number (COO) in six digits: the last six, as the fiscal numbering wraps, so that
// 7654321 and 654321 are never two files of one name with different first digits.
QString Documento(int64_t numero);
// Money or quantity of width w with d implied decimals, further decimals cut, sign dropped;
// nothing when the digits do not fit.
std::optional<QString> Montante(int largura, int decimais, Valor valor);
// The same written as the format writes every such field: a longer one keeps its first w digits.
// Only where a longer value is no amount (a rate's marks of exempt and non-taxed items).
QString MontanteCortado(int largura, int decimais, Valor valor);
// A plain number (barcode, customer code, CPF/CNPJ) zero-padded; a longer one keeps its first w.
QString Numero(int largura, Valor valor);
// A program day number as DDMMYY; six blanks when it is no valid date.
QString Data(int32_t dia);
// A "DD/MM/YYYY" text as DDMMYY; six blanks when it is no valid date.
QString DataTexto(const QString& data);
// Minutes since midnight as HHMM00; six blanks outside the day.
QString HoraMinutos(int32_t minutos);
// Seconds since midnight as HHMMSS; six blanks outside the day.
QString HoraSegundos(int32_t segundos);
// An "HH:MM" text as HHMM followed by two blanks; six blanks when it is no valid time.
QString HoraTextoCurta(const QString& hora);
// Text of width w: left-aligned, blank-padded, cut at w.
QString Texto(int largura, const QString& texto);

struct Cabeca {
    QString tipo;  // "IT", "FI", "RC", "LT", "TB"
    QChar especie;  // 'N', 'C', 'Z', 'O'
    int32_t terminal = 0;
    int64_t documento = 0;
    int32_t vendedor = 0;
    QString data;  // six characters, already encoded
    QString hora;  // six characters, already encoded
};
QString LinhaCabeca(const Cabeca& c);

struct ItemTerceiros {
    Valor total, descontoAcrescimo, quantidade, codigoBarras, aliquota;
    QString descricao;
    bool icmsST = false, isento = false;
    bool cancelado = false;  // the item or its coupon
};
// The tax category of an item: "03" ST, "02" exempt, then by rate 18, 7, 12, 25, 8.4; "00".
QString CategoriaItem(const ItemTerceiros& item);
// An item line of kind 'N' (the cancellation flag "C" when cancelled) or, with segundaLinha, the
// line of kind 'C' that follows a cancelled item (flag "0"). Empty, with the reason, when an
// amount does not fit.
QString LinhaItem(Cabeca cabeca, const ItemTerceiros& item, bool segundaLinha, QString* motivo = nullptr);

struct PagamentoTerceiros {
    int32_t codigoForma = 0;  // CODIGOID of the payment form, 0 when not found
    Valor valor;
    int32_t formaTroco = 0;  // the cash form's record index, once the sum passed the total
    Valor troco;
    Valor codigoCliente;  // the customer's identification code
    Valor documentoCliente;  // CPF/CNPJ digits as one number
    bool cnpj = false;
    int64_t nsu = 0;
    int32_t diaDeposito = 0;
    int32_t codigoCartao = 0;
    int32_t vendedor = 0;
};
QString LinhaPagamento(const Cabeca& cabeca, const PagamentoTerceiros& p, QString* motivo = nullptr);

// The cancellation line: the cancelled coupon's number, the cancelling document's, the seller.
QString LinhaCancelamento(const Cabeca& cabeca, int64_t cupom, int64_t cancelamento, int32_t vendedor,
                          const QString& nomeVendedor);

struct MovimentoTerceiros {
    int32_t terminal = 0;
    int64_t coo = 0;
    int32_t dia = 0, minutos = 0;
    bool sangria = true;  // false: a supply
    int32_t codigoForma = 0;
    Valor valor;
    int32_t funcionario = 0;
};
QString LinhaMovimento(const MovimentoTerceiros& m, QString* motivo = nullptr);

struct TotaisTerceiros {
    Valor gtInicial, gtFinal, cancelamentos, descontos, acrescimos;
    int64_t cooInicial = 0, cooFinal = 0;
    int64_t crz = 0, cuponsValidos = 0;
};
QString LinhaTotais(const Cabeca& cabeca, const TotaisTerceiros& t, QString* motivo = nullptr);

// The category of a Z totalizer code: "01" 18 %, "02" I, "03" F, "04" 7 %, "05" 12 %, "06" 25 %;
// empty for any other code (no line).
QString CategoriaTotalizador(const QString& codigo);
// The tax-rate line of a Z totalizer; the tax is total × rate ÷ 100 rounded half up (none for F
// and I).
QString LinhaAliquota(const Cabeca& cabeca, const QString& codigo, Valor total, QString* motivo = nullptr);

}  // namespace terceiros
