#include "coupon/costuras_coupon.h"

#include "common/estado.h"
#include "coupon/abertura_cupom.h"
#include "coupon/bd2reg_cupom.h"
#include "coupon/cancelamento_cupom.h"
#include "coupon/cupom_sql.h"
#include "coupon/descontos_venda.h"
#include "coupon/fidelidade_cupom.h"
#include "coupon/grava_cupom.h"
#include "coupon/tela_vendas_cupom.h"

namespace {

Costura slot(const char* funcionalidade, const char* nome, bool (*instalada)(), std::function<bool()> usada = {},
             bool construida = true) {
    return Costura{QString::fromUtf8(funcionalidade), QString::fromUtf8(nome), instalada, std::move(usada), construida};
}

bool modoECF() { return !frmMain().ModoDFe(); }

}  // namespace

// The test-only stop points and pauses (instalePasso*, instalePausaSQLCupom) and the watch on the
// customer balance's moves (instaleAtualizacaoSaldoCliente; none: the customer file) are not hooks
// of a feature and are left out. The closing of a sale and the recovery are the area venda's, above
// the areas they call; the register's entry and the tabs of a store or a cancelling are handed in
// by its caller (coupon/etapas_gravacao_cupom.h).
TabelaCosturas CosturasCupom() {
    return {
        slot("Abertura do cupom: número de série do ECF", "instaleVerificacaoNumeroSerieECF",
             &VerificacaoNumeroSerieECFInstalada, &modoECF),
    };
}
