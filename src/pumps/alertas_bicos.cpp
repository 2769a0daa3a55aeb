// The pending fuelings report of the fiscal menu.
#include "pumps/alertas_bicos.h"

#include "common/estado.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "pumps/cache_bicos.h"

#include <algorithm>

QString EncerranteOnzeCaracteres(Valor encerrante) {
    QString texto = ValorToTexto3Dec(encerrante < Valor() ? Valor() : encerrante);
    if (texto.size() > 11) return texto.right(11);
    return texto.rightJustified(11, u'0');
}

QString LinhaAbastecimentoPendente(int32_t bico, Valor encerrante, Valor volume) {
    return QStringLiteral("#AP:B") + IntToStrZeros(2, bico).left(2) + QStringLiteral(" EI") +
           EncerranteOnzeCaracteres(encerrante - volume) + QStringLiteral(" EF") + EncerranteOnzeCaracteres(encerrante) +
           QStringLiteral(" V") + ValorToTexto3Dec(volume);
}

bool LinhasAbastecimentosPendentes(QStringList& lista, int larguraRelatorio) {
    lista.clear();
    TBD& bd = BD();
    if (!frmMain().Config.LeituraBombasAtiva || !frmMain().BDAutConectado || !bd.FB_ConexaoValida(&bd.IB_ConnectionAUT))
        return false;
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryConexao(bd.FB_ConexaoAUTDaThread(), q, t);
    q->definaSQL(QStringLiteral("select BICO, ORIGEM, ENCERRANTE, VOLUME from ABASTECIMENTOS where DELETED <> 'T' "
                                "order by INDEXFIELD"));
    if (!bd.FB_OpenQuery(*q)) return false;
    const CacheBicos& cache = cacheBicos();
    for (; !q->eof(); q->proximo()) {
        const int32_t bico = cache.BICOS_ReturnBicoByHexa(q->campo(QStringLiteral("BICO")).texto().trimmed());
        const int32_t origem = q->campo(QStringLiteral("ORIGEM")).inteiro();
        if (bico < 1 || origem == 8 || origem == 9) continue;
        lista << LinhaAbastecimentoPendente(bico, q->campo(QStringLiteral("ENCERRANTE")).valor(),
                                            q->campo(QStringLiteral("VOLUME")).valor());
    }
    q->feche();
    if (lista.isEmpty()) return false;
    // By nozzle; a nozzle's fuelings keep their order.
    std::stable_sort(lista.begin(), lista.end(), [](const QString& a, const QString& b) { return a.left(7) < b.left(7); });
    lista.prepend(QStringLiteral("ABASTECIMENTOS PENDENTES").leftJustified(larguraRelatorio, u' ', true));
    return true;
}
