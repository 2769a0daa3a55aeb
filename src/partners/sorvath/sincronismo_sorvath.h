#pragma once
// The sales sync to the goals-management server (Sorvath): the PDV server asks the server which
// coupon it received last and posts the next batch of coupons with their items and payments and
// the master data they name. The server's address is CONFIG.INI's [Sorvath] "Servidor" (host and
// port; "localhost:8088" by default); in debug mode "ServidorTeste".
#include <QString>
#include <QStringList>

#include <cstdint>

// The coupon id after which the batch starts: the server's LAST_ID when it answered one of at
// least 1 000 000, else the coupons' generator less 30 000.
int32_t ReturnUltimoIdSorvath();
// Builds the batch of at most `lote` coupon ids (coupons younger than `idadeMinutos` of a shift
// still open held back) into `linhas` and posts it; the number of coupons when the server took
// it, else 0. A batch size or age of 0 or less means 50 and 30.
int SincronizeSorvath(QStringList& linhas, int lote, int idadeMinutos);
// The payload of the coupons after `inicio` (the same building, without the post); the number of
// coupons it holds.
int MonteLoteSorvath(QStringList& linhas, int32_t inicio, int lote, int idadeMinutos);
