#include "payment/tef/caminho_cartao_tef.h"

#include "payment/tef/cartao_tef.h"
#include "payment/tef/configuracao_tef.h"

namespace {

ViaCartao viaDoCaminho(ViaCartaoTEF via) {
    switch (via) {
    case ViaCartaoTEF::Dedicada: return ViaCartao::Dedicada;
    case ViaCartaoTEF::Discada: return ViaCartao::Discada;
    case ViaCartaoTEF::Nenhuma: break;
    }
    return ViaCartao::Nenhuma;
}

}  // namespace

ViaCartao CaminhoCartaoTEF::via(int32_t formaPagamento) { return viaDoCaminho(ViaDaFormaPagamento(formaPagamento)); }

bool CaminhoCartaoTEF::discadaAtiva() { return configuracaoTEF().TEFDiscadaAtiva; }

void CaminhoCartaoTEF::inicieConfirmacao() { InicieTransacoesCartao(); }

TransacaoCartao CaminhoCartaoTEF::realize(const PedidoCartao& pedido) {
    const ResultadoCartaoTEF r =
        RealizeTransacaoCartao({pedido.documento, pedido.formaPagamento, pedido.valor, pedido.linha});
    TransacaoCartao t;
    t.via = viaDoCaminho(r.via);
    t.aprovado = r.aprovado;
    t.linha = pedido.linha;
    t.formaPagamento = pedido.formaPagamento;
    t.valor = pedido.valor;
    t.documento = r.documento;
    t.nsu = r.nsu;
    t.dadosCartao = r.dadosCartao;
    t.dadosPagamento = r.dadosPagamento;
    t.arquivoControle = r.arquivoControle;
    t.detalhe = r;
    return t;
}

bool CaminhoCartaoTEF::finalize(int32_t documento) { return FinalizeTransacoesCartao(documento); }

void CaminhoCartaoTEF::desfaca(const TransacaoCartao& transacao) {
    if (const auto* r = std::any_cast<ResultadoCartaoTEF>(&transacao.detalhe)) DesfacaTransacoesCartao(*r);
}

void CaminhoCartaoTEF::recuperePendentes() { RecupereTransacoesTEFPendentes(); }

void CaminhoCartaoTEF::troqueForma(const TransacaoCartao& transacao, int32_t formaPagamento) {
    if (transacao.via == ViaCartao::Discada) TroqueFormaCartaoDiscado(transacao.linha, formaPagamento);
}

void InstaleCaminhoCartaoTEF() {
    static CaminhoCartaoTEF caminho;
    instaleCaminhoCartao(&caminho);
}
