#include "printers/costuras_printers.h"

#include "printers/impfiscal.h"

// Not listed: the pauses tests make instant (instalePausaECF), the EAD signature (the till signs
// itself when none is installed), the simulated printer's command step, and the devices and
// libraries tests replace.
TabelaCosturas CosturasImpressoras() {
    return {
        {QStringLiteral("Impressora fiscal: registro dos documentos não fiscais"),
         QStringLiteral("instaleRegistroDocumentoNaoFiscal"), [] { return RegistroDocumentoNaoFiscalInstalado(); }, {}},
        {QStringLiteral("Impressora fiscal: arquivo gerado oferecido ao operador"), QStringLiteral("instaleOfertaArquivoGerado"),
         [] { return OfertaArquivoGeradoInstalada(); }, {}},
    };
}
