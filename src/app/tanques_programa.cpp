#include "app/tanques_programa.h"

#include "common/config_ini.h"
#include "common/estado.h"
#include "pumps/tanks/descargas.h"
#include "server/links/medidor/ligacao_medidor.h"
#include "pumps/tanks/medidor_simulado_estacao.h"

void InicieMedidorTanques() {
    QStringList config;
    CarregueConfigINI(config);
    configMedidor() = LeiaConfigMedidor(config);
    // The deliveries older versions kept in record files move into the tables once.
    if (frmMain().BDServerConectado) MigreDescargasParaBD();
    // The PDV server posts the tanks' volumes for resupply: the demo station's server reads its own module.
    if (!IniciarMedidorSimulado())
        frmMain().SystemLog(QStringLiteral("Falha ao iniciar o medidor de tanques simulado"));
}

void FinalizeMedidorTanques() {
    TfrmTCP_MedicaoTanques::Finalize();
    PararMedidorSimulado();
}
