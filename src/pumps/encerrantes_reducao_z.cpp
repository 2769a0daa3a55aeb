#include "pumps/encerrantes_reducao_z.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "pumps/automacao_bicos.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes_z.h"

#include <QFile>

void InstaleFontesEncerrantesZ() {
    FontesEncerrantesZ& f = fontesEncerrantesZ();
    // Read without taking a value: a Z never leaves a gap in the coupon numbers.
    f.ultimoCupom = [] {
        if (!BD().FB_ConexaoSERVERAtivada()) return int32_t(-1);
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select GEN_ID(CUPOM_G1, 0) as ULTIMO from RDB$DATABASE"));
        if (!BD().FB_OpenQuery(*q) || q->eof()) return int32_t(-1);
        return q->campo(QStringLiteral("ULTIMO")).inteiro();
    };
    f.encerranteLinha = [](int32_t bico, Valor& encerrante) { return Qevo_ReturnEncerranteLinha(bico, encerrante); };
    f.automacaoAtiva = [] {
        const EstadoMain& e = frmMain();
        return e.Config.LeituraBombasAtiva && e.PortaECF > 0 && QFile::exists(ArquivoDados(ArquivoBicos));
    };
}

void GraveEncerrantesIniciaisZ() {
    if (QFile::exists(ArquivoDados(ArquivoBicos)) && !QFile::exists(ArquivoPDV(ArquivoEncerranteZ)))
        GraveEncerrantesReducaoZ(ReturnDiaSerialHoje(), false);
}
