#include "pumps/abastecimentos_pendentes_caixa.h"

#include "common/estado.h"
#include "common/valor.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "pumps/automacao_bicos.h"

#include <vector>

namespace {

struct AbastecimentoPendente {
    int64_t bicoLmc = 0, data = 0, hora = 0, vendedor = 0, chave = 0;
    Valor ppl, volume, valor, encerrante;
};

constexpr int LoteAbastecimentosPendentes = 300;

}  // namespace

void GraveAbastecimentosPendentesFechamento(int32_t turno) {
    if (QdeAbastecimentosPendentesCaixa(turno) <= 0) return;
    TBD& bd = BD();
    const auto registre = [&](const QString& texto) {
        frmMain().BDLog(QStringLiteral("Abastecimentos pendentes do caixa ") + QString::number(turno) + texto, false);
    };
    // The automation's list read whole first: the shift's earlier list goes only for one read to
    // its end.
    std::vector<AbastecimentoPendente> pendentes;
    {
        ConsultaPtr a;
        TransacaoPtr ta;
        bd.FB_CriarQueryAUT(a, ta);
        if (!a) return;
        if (!TBDAut::instancia().AbastecimentosPendentesVendedor(*a, QString(), 0)) {
            registre(QStringLiteral(" não lidos da automação: ") + a->erro().texto());
            return;
        }
        for (; !a->eof(); a->proximo()) {
            AbastecimentoPendente p;
            p.bicoLmc = a->campo(QStringLiteral("BICO_LMC")).inteiro64();
            p.data = a->campo(QStringLiteral("DATA")).inteiro64();
            p.hora = a->campo(QStringLiteral("HORA")).inteiro64();
            p.ppl = a->campo(QStringLiteral("PPL")).valor();
            p.volume = a->campo(QStringLiteral("VOLUME")).valor();
            p.valor = a->campo(QStringLiteral("VALOR")).valor();
            p.vendedor = a->campo(QStringLiteral("CODIGO_VENDEDOR")).inteiro64();
            p.encerrante = a->campo(QStringLiteral("ENCERRANTE")).valor();
            p.chave = a->campo(QStringLiteral("INDEXFIELD")).inteiro64();
            pendentes.push_back(p);
        }
        // A fetch that failed ends the walk as the list's end would.
        if (!a->erro().vazio()) {
            registre(QStringLiteral(" não lidos da automação: ") + a->erro().texto());
            return;
        }
    }
    // The earlier rows go in the first lot's transaction, so a list not written leaves them.
    for (size_t inicio = 0; inicio == 0 || inicio < pendentes.size(); inicio += LoteAbastecimentosPendentes) {
        ConsultaPtr q;
        TransacaoPtr t;
        bd.FB_CriarQueryServer(q, t);
        if (!q || !bd.FB_StartTransaction(*t)) {
            registre(QStringLiteral(" não gravados (lote a partir do ") + QString::number(inicio + 1) +
                     QStringLiteral("): sem transação"));
            if (inicio == 0) return;
            continue;
        }
        bool gravado = true;
        if (inicio == 0) {
            q->definaSQL(QStringLiteral("delete from CAIXAS_ABASTECIMENTOS_PENDENTES where INDEXFIELD = :INDEXFIELD"));
            q->parametro(QStringLiteral("INDEXFIELD"), turno);
            gravado = bd.FB_ExecSQL_SQL(*q);
        }
        const size_t fim = std::min(pendentes.size(), inicio + LoteAbastecimentosPendentes);
        for (size_t i = inicio; i < fim && gravado; ++i) {
            const AbastecimentoPendente& p = pendentes[i];
            q->feche();
            q->definaSQL(QStringLiteral(
                "update or insert into CAIXAS_ABASTECIMENTOS_PENDENTES (INDEXFIELD, BICO_LMC, DATA, HORA, PPL, VOLUME, "
                "VALOR, CODIGO_VENDEDOR, ENCERRANTE_FINAL, INDEXFIELD_PEMUAUT) values (:INDEXFIELD, :BICO_LMC, :DATA, "
                ":HORA, :PPL, :VOLUME, :VALOR, :CODIGO_VENDEDOR, :ENCERRANTE_FINAL, :INDEXFIELD_PEMUAUT) "
                "matching (INDEXFIELD, BICO_LMC, INDEXFIELD_PEMUAUT)"));
            q->parametro(QStringLiteral("INDEXFIELD"), turno);
            q->parametro(QStringLiteral("BICO_LMC"), p.bicoLmc);
            q->parametro(QStringLiteral("DATA"), p.data);
            q->parametro(QStringLiteral("HORA"), p.hora);
            q->parametro(QStringLiteral("PPL"), p.ppl);
            q->parametro(QStringLiteral("VOLUME"), p.volume);
            q->parametro(QStringLiteral("VALOR"), p.valor);
            q->parametro(QStringLiteral("CODIGO_VENDEDOR"), p.vendedor);
            q->parametro(QStringLiteral("ENCERRANTE_FINAL"), p.encerrante);
            q->parametro(QStringLiteral("INDEXFIELD_PEMUAUT"), p.chave);
            gravado = bd.FB_ExecSQL_SQL(*q);
        }
        if (!gravado || !bd.FB_COMMIT(*t)) {
            registre(QStringLiteral(" não gravados (lote a partir do ") + QString::number(inicio + 1) +
                     QStringLiteral("): ") + q->erro().texto());
            bd.FB_ROLLBACK(*t);
            // Without the first lot the earlier list stays whole.
            if (inicio == 0) return;
        }
    }
}
