#include "printers/costuras_printers.h"

#include "printers/camada_ecf.h"
#include "printers/driver_ecf.h"
#include "printers/impfiscal.h"

// Not listed: the pauses tests make instant (instalePausaECF), the EAD signature (the till signs
// itself when none is installed), the simulated printer's command step, and the devices and
// libraries tests replace.
TabelaCosturas CosturasImpressoras() {
    TabelaCosturas tabela{
        {QStringLiteral("Impressora fiscal: arquivo gerado oferecido ao operador"), QStringLiteral("instaleOfertaArquivoGerado"),
         [] { return OfertaArquivoGeradoInstalada(); }, {}},
    };
    // The fiscal printer models driven through their manufacturer's library: 23, 25 and 27 in this
    // version (for the others opening the port says so); it counts only where the station uses one.
    tabela.push_back({camada::FuncionalidadeDriverECF(), QStringLiteral("instaleDriverECF"),
                      [] { return driverECF(camada::modelo()) != nullptr; }, [] { return camada::comDriver(); }, false});
    return tabela;
}
