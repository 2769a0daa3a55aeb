#pragma once
// The nozzles' totalizers at each Z reduction: W6169160.DAT keeps one record per nozzle and
// reduction day (where later readings start), W6169160F.DAT the history with the printer, the
// reduction counter and the day's last coupon, which the closing-totalizer reading and report
// read back. When the previous day's history is missing, it is rebuilt from the pumps'
// totalizers less what the coupons stored since then sold.
#include "common/valor.h"
#include "data/records/layouts_bicos.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>

inline constexpr const char* ArquivoEncerranteZ = "W6169160.DAT";
inline constexpr const char* ArquivoHistoricoEncerrante = "W6169160F.DAT";

int TamanhoRegistroEncerranteZ();
bool SalveVersaoEncerranteZ();
int32_t LeiaVersaoEncerranteZ();
int TamanhoRegistroHistoricoEncerrante();
bool SalveVersaoHistoricoEncerrante();
int32_t LeiaVersaoHistoricoEncerrante();

// What the history needs from the areas above the registries, handed in by the workflow that
// writes or reads it: the program's are the pumps area's `FontesEncerrantesZDaEstacao`. A source
// left empty is not read (no coupon known, no line totalizers, no rebuild).
struct FontesEncerrantesZ {
    // The last coupon key stored so far (the coupon generator's current value), -1 unknown.
    std::function<int32_t()> ultimoCupom;
    // A nozzle's line totalizer read from the pump automation; false when it gave none.
    std::function<bool(int32_t codigoVenda, Valor& encerrante)> encerranteLinha;
    // The lowest key of the coupons not cancelled dated after dia and up to ate; -1 when none.
    std::function<int32_t(int32_t dia, int32_t ate)> primeiroCupomApos;
    // Per nozzle key, the litres sold plus the litres of calibrations from that coupon on.
    std::function<std::map<int32_t, Valor>(int32_t primeiroCupom)> volumeDesde;
    // Whether the station reads the pumps (and has nozzles and a fiscal printer).
    std::function<bool()> automacaoAtiva;
    // The printer's movement day.
    std::function<int32_t()> diaMovimento;
};

// Every live nozzle's totalizer under the day; an existing entry is kept unless substituir.
void GraveEncerrantesReducaoZ(int32_t dia, bool substituir);
// Appends one history record per live nozzle; false when BICOS.DAT could not be read.
bool GraveHistoricoEncerrantesReducaoZ(int32_t dia, int32_t crz, const FontesEncerrantesZ& fontes);
// The history lines (13 fields) of the day, or of the latest earlier day that has records; only
// the printer of the day's first record, the last record of each nozzle.
bool ReturnHistoricoEncerrante(int32_t dia, QStringList& lista);
// Rebuilds the history of the day before the printer's movement day when it is missing.
void RecrieHistoricoEncerrantes(const FontesEncerrantesZ& fontes);

// --- What the fiscal area calls ---------------------------------------------------------------
// After a Z reduction (the fiscal menu's, or one the printer made by itself and the till found):
// the history of the day under the reduction's number, then the day's records (a second Z of
// the day keeps the first totalizers there).
void RegistreEncerrantesReducaoZ(int32_t dia, int32_t crz, const FontesEncerrantesZ& fontes);
// The totalizers at the close before a day, as the closing-totalizer reading (the movement day)
// and its control report (the period's first day) start from: the missing history rebuilt first,
// then the lines of the day before.
bool EncerrantesFechamentoAnterior(int32_t dia, QStringList& lista, const FontesEncerrantesZ& fontes);
// A position row of the automation database whose nozzle the registry no longer has; false when
// the statement failed.
bool ExcluaPosicaoBico(const QString& codigo);
