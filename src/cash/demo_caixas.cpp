#include "cash/demo_caixas.h"

#include "cash/caixas.h"
#include "cash/movimentos/despesas.h"
#include "cash/movimentos/receitas_vales.h"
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
    // The expense types the back office would have sent.
    const std::pair<int32_t, const char*> despesas[] = {{1, "Limpeza"}, {2, "Lanche"}, {3, "Manutenção"}};
    for (const auto& [codigo, descricao] : despesas) {
        RegDespesa d;
        if (ReturnDespesa_ByIndex(codigo, d)) continue;
        d.grave<"INDEXFIELD">(codigo);
        d.grave<"CODIGOPEMU">(codigo);
        d.grave<"DESCRICAO">(QString::fromUtf8(descricao));
        ok = GraveRegDespesa(d) == ResultadoGravacao::Ok && ok;
    }
    // And the receipt types.
    const std::pair<int32_t, const char*> receitas[] = {{1, "Aluguel de box"}, {2, "Comissão"}};
    for (const auto& [codigo, descricao] : receitas) {
        RegTipoReceita r;
        if (ReturnReceita_ByIndex(codigo, r)) continue;
        r.grave<"INDEXFIELD">(codigo);
        r.grave<"CODIGOPEMU">(codigo);
        r.grave<"DESCRICAO">(QString::fromUtf8(descricao));
        ok = GraveRegistroOrdenado(ArquivoTiposReceita(), r, true) == ResultadoGravacao::Ok && ok;
    }
    e.PastaDados = anterior;
    return ok;
}
