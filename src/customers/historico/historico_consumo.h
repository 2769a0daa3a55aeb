#pragma once
// The consumption history of a plate as the customer identification builds it (one line per
// earlier coupon of the plate, newest first, nine þ-wrapped fields: key, number, date, time,
// total, customer, odometer, CPF/CNPJ, volume): the rows of the history window with the km per
// litre of each, and the current and previous averages printed on a coupon.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct LinhaHistoricoPlaca {
    QString data;    // "DD/MM/YY (SEG)"
    QString cupom;   // six digits
    QString volume;  // as the line carried it
    QString km;      // thousands dots, "-" without an odometer
    QString media;   // one decimal, cut; "-" when none
};

std::vector<LinhaHistoricoPlaca> CarregueHistoricoPlaca(const QStringList& historico);

// The averages of the current fueling (odometer and volume) over the plate's history; false
// when no current average can be given. colunas is the printer's line width.
bool CalculeMediaKmPorLitroHistorico(const QStringList& historico, int32_t odometro, Valor volume, int colunas,
                                     QString& texto);
