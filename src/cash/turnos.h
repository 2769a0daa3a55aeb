#pragma once
// The shifts: rows of CAIXAS_TOTAL in the server database (RegCaixaTotal in memory), with their
// initial totalizers in CAIXAS_ENCERRANTE. Codes below 2 000 000 are shifts of the older shift
// file; the generator CAIXAS_TOTAL_G1 hands out the others. SQL failures are logged and shown
// with the messages below and give the results stated.
#include "data/records/linha_caixa_total.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class Consulta;
class Transacao;

inline constexpr int32_t PrimeiroCodigoTurnoTabela = 2000000;

// The record-size stamp CAIXAS_TOTAL.BD in the PDV folder.
int TamanhoRegCaixasTotal();
bool GraveVersaoCaixasTotal();
int LeiaVersaoCaixasTotal();  // 0 when missing or not a number

// The next shift code. A generator that answers 0 or less is fatal: the message is shown, the
// program is asked to end and 0 comes back, which no writer stores.
int32_t NovoCodigoCaixaTotal();
// Inserts the shift in its own transaction; false, with the message, when it was not. A code of
// 0 or less is never stored.
bool InsiraCaixaTotal(const RegCaixaTotal& turno);
// The statement of that insert on the query, for callers that insert inside a transaction of
// their own; false when the coupon generator gives no value.
bool PrepareInsercaoTurno(Consulta& consulta, const RegCaixaTotal& turno);

// The row of that code, deleted rows too.
bool LeiaCaixaTotal(int32_t codigo, RegCaixaTotal& turno);
struct CaixaTotalCompleto {
    bool FechadoSemAbastPendentes = false;
    bool UltimoCaixa = false;
    int32_t SeqFechamento = 0;
    bool OperacaoStandAlone = false;
};
bool LeiaCaixaTotalCompleto(int32_t codigo, RegCaixaTotal& turno, CaixaTotalCompleto& completo);
// The same, telling a shift that is not there from a database that could not be read: a failed
// read is never taken for a missing (closed) shift.
enum class ConsultaTurno { Lido, Ausente, Falhou };
// A read only: in the transaction given, when there is one, else in one of its own.
ConsultaTurno ConsulteCaixaTotal(int32_t codigo, RegCaixaTotal& turno, Transacao* transacao = nullptr);
ConsultaTurno ConsulteCaixaTotalCompleto(int32_t codigo, RegCaixaTotal& turno, CaixaTotalCompleto& completo,
                                         Transacao* transacao = nullptr);
// The row exists and its closing date is empty (DELETED is not looked at).
bool CaixaTotalAberto(int32_t codigo, RegCaixaTotal& turno);
// The open shifts of the station, oldest opening first; false when the query failed.
bool ListeTurnosAbertos(QList<RegCaixaTotal>& turnos);
// The shifts closed on that program day or later, the latest closing first; false when the
// query failed.
bool ListeTurnosFechadosDesde(int32_t dia, QList<RegCaixaTotal>& turnos);
// The close of a shift noted on the database server's clock (a REGS row whose value is that
// clock's current_timestamp), run in the closing's own transaction: how long ago a shift closed is
// then told on one clock, whatever any till's clock says. False when the statement failed.
struct ConsultaCaixa;
bool NoteFechamentoNoServidor(ConsultaCaixa& q, int32_t turno);
// Seconds since that close on the same clock; -1 when unknown (no note: closed by an earlier
// version; or the note ahead of that clock, set back since).
qint64 SegundosDesdeFechamento(int32_t turno);

// True when a row was deleted. ExcluaTurno answers the opposite, for callers testing failure.
bool ExcluaCaixaTotal(int32_t codigo);
bool ExcluaTurno(int32_t codigo);

QString DescricaoCaixaDoTurno(int32_t codigo);
// The codes of the live shifts opened between the two day numbers, ascending.
void CaixasDoPeriodo(int32_t primeiroDia, int32_t ultimoDia, QStringList& lista);
int32_t UltimoCaixaFechado();
// Entries, coupons or value exchanges of the shift (the older file for older codes), or the
// fleet cards' withdrawals when the back office's current-account option is on.
bool TurnoTemMovimento(int32_t codigo);
// A withdrawal collection names the shift (COLETA_SANGRIA_MAIN); false when the query fails.
bool CaixaPossuiColetas(int32_t codigo);
// The shift's closing-in-progress row (CAIXA_EM_FECHTO) deleted; true when the statement ran,
// also when there was none.
bool ApagueCaixaEmFechamento(int32_t codigo);
// The mark by which a station announces that the shift's closing started: the last fueling that
// still belongs to the shift, and when and where the closing began. 0 and empty when there is no
// row or the query failed.
int32_t LeiaCaixaEmFechamento(int32_t codigo, Valor* dataHora = nullptr, QString* maquina = nullptr);
// The same, false when the query failed: a mark that cannot be read is not taken for none.
bool ConsulteCaixaEmFechamento(int32_t codigo, int32_t& abastecimento, Valor* dataHora = nullptr,
                               QString* maquina = nullptr);
int32_t AbastecimentoCaixaEmFechamento(int32_t codigo);
// Replaces the shift's mark with this station's; true when the row reads back with the fueling.
// A failed write is told to the operator.
bool GraveCaixaEmFechamento(int32_t codigo, int32_t abastecimento);
// AFERICAO.DAT in the PDV folder holds a calibration of the shift.
bool TurnoTemAfericao(int32_t codigo);
// The nozzles' back-office codes and their initial totalizers (three decimals, decimal comma).
bool EncerrantesIniciaisTurno(int32_t codigo, QStringList& bicos, QStringList& encerrantes);
