#pragma once
// What the sales summaries share: the rate column, the tax of an amount and the report head.
#include "common/valor.h"

#include <QChar>
#include <QList>
#include <QString>

#include <cstdint>

inline constexpr QChar SeparadorCampos = QChar(0xFE);
// "þ" + texto + "þ", the wrapped field of the report lists.
QString CampoFE(const QString& texto);

// A coupon's discount or surcharge shared over its items: the cents the rounding of each share
// left (diferenca, the coupon's amount less the sum of the shares) go one at a time to the shares,
// smallest item totals first, pass after pass, until less than a cent is left, so that the
// shares add up to the coupon's. totais and parcelas are of the items that take a share.
void CorrijaParcelas(const QList<Valor>& totais, QList<Valor>& parcelas, Valor diferenca);

// "S.T" for a product or fuel without rate, "N.I" for a service without rate, else the rate and "%".
QString ColunaAliquota(int tipo, const QString& aliquota);
// aliquota × base / 100 at four decimals, the last place rounded half to even.
Valor ImpostoDe(Valor aliquota, Valor base);
// The same rounded half up to two decimals (ArredondeValor with 2).
Valor ImpostoDuasCasas(Valor aliquota, Valor base);

QString Hifens(int n);
QString Iguais(int n);
// The date without its slashes, as file names carry it.
QString SemBarras(const QString& data);
// A period report's text file in the temporary folder: the prefix, the dates without their "/"
// and, for a range of coupons, their numbers.
QString ArquivoRelatorioPeriodo(const QString& prefixo, const QString& dataInicial, const QString& dataFinal,
                                int32_t cupomInicial, int32_t cupomFinal);
// Thousands separated, two decimals rounded, decimal comma (ValorToTexto2DecSeparador).
QString Separado(Valor v);

// "(" + today + ")", blanks, and "[PEMU SISTEMAS]" ending in the column given.
QString LinhaDataPemu(int ultimaColuna);

// aliquota × a × b / 100 at four decimals, rounded half to even (no step rounded on the way).
Valor ImpostoDeProduto(Valor aliquota, Valor a, Valor b);

// The group names of PRODUTOS_GRUPOS.DAT (data folder) by the key of its records, each looked up
// once; empty when the key has none or the file is missing.
class GruposProdutos {
public:
    GruposProdutos();
    ~GruposProdutos();
    QString nome(int32_t chave);

private:
    struct Dados;
    Dados* d_;
};
