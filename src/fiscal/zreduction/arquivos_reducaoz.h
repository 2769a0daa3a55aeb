#pragma once
// The operations on the Z register files. Each opens what it needs and closes it before
// returning; the form, the day registration after a Z and the legal files call them alike.
//
// Every change goes in one piece under the network lock "ReducaoZ": what it will leave in the
// three files (whole records, a record's totalizer lines, its index entry) is first written to
// the note REDUCAOZ.PND beside them, flushed, then applied, and the note goes once the files are
// on disk. A note found later belongs to a change that died midway and is applied again before
// anything else touches the files, so a crash leaves the register as before the change or with
// all of it, never a record without its index entry, a record without its lines or half of a
// grand-total carry-over.
#include "fiscal/zreduction/layouts_reducaoz.h"

#include "common/valor.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

QString ArquivoReducaoZDAT();
QString ArquivoReducaoZAliquotasDAT();
QString ArquivoReducaoZIDX();
QString ArquivoMudancaReducaoZ();  // REDUCAOZ.PND

int ReturnTamanhoRegistroReducaoZ();
int ReturnTamanhoRegistroReducaoZAliquota();
bool GraveEstampaReducaoZ();
bool GraveEstampaReducaoZAliquotas();
int32_t ReturnEstampaReducaoZ();
int32_t ReturnEstampaReducaoZAliquotas();

// --- Check values ------------------------------------------------------------------------------
int32_t ReducaoZ_CalculeCodigoVerificacao(const RegReducaoZ& r);
bool ReducaoZ_VerifiqueIntegridade(const RegReducaoZ& r);
int32_t ReducaoZAliquota_CalculeCodigoVerificacao(const RegReducaoZAliquota& r);
bool ReducaoZAliquota_VerifiqueIntegridade(const RegReducaoZAliquota& r);

// --- Reading -----------------------------------------------------------------------------------
// The key for a new record: the last record's key + 1 (1 for no file or an empty one), −1 when
// the last record cannot be read. Only meaningful under the lock; RegistreNovaReducaoZ takes it
// there itself.
int32_t ReturnNovoIndexFieldReducaoZ();
// The record of that key, deleted or not.
bool ReturnReducaoZ_ByIndexField(RegReducaoZ& r, int32_t indexField);
// The latest record of an ECF number that is not deleted (last index entry first).
bool ReturnUltimaReducaoZ_ByECF(RegReducaoZ& r, int32_t ecf);
// True when the index holds an entry of that day and ECF whose record is there and not deleted
// (exceto: a key that does not count, the record being edited).
bool ExisteReducaoZ_DataECF(int32_t dia, int32_t ecf, int32_t exceto = 0);
// The totalizer lines of a record, in file order.
QVector<RegReducaoZAliquota> ReturnAliquotasZ(int32_t indexField);
// The serial of the printer that worked under that ECF number on that day ("ECF_<n>.ECF"),
// else the printer's current one.
QString ReturnNumeroSerieECF_ByDia(int32_t ecf, int32_t dia);

// The Z records of the days diaInicial to diaFinal (both included) that are not deleted, in the
// index's order; ecf above 0 keeps that ECF number only. The read an upper area (the shift
// export, the legal files) takes the register's figures from; a change a crash left midway is
// finished first. False when the files are there but cannot be read.
bool LeiaReducoesZ(int32_t diaInicial, int32_t diaFinal, int32_t ecf, QVector<RegReducaoZ>& registros);
// The same as the shift export's lines "þ27þ"...: the days diaReferencia − dias − 1 to
// diaReferencia − 1.
void ListeReducoesZ_ByPeriodo(int32_t diaReferencia, int dias, QStringList& lista);

// --- Changes (each one whole, under the lock "ReducaoZ") ----------------------------------------
// A totalizer line as the lists hand it: code and amount.
struct LinhaTotalizadorZ {
    QString codigo;
    Valor valor;
};
// Results of RegistreNovaReducaoZ.
namespace RegistroNovoZ {
inline constexpr int32_t Duplicado = 0;     // the day of that ECF was registered meanwhile
inline constexpr int32_t SemTrava = -1;     // the lock could not be had
inline constexpr int32_t ErroDisco = -2;    // a file could not be read or written
}
// Stores a new record with its lines: a fresh key taken under the lock (in r on return), the
// check values computed. With recusarDuplicado a day already registered for r's ECF number is
// refused. The key (above 0), or a result of RegistroNovoZ.
int32_t RegistreNovaReducaoZ(RegReducaoZ& r, const QVector<LinhaTotalizadorZ>& linhas, bool recusarDuplicado);
// 0 stored; 1 the record could not be stored; 2 the index entry could not (the record stays).
// The caller gives the key; RegistreNovaReducaoZ is the safe road for a new day.
int GraveRegistroZ(RegReducaoZ r);
// Replaces every totalizer line of that record; lines with a blank code are skipped.
bool GraveAliquotasZ(int32_t indexFieldZ, const QVector<LinhaTotalizadorZ>& linhas);
// The serial of a stored record rewritten in place.
bool AtualizeRegistroZ(int32_t indexField, const QString& numeroSerie);
// 0 rewritten with its index entry; 1 the record is not there or could not be written.
int RegraveRegistroZ(RegReducaoZ r);
// 0 deleted (index entry removed, record marked); 1 the record is not there or the change failed.
int ExcluaRegistroZ(int32_t indexField);
// Several records deleted in one change: all or none.
bool ExcluaRegistrosZ(const QVector<int32_t>& chaves);
// A recalculated record written over the stored one of the same key with its new lines, and the
// grand totals of the later records of its ECF number moved by the difference of its GTFINAL:
// one change. False when nothing was changed.
bool SubstituaReducaoZ(RegReducaoZ novo, const QVector<LinhaTotalizadorZ>& linhas);
// The later records of the ECF (by the index, days after r's) with GTINICIAL and GTFINAL moved
// by diferenca, as a part of a change (the records as they will be written).
QVector<RegReducaoZ> RegistrosPosterioresComGT(const RegReducaoZ& r, Valor diferenca);
// Rebuilds REDUCAOZ.IDX from the records and recomputes every check value.
bool RecrieIndiceReducaoZ();

// A change that died midway applied again; true when there was none or it is now whole.
bool ConcluaMudancaReducaoZ();

// For tests: called with the name of each step of a change ("nota", "registro", "linhas",
// "indice", "concluida"), so that a child process can be killed there; nullptr removes it.
void instalePassoMudancaReducaoZ(std::function<void(const char* passo)> passo);
