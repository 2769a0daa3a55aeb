#pragma once
// A day's Z record built from the stored coupons and stored: from the register's entry panel,
// after each Z (the day and the missing days before it), from the automatic processing of the
// days after the latest record, and again when a stored day is recalculated.
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "fiscal/zreduction/totalizacao_cupons.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

// The 86399 seconds of "23:59:59", the Z time of a day registered without one.
inline constexpr int32_t HoraFimDoDia = 86399;

// A value of the printer's basic-software file (serial + ".SB" in the PDV folder, "KEY=VALUE"
// lines); empty when there is none.
QString LeiaChaveSB(const QString& numeroSerie, const QString& chave);

// The seven totalizer lines every day starts with, all zero.
QVector<LinhaTotalizadorZ> LinhasIniciaisZ();
// The day's totals as the record's figures and its totalizer lines.
void ApliqueTotaisZ(const TotaisCupons& totais, RegReducaoZ& r, QVector<LinhaTotalizadorZ>& linhas);

// The record of a day and ECF built from its coupons (between the two numbers, on the day and the
// next), not stored. Without coupons, or when the coupon files cannot be read, false (falhaLeitura
// tells which).
struct MovimentoDoDia {
    RegReducaoZ registro;
    QVector<LinhaTotalizadorZ> linhas;
    bool falhaLeitura = false;
};
bool MonteMovimentoDoDia(const QString& data, int32_t primeiroCOO, int32_t horaEmissao, int32_t diaEmissao,
                         int32_t cooReducao, int32_t ecf, int32_t reinicios, int32_t reducoes, int32_t ultimoCOO,
                         Valor gtInicial, MovimentoDoDia& saida);
// Builds and stores it: the new key, 0 when nothing was stored.
int32_t GraveMovimentoDoDia(const QString& data, int32_t primeiroCOO, int32_t horaEmissao, int32_t diaEmissao,
                            int32_t cooReducao, int32_t ecf, int32_t reinicios, int32_t reducoes, int32_t ultimoCOO,
                            Valor gtInicial);

// --- After a Z ---------------------------------------------------------------------------------
// This terminal's day registered from its coupons of that fiscal day; the new key, 0 when nothing.
int32_t RegistreMovimentoDoDia(int32_t dia, int32_t reducao, bool avisarDuplicado, int32_t cooReducao,
                               int32_t reinicios, Valor gtFinal);
bool ExisteReducaoZ(int32_t dia);
// The earlier days of this terminal that have printer coupons and no record, filled back from
// the latest record; how many were registered (0 with W61732232.SET in the data folder).
int RegistreReducaoZAutomatica(int maxDias);
// After a Z the printer made on its own: the closed day registered and the days before it.
void RegistreDiaReducaoZ(int32_t dia);
// The record of the next coupon number (W6169161.DAT); the writer's result code.
int RegistreProximoCOO();
int GraveRegistroProximoCOO(const RegProximoCOO& r);

// The automatic processing starts after the ECF's last Z: false, with the notice, when it has none.
bool ReducaoZInicialAutomatica(int32_t ecf, RegReducaoZ& anterior);
// The first and last document numbers of the day's own coupons in the listing (−1 when none).
void COOsDoDia(const QVector<CupomListado>& cupons, int32_t dia, int32_t& primeiro, int32_t& ultimo);
// --- The days after the latest record of an ECF, up to diaFinal -----------------------------------
// Each registered day appends its summary lines; false when the ECF has no record to start from.
bool ProcesseMovimentosAutomaticos(int32_t diaFinal, int32_t ecf, QStringList& resumo,
                                   const std::function<void(int32_t dia, int percentual)>& progresso = {});

// The summary lines of a registered day, as the automatic processing shows them.
void AnexeResumoDia(const RegReducaoZ& r, QStringList& resumo);

// --- Recalculation of a stored day -------------------------------------------------------------
// The stored record's day totalled again from the coupons, under the same key; the caller
// confirms the difference of GTFINAL and stores it with SubstituaReducaoZ.
bool RecalculeMovimentoDoDia(const RegReducaoZ& armazenado, MovimentoDoDia& novo);

// --- Coupons moved between ECF numbers -----------------------------------------------------------
// IDCOPIA of the coupons of the period and number range under ecfDe becomes ecfPara, their check
// values recomputed, under the coupon lock. The range is noted first (ALTERACAO_ECF.PND) and a
// run that stopped is finished by the next one; false on a write failure.
bool AltereECFCupons(int32_t diaInicial, int32_t diaFinal, int32_t ecfPara, int32_t ecfDe, int32_t cupomFim,
                     int32_t cupomIni);
bool ConcluaAlteracaoECFPendente();

// The grand-total difference check asked at start and before cancelling the last coupon: off in
// this system, so always false.
bool SC_VerifiqueDiferencaGT();
