#pragma once
// The sales a till made off-line, in stand-alone mode against its local copy of the server
// database (DATA_SA/BD/PEMUPDV_SERVER.FDB), sent to the server database when a shift is
// selected: each coupon with its items and payments under a new code in the selected shift
// (SERVER_FLUSH 72), its sale entry on that shift, the local shifts closed and the local coupons
// marked as sent. The server is written first: a note in the PDV folder
// (VENDAS_STAND_ALONE_<terminal>.PND) names the new codes before the server's commit, so a
// till killed anywhere finishes the flush at its next attempt and sends no coupon twice.
#include <cstdint>
#include <functional>

class QString;

// True when the selection may go on: nothing to send, or everything sent; false after telling
// the operator, or after a failed copy undone.
bool EnvieVendasStandAlone(int32_t turno);
QString ArquivoVendasStandAlonePendentes();

// Crash tests: called with the name of each step just before it ("nota", "servidor", "local",
// "lancamentos", "fim").
void instalePassoVendasStandAlone(std::function<void(const char* passo)> passo);
