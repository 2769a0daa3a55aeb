#include "server/costuras_server.h"

#include "common/estado.h"
#include "server/backoffice/cliente_arquivo.h"
#include "server/links/painel_dfe.h"

// The hooks of the tills' links.
TabelaCosturas CosturasServidor() {
    TabelaCosturas t;
    t.push_back({QStringLiteral("Vendas: painel do documento eletrônico"), QStringLiteral("instalePainelVendasDFe"),
                 painelVendasDFeInstalado, [] { return frmMain().ModoDFe(); }});
    t.push_back({QStringLiteral("Servidor de arquivos: painel de espera do cliente"),
                 QStringLiteral("instalePainelEsperaServidor"), painelEsperaServidorInstalado});
    return t;
}
