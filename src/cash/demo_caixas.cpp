#include "cash/demo_caixas.h"

#include "cash/caixas.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "data/records/registros_ordenados.h"

#include <QDir>

bool CrieCaixasDemo(const QString& pastaEstacao) {
    EstadoMain& e = frmMain();
    const QString anterior = e.PastaDados;
    e.PastaDados = comBarra(caminho(QDir(pastaEstacao).absolutePath(), "DATA"));
    bool ok = true;
    const std::pair<int32_t, const char*> caixas[] = {{1, "PISTA"}, {2, "LOJA"}};
    for (const auto& [codigo, descricao] : caixas) {
        RegCaixa r;
        if (LeiaRegCaixa(codigo, r)) continue;
        r.grave<"INDEXFIELD">(codigo);
        r.grave<"CODIGOPEMU">(codigo);
        r.grave<"DESCRICAO">(QString::fromLatin1(descricao));
        ok = GraveRegCaixa(r) == ResultadoGravacao::Ok && ok;
    }
    e.PastaDados = anterior;
    return ok;
}
