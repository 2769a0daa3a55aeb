#include "data/schema/bdversion.h"

#include "common/estado.h"
#include "data/bd.h"
#include "data/estatisticas_indices.h"
#include "data/schema/executor_esquema.h"
#include "data/schema/passos.h"

#include <algorithm>

const std::vector<Passo>& TBDVersion::Passos() {
    static const std::vector<Passo> passos = [] {
        std::vector<Passo> todos;
        for (auto grupo : {PassosTabelasVenda, PassosTabelasDFe, PassosTabelasInfra, PassosTabelasDocAux,
                           PassosTabelasFood, PassosTabelasCadastros, PassosTabelasBombas, PassosTabelasCaixa,
                           PassosTabelasParceiros, PassosProceduresTavolex}) {
            std::vector<Passo> p = grupo();
            std::move(p.begin(), p.end(), std::back_inserter(todos));
        }
        std::stable_sort(todos.begin(), todos.end(),
                         [](const Passo& a, const Passo& b) { return a.numero < b.numero; });
        return todos;
    }();
    return passos;
}

bool TBDVersion::RodePasso(const Passo& passo) {
    TBD& bd = BD();
    const bool local = passo.banco == BancoEsquema::Local;
    ExecutorEsquema executor(bd, local ? bd.IB_Query : bd.IB_QuerySERVER,
                             local ? bd.IB_Transaction : bd.IB_TransactionSERVER);
    return executor.rodePasso(passo);
}

bool TBDVersion::AtualizarEstruturaBD() {
    const EstadoMain& e = frmMain();
    TBD& bd = BD();
    // One executor per database for the whole run: each reads its catalogue once.
    ExecutorEsquema local(bd, bd.IB_Query, bd.IB_Transaction);
    ExecutorEsquema servidor(bd, bd.IB_QuerySERVER, bd.IB_TransactionSERVER);
    for (const Passo& passo : Passos()) {
        const bool ehLocal = passo.banco == BancoEsquema::Local;
        if (!(ehLocal ? e.BDLocalConectado : e.BDServerConectado)) continue;
        if (passo.condicao && !(e.*passo.condicao)) continue;  // a switched-off step counts as done
        if (!(ehLocal ? local : servidor).rodePasso(passo)) return false;
    }
    // The indexes these steps (or any before them) made on tables that have rows since: without
    // their figures the engine would read whole tables for a shift's rows. A failure only costs
    // speed: it is logged and the start goes on.
    const struct {
        bool conectado;
        Conexao* conexao;
    } bancos[] = {{e.BDLocalConectado, &bd.IB_Connection}, {e.BDServerConectado, &bd.IB_ConnectionSERVER}};
    for (const auto& b : bancos) {
        if (!b.conectado) continue;
        const ResultadoEstatisticas r = RecalculeEstatisticasIndices(*b.conexao, AlcanceEstatisticas::NuncaCalculadas);
        if (!r.ok())
            frmMain().SystemLog(QStringLiteral("Falha ao calcular as estatísticas dos índices: ") +
                                r.falhas.join(QStringLiteral("; ")));
    }
    return true;
}
