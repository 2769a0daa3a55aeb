#include "pumps/exportacao_afericoes.h"

#include "cash/exportacao/linha_exportacao.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_afericao.h"
#include "data/records/registros_ordenados.h"

namespace {

// A document number kept as a value, empty when there is none.
QString documentoAfericao(Valor numero) { return numero > Valor() ? ValorToTextoLivre(numero) : QString(); }

}  // namespace

QStringList ExporteAfericoesCaixa(int32_t turno) {
    QStringList linhas;
    auto a = abraArquivoRegistros(caminho(frmMain().PastaPDV, QStringLiteral("AFERICAO.DAT")), RegAfericao::Tamanho,
                                  ModoAbertura::Leitura);
    if (!a) return linhas;
    RegAfericao r;
    const int64_t n = a->quantidade();
    for (int32_t p = BusqueRegistroPorChave(*a, turno, r); p >= 0 && p < n; ++p) {
        if (!a->posicione(p) || !a->leia(r.dados()) || r.chave() != turno) break;
        LinhaExportacao l(QStringLiteral("19"));
        l << r.leia<"BICO_CODPEMU">() << ValorToTexto3Dec(r.leia<"VOLUME">()) << r.leia<"FINALIDADE">()
          << r.leia<"NUMERO_INTERVENCAO">() << r.leia<"MOTIVO_INTERVENCAO">() << r.leia<"EMPRESA_INTERVENTORA">()
          << documentoAfericao(r.leia<"CNPJ_INTERVENTORA">()) << r.leia<"INTERVENTOR">()
          << documentoAfericao(r.leia<"CPF_INTERVENTOR">()) << r.leia<"FUNCIONARIO_CODPEMU">() << r.leia<"VARIACAO">()
          << ValorToTextoLivre(DiaSerialMinutosToSegundos(r.leia<"DATA_ABASTECIMENTO">(), r.leia<"HORA_ABASTECIMENTO">()))
          << r.leia<"DATA_REGISTRO">() << ValorToTexto(r.leia<"VALOR_ABASTECIMENTO">())
          << ValorToTextoLivre(r.leia<"ENCERRANTE">());
        linhas << l.texto();
    }
    return linhas;
}
