#pragma once
// The station of the closing tests: two nozzles (gasoline and diesel), two shop products (7 and
// 12 in stock) and a service, one
// shift with sales of fuel and shop items paid in cash, card and cheque, a change cheque, a
// cancelled coupon and item, a withdrawal, a supply, a customer payment and another revenue; and
// the settings and hooks every closing of these tests runs with (typed totalizers, amount in
// hand 900,00 and final change 30,00 typed in their confirmations, two tank readings, the
// declared amounts stored).
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class FechamentoCaixa;
class QDialog;

namespace FixtureFechamento {

inline constexpr int32_t CaixaPista = 1;
inline constexpr int32_t Responsavel = 1;

// The record files of the data and PDV folders, the shift (in the table from 2 000 000 on, its
// entries in CAIXAS_LANCAMENTOS.DAT below) and its rows. The server database must be open.
void PrepareEstacao(const QString& pastaEstacao, int32_t turno);
// Its two halves: the registers, nozzles, products and change cheque; one shift with its sales.
void PrepareCadastros();
// A nozzle of BICOS.DAT: key and sale code, back-office code, product, name, totalizers (maximum
// 999 999,999, no automation address).
void GraveBicoFixture(int32_t chave, int32_t pemu, int32_t produto, const char* nome, const char* inicial, const char* atual,
                      bool excluido = false);
void PrepareTurno(int32_t turno);
// The record files the closing reads and writes, removed (the databases are left alone).
void ApagueArquivos();
// The settings and hooks of a closing with the values above, on this process.
void InstaleConfiguracao();
// The operator's part in the declared amounts' dialog: 600,00 in cash (typed code 1) and 259,00
// in cheque (code 3), then "F4 - Prosseguir" (its question and message come after).
int DeclareValores(QDialog& dialogo);
// The operator's part in the confirmation of the amount in hand (900,00) or of the final change
// (30,00): typed and "Ok" (its question comes after).
int ConfirmeValor(QDialog& dialogo);
// The final totalizers typed: 1102,000 on nozzle 1 (2 litres beyond the sales), 550,000 on 2.
void DigiteEncerrantes(FechamentoCaixa& fechamento);

// What the sales screen's coupon of a totalizer difference leaves on the station, for each
// "þnozzleþþlitresþþfinalþ" line: the coupon and its item, its cash entry and the nozzle's
// totalizer moved by the litres.
void VendaDiferenca(int32_t turno, const QStringList& linhas);

// What the closed shift must hold: CAIXAS_TOTAL, the change-cheque rows, the declared amounts,
// CAIXAS_ENCERRANTES.DAT, BICOS.DAT and the tank readings, one line each.
QStringList Resultado(int32_t turno);
// The golden lines of an uninterrupted closing of the shift.
QStringList Esperado(int32_t turno);
// The same when the 2 litres of nozzle 1 were sold in the difference's coupon (VendaDiferenca):
// the coupon moved the nozzle to the typed totalizer, which the closing records as the system's.
QStringList EsperadoComCupomDiferenca(int32_t turno);

}  // namespace FixtureFechamento
