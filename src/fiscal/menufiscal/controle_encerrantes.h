#pragma once
// The closing-totalizer control of a day ("CONTROLE DE ENCERRANTES"): per nozzle the totalizer at
// the Z before the day, the totalizer now and what this terminal's coupons sold in between, with
// the day's pump-maintenance discontinuities; printed by the guarded Z and the Menu Fiscal. Each
// run that finds nozzles records its figures as rows of PAF_CTRLENC in the server database, each
// with its check code, for the shift export to hand on.
#include "common/valor.h"
#include "registry/nozzles/encerrantes_z.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The report of day dia (0: the printer's movement day) for terminal (0: this one) into linhas,
// the Z totalizer history read (and, when missing, rebuilt) from fontes; encerranteLinha takes
// the final totalizers from the nozzles' line totalizers adjusted by the fuelings not yet sold
// (the report after the Z). True when a nozzle was reported. Problems reading a source do not
// stop it: they are listed at its end and saved in the log folder.
bool RelatorioControleEncerrantes(int32_t dia, int32_t terminal, QStringList& linhas, const FontesEncerrantesZ& fontes,
                                  bool encerranteLinha = false);

// One nozzle's figures of a report run, as recorded.
struct ControleEncerranteBico {
    int32_t bico = 0;
    QString bomba, tanque, sigla, hexa;  // tanque and bomba "ND" when the nozzle has none
    Valor venda, volume, afericao, inicial, final_;
};
// The "|"-joined values of a row (key, moment, serial, fuel, nozzle, hexa, pump, tank, value,
// volume, calibration, initial, final) and its check code.
QString MonteCamposControleEncerrantes(const ControleEncerranteBico& b, int64_t chave, int64_t momento);
QString CodigoControleEncerrantes(const QString& campos);
// The rows of one run, all or none; false when they could not be written (logged).
bool RegistreControleEncerrantes(int32_t dia, const QString& hora, const QList<ControleEncerranteBico>& bicos);
