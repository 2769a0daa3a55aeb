#include "app/instalacao_costuras.h"

#include "common/dialogs/frmsavefile_main.h"
#include "printers/ecf_daruma_fs345.h"
#include "printers/ecf_daruma_fs600.h"
#include "printers/ecf_daruma_framework.h"
#include "printers/ecf_elgin_urano_th.h"
#include "printers/ecf_epson_tmt81fbii.h"
#include "printers/ecf_itautec_1eii.h"
#include "printers/ecf_itautec_v700.h"
#include "printers/ecf_schalter_v3.h"
#include "printers/ecf_sweda_ifs7000.h"
#include "printers/ecf_sweda_st100.h"
#include "printers/ecf_sweda_v100.h"
#include "printers/ecf_urano_fit_logger.h"
#include "printers/impfiscal.h"

void InstaleCosturasImpressoras() {
    // A file the fiscal memory or the printer's memory dump generated is offered to the operator.
    instaleOfertaArquivoGerado(&TfrmSaveFile_Main::MostreArquivoGerado);
    // The models served through their maker's library.
    instaleDriverECF(2, &DriverSwedaV100());
    instaleDriverECF(5, &DriverSwedaV03());
    instaleDriverECF(7, &DriverItautecV700());
    instaleDriverECF(8, &DriverDarumaFS345());
    instaleDriverECF(9, &DriverSwedaIFS7000());
    instaleDriverECF(10, &DriverItautec1EII());
    instaleDriverECF(12, &DriverSchalterV3());
    instaleDriverECF(15, &DriverDarumaFS600());
    instaleDriverECF(16, &DriverDarumaFramework());
    instaleDriverECF(23, &DriverSwedaST100());
    instaleDriverECF(25, &DriverEpsonTMT81FBII());
    instaleDriverECF(27, &DriverElginUranoTH());
    instaleDriverECF(28, &DriverUranoFitLogger());
}
