#include "dfe/costuras_dfe.h"

#include "common/estado.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/spooler/config_spooler.h"

TabelaCosturas CosturasDFe() {
    const auto nfce = [] { return frmMain().ModoNFCe(); };
    const auto sat = [] { return frmMain().ModoSAT(); };
    const auto dfe = [] { return frmMain().ModoDFe(); };
    return {
        {QStringLiteral("Documentos eletrônicos: XML da NFC-e"), QStringLiteral("instaleGeradorXMLDFe"),
         geradorXMLDFeInstalado, nfce},
        {QStringLiteral("Documentos eletrônicos: XML do CF-e SAT"), QStringLiteral("instaleGeradorXMLSAT"),
         geradorXMLSATInstalado, sat},
        {QStringLiteral("Documentos eletrônicos: cancelamento do CF-e SAT"),
         QStringLiteral("instaleGeradorCancelamentoSAT"), geradorCancelamentoSATInstalado, sat},
        {QStringLiteral("Documentos eletrônicos: textos do comprovante"), QStringLiteral("instaleTextosComprovanteDFe"),
         textosComprovanteDFeInstalados, dfe},
    };
}
