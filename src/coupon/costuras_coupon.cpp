#include "coupon/costuras_coupon.h"

#include "common/estado.h"
#include "coupon/abertura_cupom.h"
#include "coupon/apos_venda.h"
#include "coupon/bd2reg_cupom.h"
#include "coupon/cancelamento_cupom.h"
#include "coupon/comprovantes_venda.h"
#include "coupon/cupom_sql.h"
#include "coupon/descontos_venda.h"
#include "coupon/fidelidade_cupom.h"
#include "coupon/grava_cupom.h"
#include "coupon/tela_vendas_cupom.h"

namespace {

Costura slot(const char* funcionalidade, const char* nome, bool (*instalada)(), std::function<bool()> usada = {},
             bool construida = true) {
    return Costura{QString::fromUtf8(funcionalidade), QString::fromUtf8(nome), instalada, std::move(usada), construida};
}

// A member of the automatic Z reduction's set (kept for the whole run).
template <typename Gancho>
Costura reducaoZ(const char* funcionalidade, const char* nome, const Gancho& gancho, bool construida = true) {
    return Costura{QString::fromUtf8(funcionalidade), QString::fromUtf8(nome),
                   GanchoPreenchido(gancho), [] { return !frmMain().ModoDFe(); }, construida};
}

bool modoDFe() { return frmMain().ModoDFe(); }
bool modoECF() { return !frmMain().ModoDFe(); }
bool promocoesInstaladas() { return static_cast<bool>(consultaPromocoes()); }

}  // namespace

// The test-only stop points and pauses (instalePasso*, instalePausaSQLCupom) are not hooks of a
// feature and are left out. The closing's steps (EtapasFechamento) and the recovery's services
// (ServicosRecuperacao) belong to each sale and are filled by the sales screen that makes them.
TabelaCosturas CosturasCupom() {
    const ServicosReducaoZAutomatica& z = servicosReducaoZAutomatica();
    return {
        slot("Venda: lançamento de caixa do cupom a prazo", "instaleGravacaoLancamentoCupom",
             &GravacaoLancamentoCupomInstalada),
        slot("Venda: lançamento de caixa já gravado", "instaleConsultaLancamentoCupom",
             &ConsultaLancamentoCupomInstalada),
        slot("Venda: saldo do cliente", "instaleAtualizacaoSaldoCliente", &AtualizacaoSaldoClienteInstalada),
        slot("Venda: vendedor do cupom", "instaleConsultaFuncionario", &ConsultaFuncionarioInstalada),
        slot("Venda: código do vendedor na retaguarda", "instaleCodigoPemuFuncionario",
             &CodigoPemuFuncionarioInstalado),
        slot("Cópias do caixa: leitura dos lançamentos", "instaleLeituraLancamentoCaixa",
             &LeituraLancamentoCaixaInstalada),
        slot(FuncionalidadeAvisoCancelamento, "instaleAvisoCancelamentoUltimoCupom",
             &AvisoCancelamentoUltimoCupomInstalado, {}, false),
        slot("Após a venda: cheques da venda", "instaleRegistroChequesVenda", &RegistroChequesVendaInstalado),
        slot("Após a venda: baixa das pré-vendas", "instaleBaixaPreVendasCupom", &BaixaPreVendasCupomInstalada),
        slot("Após a venda: baixa dos abastecimentos", "instaleLiquidacaoAbastecimentosCupom",
             &LiquidacaoAbastecimentosCupomInstalada),
        slot("Comprovante a prazo: dados do cliente", "instaleExtrasComprovantePrazo",
             &ExtrasComprovantePrazoInstalados),
        slot("Cancelamento: documento eletrônico", "instaleCancelamentoDocumentoEletronico",
             &CancelamentoDocumentoEletronicoInstalado, &modoDFe),
        slot("Cancelamento: fichas de consumo reabertas", "instaleReaberturaFichasCupom",
             &ReaberturaFichasCupomInstalada),
        slot("Cancelamento: lançamento de caixa do cupom", "instaleCancelamentoLancamentoCupom",
             &CancelamentoLancamentoCupomInstalado),
        slot("Cancelamento: cheques da venda", "instaleCancelamentoChequesCupom", &CancelamentoChequesCupomInstalado),
        slot("Cancelamento: abastecimentos devolvidos à lista", "instaleAbastecimentosDevolvidos",
             &AbastecimentosDevolvidosInstalado),
        slot("Abertura do cupom: situação do caixa", "instaleConsultaSituacaoCaixa", &ConsultaSituacaoCaixaInstalada),
        slot("Abertura do cupom: número de série do ECF", "instaleVerificacaoNumeroSerieECF",
             &VerificacaoNumeroSerieECFInstalada, &modoECF),
        slot(FuncionalidadeParceiroCashback, "instaleIdentificacaoParceiroCashback",
             &IdentificacaoParceiroCashbackInstalada, {}, false),
        slot(FuncionalidadeMediaConsumo, "instaleFechamentoMediaConsumo", &FechamentoMediaConsumoInstalado, {}, false),
        slot(FuncionalidadeFidelidade, "instalePassoFidelidadeVenda", &PassoFidelidadeVendaInstalado, {}, false),
        slot(FuncionalidadePromocoes, "consultaPromocoes", &promocoesInstaladas, {}, false),
        // The check of a Z reduction the printer made by itself.
        reducaoZ("Venda: redução Z automática (automação ligada)", "ServicosReducaoZAutomatica::automacaoAtiva",
                 z.automacaoAtiva),
        reducaoZ("Venda: redução Z automática (abastecimentos pendentes)",
                 "ServicosReducaoZAutomatica::abastecimentosPendentes", z.abastecimentosPendentes),
        reducaoZ("Venda: redução Z automática (última redução Z do terminal)",
                 "ServicosReducaoZAutomatica::ultimaReducaoZ", z.ultimaReducaoZ),
        reducaoZ("Venda: redução Z automática (início do fechamento desfeito)",
                 "ServicosReducaoZAutomatica::apagueCaixaEmFechamento", z.apagueCaixaEmFechamento),
        reducaoZ("Venda: redução Z automática (cupons dos abastecimentos pendentes)",
                 "ServicosReducaoZAutomatica::emitaCuponsPendentes", z.emitaCuponsPendentes),
        reducaoZ("Venda: redução Z automática (leitura dos encerrantes)", "ServicosReducaoZAutomatica::leituraEncerrantes",
                 z.leituraEncerrantes),
        reducaoZ("Venda: redução Z automática (encerrantes do dia)", "ServicosReducaoZAutomatica::graveEncerrantes",
                 z.graveEncerrantes),
        reducaoZ("Venda: redução Z automática (estoque final do dia)", "ServicosReducaoZAutomatica::graveEstoqueFinal",
                 z.graveEstoqueFinal),
        reducaoZ("Venda: redução Z automática (registro do dia e dos dias faltantes)",
                 "ServicosReducaoZAutomatica::registreReducaoZ", z.registreReducaoZ),
        reducaoZ("Venda: redução Z automática (arquivo do Movimento por ECF)",
                 "ServicosReducaoZAutomatica::gereArquivoMovimento", z.gereArquivoMovimento),
    };
}
