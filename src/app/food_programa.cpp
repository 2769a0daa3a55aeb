// The food mode of a till: decided at start from the back office's settings, with what it
// switches off of the fuel station in the areas above the food area.
#include "app/instalacao_costuras.h"

#include "common/estado.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "exchange/opcoes_gerais.h"
#include "food/food_cfg.h"
#include "food/microterminais/biblioteca_rede.h"
#include "sales/config_vendas.h"
#include "sales/emissao_automatica.h"

void InstaleCosturasFood() {
    servicosFood().DesligueRecursosPosto = [] {
        configVendas().ImprimirAcrescimoItem = false;
        opcoesEmissaoAutomatica().Habilitada = false;
    };
    // The microterminals' driver libraries: on this platform, our stand-ins over the simulated bus.
    servicosMicroterminais().AbraWTechLpt = AbraWTechLptRede;
    servicosMicroterminais().CarregueWiComm = CarregueWiCommRede;
}

void InicieModoFood() {
    EstadoMain& e = frmMain();
    CarregueOpcoesPreVenda();
    e.ModoFood = !e.ModoServidor && !e.ModoProducao && !e.ModoServidorImpressao && EstacaoEmModoFood(e.ModoPVComanda);
    if (e.ModoFood) {
        e.SystemLog(QStringLiteral("Modo FOOD ativo"));
        // The options that are read only in food mode.
        CarregueOpcoesPreVenda();
    }
    FoodCFG().DesligueRecursosPostoModoFood();
}
