#pragma once
// The vehicle's average consumption shown to the attendant after a sale with a plate: km per unit
// of fuel of the newest interval between two fill-ups and of the one before, and whether it rose
// or fell.
#include "common/valor.h"

#include <QString>
#include <QStringList>

struct ConsumoPlaca {
    QString DataAnterior;  // DD/MM/YYYY of the fill-up that opens the previous interval
    Valor ConsumoAtual, ConsumoAnterior;
};

// From the plate's history, newest coupon first (þ-wrapped lines: field 2 the date, 6 the
// odometer, 8 the fuel quantity). True when the current consumption is above zero.
bool CalculeConsumo(const QStringList& historico, ConsumoPlaca& consumo);

// What the display shows of a consumption.
struct TextosConsumo {
    enum class Cor { Lima, Amarelo };
    bool exibir = false;
    QString atual;           // "12,5", or "?" from 100 on
    bool comAnterior = false;  // otherwise the window is 94 high, without the previous line
    QString linhaAnterior;   // "Consumo em DD/MM/YYYY:            Km/L/m3"
    QString anterior;
    QString variacao;        // empty when there is nothing to compare
    Cor corAtual = Cor::Lima, corVariacao = Cor::Lima;
};
TextosConsumo MonteTextosConsumo(const ConsumoPlaca& consumo);
