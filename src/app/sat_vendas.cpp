#include "app/sat_vendas.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "dfe/sat/recuperacao_sat.h"
#include "sales/cupons_cancelados.h"

void InstaleSATVendas() {
    instaleGraveCupomCanceladoSAT([](int32_t cupom, int32_t caixa, Valor total, const QString& motivo) {
        const EstadoMain& m = frmMain();
        CupomCancelado c;
        c.responsavelCodigoPemu = -1;
        c.terminal = m.NumeroPDV;
        c.dataHora = ReturnSegundosAgora();
        c.cupom = cupom;
        c.caixa = caixa;
        c.valor = total;
        c.motivo = motivo;
        c.nomeMaquina = m.NomeMaquina;
        return RegistreCupomCancelado(c);
    });
}
