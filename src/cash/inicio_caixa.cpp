#include "cash/inicio_caixa.h"

#include "cash/lancamentos.h"
#include "cash/lista_caixas.h"
#include "cash/turnos.h"
#include "common/estado.h"

void InicieCaixa() {
    EstadoMain& e = frmMain();
    e.CaixasAbertos = &CodigosTurnosAbertos;
    e.TurnoAberto = [](int32_t turno) {
        RegCaixaTotal r;
        return CaixaTotalAberto(turno, r) && !r.leia<"DELETED">();
    };
    if (e.BDServerConectado) e.DataInicioCaixasBD = DataInicioCaixasBD();
}
