#pragma once
// Dates, times and the program's own calendar.
//
// Dates travel as "DD/MM/YYYY" texts, times as "HH:MM" or "HH:MM:SS". The program's calendar
// gives every month 31 days and every year 372:
//   day number = day + 31 x month + 372 x year (four-digit year); 0 is "no date".
//   timestamp  = (day + 31 x month + 372 x yy) x 86400 + seconds of the day, where yy is the
//                year's last two digits; held as a Valor with no decimals; meaningful for the
//                years 2000 to 2099, and written back as a date always in century 20.
// Records, queues and locks store these numbers and they sort in date order; a difference
// across the end of a short month counts the days that month lacks.
//
// "Now" always comes from relogio(); nothing here keeps state.
#include "common/valor.h"

#include <QString>

#include <cstdint>

class QDate;
class QTime;

// --- Clock and checks -------------------------------------------------------------------------

QString ReturnDataAtual();          // today, "DD/MM/YYYY"
QString ReturnHoraAtual();          // now, "HH:MM:SS"
int32_t ReturnDiaSerialHoje();
Valor ReturnSegundosAgora();
// Seconds on the clock's monotonic counter, for cadences and next-run times: a clock set back or
// forward never moves them. Counted from 1, so that "now" never reads as the 0 that means unset.
Valor ReturnSegundosMonotonicos();

bool DataValida(const QString& data);
bool DataVazia(const QString& data);    // the empty mask "  /  /    "
bool HoraVazia(const QString& hora);    // the empty mask "  :  "
bool HoraValida(const QString& hora);   // "HH:MM"
// DataValida, telling the operator when the date is not valid.
bool ValideData(const QString& data);
bool PeriodoValido(const QString& dataInicial, const QString& dataFinal);
bool AnoBissexto(int ano);

// --- Completing typed input -------------------------------------------------------------------

QString AjusteData(const QString& digitada);
QString AjusteDiaMes(const QString& digitada);
QString AjusteDataAnoDoisDigitos(const QString& digitada);
QString AjusteHoraDigitada(const QString& digitada);
QString AjusteHoraCompletaDigitada(const QString& digitada);

// --- Formats, names and weekdays --------------------------------------------------------------

QString DataToAAAA_MM_DD(const QString& data);
QString DataToAAAAMMDD(const QString& data);
QString DataToDDMMAAAA(const QString& data);
QString DataToDDMMAA(const QString& data);
// "DD-Mmm-YYYY". A month that is not a number is a conversion error: empty text, *ok false.
QString DataToDiaMesAbreviado(const QString& data, bool* ok = nullptr);
QString DataPorExtenso(const QString& data);
QString ReturnNomeMes(int mes);
QString ReturnDiaSemana(const QString& data);
QString ReturnDiaSemanaCurto(const QString& data);
QString ReturnDiaSemanaAbreviado(const QString& data);
int ReturnNumeroDiaSemana(const QString& data);  // 1 Sunday .. 7 Saturday; 0 invalid
bool FimDeSemana(const QString& data, bool verificar);
QString AdieFimDeSemana(const QString& data);
QString ReturnPrimeiroDiaMes(const QString& data);
QString ReturnUltimoDiaMes(const QString& data);
QString ReturnSaudacao();

// --- Calendar arithmetic ----------------------------------------------------------------------

QString SomeDiasData(const QString& data, int dias);
QString SubtraiaDiasData(const QString& data, int dias);
int32_t SomeDiasDiaSerial(int32_t diaSerial, int dias);
int32_t SubtraiaDiasDiaSerial(int32_t diaSerial, int dias);
int32_t SubtraiaMesesDiaSerial(int32_t diaSerial, int meses);
int ReturnDiasEntreDatas(const QString& primeira, const QString& segunda);
int ReturnQuantidadeDias(const QString& primeira, const QString& segunda);
QString ReturnTempoEntreDatas(const QString& primeira, const QString& segunda);
int ReturnIdade(const QString& nascimento);
// A time whose hour is not a number is a conversion error: 0, *ok false.
int ReturnMinutosEntreDatas(const QString& primeiraData, const QString& primeiraHora,
                            const QString& segundaData, const QString& segundaHora,
                            bool* ok = nullptr);

// --- Day numbers ------------------------------------------------------------------------------

int32_t DataToDiaSerial(const QString& data);
QString DiaSerialToData(int32_t diaSerial);
void SepareDiaSerial(int32_t diaSerial, QString& dia, QString& mes, QString& ano);

// --- Times ------------------------------------------------------------------------------------

// An hour that is not a number is a conversion error: 0, *ok false.
int HoraToMinutos(const QString& hora, bool* ok = nullptr);
int HoraToMinutosComSinal(const QString& hora);
int HoraToSegundos(const QString& hora);
int HorarioToSegundos(const QString& horario);
QString MinutosToHora(int minutos);
QString SegundosToHora(int segundos);
QString SegundosToDuracao(Valor segundos);
void SepareSegundos(int segundos, QString& hora, QString& minuto, QString& segundo);
QString SomeMinutosHora(const QString& hora, int minutos);

// --- Timestamps -------------------------------------------------------------------------------

Valor DataHoraToSegundos(const QString& data, const QString& hora);
// The same count for a date and a time already read.
Valor MomentoToSegundos(const QDate& data, const QTime& hora);
Valor DataHoraTextoToSegundos(const QString& dataHora);
Valor StrDataHoraToSegundos(const QString& dataHora);
Valor DiaSerialMinutosToSegundos(int32_t diaSerial, int minutos);
void SegundosToDataHoraTextos(Valor segundos, QString& data, QString& hora);
QString SegundosToDataHora(Valor segundos);
QString DataHoraToTextoSQL(Valor segundos);
QString DataHoraToTextoPontos(Valor segundos);
QString DataHoraTextosToSQL(const QString& data, const QString& hora);
void SepareDataHora(Valor segundos, QString& dia, QString& mes, QString& ano, QString& hora,
                    QString& minuto, QString& segundo);
QString GereIdentificadorDataHora(const QString& data, const QString& hora);

// --- The computer's clock ---------------------------------------------------------------------

// Both answer false for bad input and when the system refuses the change.
bool AltereDataSistema(const QString& data);
bool AltereHoraSistema(const QString& hora);
