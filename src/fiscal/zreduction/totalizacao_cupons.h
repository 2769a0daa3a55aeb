#pragma once
// The one routine that turns the stored coupons of one ECF number and one day (or one range of
// coupon numbers) into the figures of a Redução Z: the listing of the coupons from the record
// files, then the booking of every item into totalizers, the coupon's own discount or surcharge
// spread over its items. The Z register, the day registration and the legal files all read it.
//
// Amounts are Valor from end to end. The coupon's discount or surcharge is spread in whole cents
// by largest remainder, weighted by the items' totals, so the shares always add up to it exactly.
#include "common/valor.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <map>

// One item as listed (kinds 0 product, 1 fuel, 2 taxed by ISS; other kinds are never listed).
struct ItemListado {
    bool cancelado = false;
    int numero = 0;
    int tipo = 0;
    int32_t produto = 0;  // the nozzle for fuel
    Valor aliquota;       // 0 for exempt, non-incident and substitution items
    bool icmsst = false;
    bool isento = false;
    bool naoIncidencia = false;
    Valor precoVenda, quantidade, total, descAcresItem;
};

struct PagamentoListado {
    int32_t forma = 0;
    Valor valor;
    int32_t diaDeposito = 0;
};

struct CupomListado {
    bool cancelado = false;
    int32_t vendedor = 0;
    int32_t dia = 0;
    QString hora;
    int32_t caixa = 0;
    int32_t coo = 0;
    int32_t cliente = 0;
    QString placa;
    int32_t odometro = 0;
    Valor descAcres;      // negative: discount; positive: surcharge
    Valor total;          // a cancelled coupon: the sum of its listed items
    int32_t idCopia = 0;
    int32_t indexField = 0;
    int32_t dataMovimento = 0;
    int32_t numeroReducao = 0;
    QVector<ItemListado> itens;
    QVector<PagamentoListado> pagamentos;
};

// Why a listing failed: a coupon file that is there but cannot be opened or read. Missing files
// only mean no coupon was ever stored.
enum class ResultadoListagem { Ok, FalhaLeitura };

// The coupons of the days diaInicial to diaFinal by their date index; with dataMovimento above 0
// the days around it and only the coupons of that fiscal day (primeiroCOO and ultimoCOO then
// return the first and the last number listed, 0 when none); ecf above 0 keeps that terminal's;
// primeiroCOO above 0 filters from that number on, to ultimoCOO when that is above 0. Series D
// invoices and NF-e documents are never listed.
ResultadoListagem ListeCuponsDoPeriodo(int32_t diaInicial, int32_t diaFinal, int32_t dataMovimento, int32_t ecf,
                                       int32_t& primeiroCOO, int32_t& ultimoCOO, bool mostreProgresso,
                                       QVector<CupomListado>& lista);

// Totalizer codes.
namespace CodigoTotalizador {
inline constexpr int Desconto = 10, DescontoFinalCupom = 11, Cancelamentos = 20, Acrescimo = 30,
                     AcrescimoFinalCupom = 31, VendaBruta = 40, VendaLiquida = 50, NaoIncidencia = 60,
                     Isento = 70, ICMSST = 80, ISS = 90, ISSTotal = 91, ICMS = 100, CuponsProcessados = 1000,
                     CuponsValidos = 1010, CuponsCancelados = 1020;
}
QString ReturnNomeTotalizador(int codigo);

// One entry of an item's breakdown.
struct EntradaTotalizador {
    QString nome;  // "ICMS 18,000", "DESCONTO R$"...
    int codigo = 0;
    Valor aliquota;
    Valor valor;
};

struct ItemTotalizado {
    ItemListado item;
    QVector<EntradaTotalizador> entradas;  // in the order they were first booked
};

struct CupomTotalizado {
    CupomListado cupom;
    QVector<ItemTotalizado> itens;
};

// A total of the day, under the breakdown name it was booked by.
struct Totalizador {
    QString nome;
    int codigo = 0;
    Valor aliquota;
    Valor valor;
};

struct TotaisCupons {
    QVector<CupomTotalizado> cupons;
    QVector<Totalizador> totais;  // in name order (the breakdown names)
    Valor total(int codigo) const;
    // "þ" + returned name + "þþ" + value + "þþ" + code + "þþ" + rate + "þ", in name order.
    QStringList linhasTotalizadores() const;
};

enum class ResultadoTotalizacao { Ok, SemCupons, FalhaLeitura };

// Totals the coupons given or, with none given, lists the ECF's coupons of the day first (from
// primeiroCOO on when it is above 0, to ultimoCOO when that is above 0 too: then the day and the
// next; the range met is returned otherwise). Outputs are cleared first.
ResultadoTotalizacao TotalizeCupons(int32_t dia, int32_t& primeiroCOO, int32_t& ultimoCOO,
                                    const QVector<CupomListado>& cupons, int32_t ecf, TotaisCupons& saida);

class ArquivoRegistros;
// The first entry of CUPOM.IDX whose day is not before dia, found by halving; -1 on a read error.
int64_t primeiraEntradaDoDia(ArquivoRegistros& idx, int32_t dia);
