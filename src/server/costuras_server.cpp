#include "server/costuras_server.h"

#include "common/estado.h"
#include "server/links/painel_dfe.h"

// The hooks of the tills' links.
TabelaCosturas CosturasServidor() {
    TabelaCosturas t;
    t.push_back({QStringLiteral("Vendas: painel do documento eletrônico"), QStringLiteral("instalePainelVendasDFe"),
                 painelVendasDFeInstalado, [] { return frmMain().ModoDFe(); }});
    return t;
}
