#pragma once
// The older calculation of a day's Z figures (calculation 1), in force while REDZMOVAUTO.OLD is
// in the data folder: the day's coupons of one ECF (by issue day, the day and the next, within
// the numbers given, a restarted counter wrapping round) booked item by item, the coupon's
// discount or surcharge spread over its items; the record and its lines are built, not stored.
#include "fiscal/zreduction/arquivos_reducaoz.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

bool CalculoAntigoAtivo();

struct TotaisCalculo1 {
    RegReducaoZ registro;
    QVector<LinhaTotalizadorZ> linhas;         // the record's totalizer lines
    QVector<QPair<QString, QString>> resumo;   // the entry panel's rows (caption, value)
};

// False (with its message) when the coupon file is missing or cannot be read.
bool TotalizeMovimentoDoDiaCalculo1(int32_t ecf, int32_t reinicios, int32_t reducoes, int32_t ultimoCOO,
                                    int32_t primeiroCOO, Valor gtInicial, const QString& data, TotaisCalculo1& saida);

// The automatic processing with calculation 1: each day's grand total carried from the day
// before; a store that fails ends the run.
bool ProcesseMovimentosAutomaticosCalculo1(int32_t diaFinal, int32_t ecf, QStringList& resumo,
                                           const std::function<void(int32_t dia, int percentual)>& progresso = {});
