#pragma once
// The sales a till made off-line, in stand-alone mode against its local copy of the server
// database (DATA_SA/BD/PEMUPDV_SERVER.FDB), sent to the server database when a shift is
// selected: each coupon with its items and payments under a new code in the selected shift
// (SERVER_FLUSH 72), its sale entry on that shift, the local shifts closed and the local coupons
// marked as sent. The server is written first: a note in the PDV folder
// (VENDAS_STAND_ALONE_<terminal>.PND) names the new codes before the server's commit, so a
// till killed anywhere finishes the flush at its next attempt and sends no coupon twice.
#include "data/records/layouts_cupom.h"

#include <cstdint>
#include <functional>

class Consulta;
class QString;

// What the flush asks of the PDV server and the coupon area: whether the server answers
// (RUTHERE), the server asked to process what arrived, the check numbers of a coupon's header
// and item rows read from the local copy under their new code (the header also in the chosen
// shift), and a coupon of the server database with its payments.
struct ServicosVendasStandAlone {
    std::function<bool()> ServidorOnLine;
    std::function<void()> SoliciteFlushStandAlone;
    std::function<int32_t(Consulta& linha, int32_t codigo, int32_t turno)> CodigoVerificacaoCupom;
    std::function<int32_t(Consulta& linha, int32_t codigo)> CodigoVerificacaoItemCupom;
    std::function<bool(int32_t codigo, RegCupom& cupom)> LeiaCupomServidor;
};
// The station's: the server link and the coupon area's readers.
ServicosVendasStandAlone ServicosVendasStandAloneDaEstacao();

// True when the selection may go on: nothing to send, or everything sent; false after telling
// the operator, or after a failed copy undone.
bool EnvieVendasStandAlone(int32_t turno, const ServicosVendasStandAlone& servicos = ServicosVendasStandAloneDaEstacao());
QString ArquivoVendasStandAlonePendentes();

// Crash tests: called with the name of each step just before it ("nota", "servidor", "local",
// "lancamentos", "fim").
void instalePassoVendasStandAlone(std::function<void(const char* passo)> passo);
