#include "pumps/encerrantes_reducao_z.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "coupon/cupom_registros.h"
#include "coupon/estado_cupom.h"
#include "data/records/layouts_afericao.h"
#include "data/records/layouts_cupom.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "printers/estado_impressora_fiscal.h"
#include "pumps/automacao_bicos.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes_z.h"

#include <QFile>

namespace {

bool cupomValido(int32_t chave) {
    RegCupom cupom;
    return ReturnCupom_ByIndexField(cupom, chave) && !cupom.leia<"CANCELADO">();
}

}  // namespace

int32_t PrimeiroCupomAposDia(int32_t dia, int32_t ate) {
    int32_t menor = -1;
    VarraArquivo<LayoutCupomDTM>(ArquivoCupomDTM(), [&](const RegCupomDTM& r, int64_t) {
        const int32_t data = r.leia<"DATA_MOVIMENTO">();
        if (data <= dia) return false;
        if (data > ate) return true;
        const int32_t chave = r.leia<"INDEXFIELD">();
        if ((menor < 0 || chave < menor) && cupomValido(chave)) menor = chave;
        return false;
    });
    return menor;
}

std::map<int32_t, Valor> VolumeVendidoDesde(int32_t primeiroCupom) {
    std::map<int32_t, Valor> volume;
    if (primeiroCupom <= 0) return volume;
    VarraArquivo<LayoutCupom>(ArquivoCupomDAT(), [&](const RegCupom& cupom, int64_t) {
        if (cupom.chave() < primeiroCupom || cupom.leia<"CANCELADO">()) return false;
        for (const RegCupomProduto& item : ReturnItensCupom(cupom.chave()))
            if (!item.leia<"CANCELADO">() && item.leia<"TIPOITEM">() == 1)
                volume[item.leia<"BICO_COD">()] = volume[item.leia<"BICO_COD">()] + item.leia<"QUANTIDADE">();
        return false;
    });
    // The calibrations since: their fuel went back to the tank, but it passed the totalizer.
    VarraArquivo<LayoutAfericao>(caminho(frmMain().PastaPDV, QStringLiteral("AFERICAO.DAT")),
                                 [&](const Registro<LayoutAfericao>& r, int64_t) {
                                     if (r.leia<"CUPOM">() >= primeiroCupom - 1)
                                         volume[r.leia<"BICO">()] = volume[r.leia<"BICO">()] + r.leia<"VOLUME">();
                                     return false;
                                 });
    return volume;
}

FontesEncerrantesZ FontesEncerrantesZDaEstacao() {
    FontesEncerrantesZ f;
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
    f.primeiroCupomApos = &PrimeiroCupomAposDia;
    f.volumeDesde = &VolumeVendidoDesde;
    // The printer's movement day as the coupon opening read it; today until it was read.
    f.diaMovimento = [] {
        const EstadoImpressoraFiscal& c = estadoImpressoraFiscal();
        return c.DataMovimentoECFValida && c.DataMovimentoECF > 0 ? c.DataMovimentoECF : ReturnDiaSerialHoje();
    };
    f.automacaoAtiva = [] {
        const EstadoMain& e = frmMain();
        return e.Config.LeituraBombasAtiva && e.PortaECF > 0 && QFile::exists(ArquivoDados(ArquivoBicos));
    };
    return f;
}

void GraveEncerrantesIniciaisZ() {
    if (QFile::exists(ArquivoDados(ArquivoBicos)) && !QFile::exists(ArquivoPDV(ArquivoEncerranteZ)))
        GraveEncerrantesReducaoZ(ReturnDiaSerialHoje(), false);
}
