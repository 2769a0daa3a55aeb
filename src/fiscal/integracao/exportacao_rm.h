#pragma once
// The fiscal-book entries of the Z reductions handed to the RM accounting system: for every Z of a
// period one fixed-width line for the substitution total ("F") and one for every taxed rate.
#include "common/valor.h"
#include "fiscal/zreduction/layouts_reducaoz.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The company codes the receiving system needs (INTEGRACAO_RMSISTEMAS.INI).
struct ConfiguracaoRM {
    QString coligada, filial, maquina;  // trimmed and upper-cased, as read
    bool completa() const { return !coligada.isEmpty() && !filial.isEmpty() && !maquina.isEmpty(); }
};

inline constexpr int TamanhoLinhaRM = 2527;

// A value with four decimals and a decimal point, zero-padded to 15 characters; nothing when it
// does not fit, since a wider number would shift every later position of the line.
std::optional<QString> NumeroRM(Valor v);

// One entry of a Z: the "F" total first, then each taxed rate in record order.
struct EntradaRM {
    bool substituicao = false;
    Valor valor, aliquota;
};
QVector<EntradaRM> EntradasRM(const QVector<RegReducaoZAliquota>& totalizadores, Valor* canc, Valor* desc);

// The lines of one Z; empty when a value or a setting does not fit its positions.
QStringList LinhasZRM(const RegReducaoZ& z, const QVector<RegReducaoZAliquota>& totalizadores,
                      const ConfiguracaoRM& config, const QString& serieECF, const QString& uf);

// The lines of every Z of the days diaDe to diaAte, in index order; false when one cannot be
// written whole (the run then fails rather than hand over a shifted line).
bool MonteLinhasRM(int32_t diaDe, int32_t diaAte, const ConfiguracaoRM& config, QStringList& linhas);

// "INTEGRACAO_RM_DDMMYYYY_HHMMSS.TXT".
QString NomeArquivoRM(const QDateTime& agora);
