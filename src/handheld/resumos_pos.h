#pragma once
// The terminals' sales periods ("RV", one open per terminal serial number) and the summaries a
// terminal prints: the summary of a period (all sellers or one) and the summary of one day of
// every terminal (grouped by kind and payment form, or one line per transaction). Summary lines
// are plain 42-column texts; the page puts each in its "<PRE>" line and escapes it there.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class Conexao;

inline constexpr int LarguraResumoPOS = 42;

// Opens a period for the seller when the terminal has none; the open one, or 0 on failure.
int32_t AbraRV(Conexao* servidor, const QString& numeroSerie, int32_t vendedor);
// Closes the terminal's open period; its number, or 0 when none was open or nothing changed.
int32_t EncerreRV(Conexao* servidor, const QString& numeroSerie, int32_t vendedor);

struct PeriodoPOS {
    int32_t numero = 0;
    Valor abertura, fechamento;  // program seconds; fechamento 0 while open
};
// The terminal's last 30 periods, newest first; false when none (or no serial number).
bool ListeRVs(Conexao* servidor, const QString& numeroSerie, QList<PeriodoPOS>& periodos);

// Who asks: the station (trade name, CNPJ) and the terminal (empty key: every terminal).
struct OrigemResumoPOS {
    QString nomeEmpresa, cnpjEmpresa;
    QString chave, numeroSerie;
    QString rotulo() const;  // "serial (key)", or "(TODOS)" without a key
};

// The summary of a period (below 1: the terminal's current one, opened for `vendedor` when none
// is open); `filtroVendedor` above 0 counts only that seller's transactions. False when the period
// is not found or the transactions cannot be read.
bool ResumoVendasRV(Conexao* servidor, const OrigemResumoPOS& origem, int32_t rv, QStringList& linhas,
                    int32_t filtroVendedor, int32_t vendedor);

// The summary of one day ("DD/MM/YYYY") of every terminal: synthetic (by kind and payment form)
// or analytic (one line per transaction, with its NSUs and the seller's code). False when the
// transactions cannot be read.
bool ResumoVendasDia(Conexao* servidor, const OrigemResumoPOS& origem, const QString& dia, QStringList& linhas,
                     bool sintetico);

// The days a terminal may ask for: today and the six before it, by the real calendar.
QStringList DiasResumoPOS(const QString& hoje);
// "SEG", "TER", ... of a "DD/MM/YYYY" day; empty for a day that is not one.
QString DiaSemanaResumoPOS(const QString& dia);
