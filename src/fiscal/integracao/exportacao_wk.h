#pragma once
// The fiscal movement handed to the WK accounting system: its products (LFDCD30), the fiscal-book
// entries of the coupons with the day's Z summary (LFDCD50) and the coupon items (LFDCD53), built
// from the stored coupon, product and Z record files.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct LinhasWK {
    QStringList produtos;    // LFDCD30
    QStringList documentos;  // LFDCD50
    QStringList itens;       // LFDCD53
};

// The WK code of a product of that type and back-office code; empty for a type without a rule.
QString CodigoProdutoWK(int tipo, int32_t codigo);
// The fiscal operation of an item by its ICMS rate.
QString CFOPItemWK(Valor aliquota);
// The item's tax, to four decimals, then rounded half up to the cent: an amount is never cut.
Valor ImpostoItemWK(Valor total, Valor aliquota);
// An amount as the files write it: a decimal point, two decimals, rounded half up.
QString ValorWK(Valor v);
// Fields each between double quotes, separated by commas.
QString LinhaWK(const QStringList& campos);

// The product lines: shop and service products in file order, then each fuel once by description.
QStringList MonteProdutosWK();

enum class ResultadoMovimentoWK { Feito, SemIndice, FalhaPosicao };
// The document and item lines of the coupons of the days diaDe to diaAte (both included).
ResultadoMovimentoWK MonteMovimentoWK(int32_t diaDe, int32_t diaAte, const QString& municipio, LinhasWK& linhas);

// "LFDCD30 <municipio> <DDMMYYYY> <DDMMYYYY> <HHMMSS>.TXT" and the others alike.
QString NomeArquivoWK(const QString& prefixo, const QString& municipio, const QString& de, const QString& ate,
                      const QString& hora);
