#include "payment/tef/cartao_tef.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "payment/tef/arquivo_controle_tef.h"
#include "payment/tef/painel_tef.h"
#include "payment/tef/tef_dedicada.h"
#include "payment/tef/tef_discado.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QFile>

ViaCartaoTEF ViaDaFormaPagamento(int32_t formaPagamento, GerenciadorTEF* gerenciador) {
    RegFormaPagamento f;
    if (!ReturnFormaPagamento_ByIndex(formaPagamento, f) || f.leia<"DELETED">()) return ViaCartaoTEF::Nenhuma;
    const int tipo = f.leia<"TIPO">();
    const int comunicacao = f.leia<"COMUNICACAO">();
    if (!FormaPagamentoCartao(tipo)) return ViaCartaoTEF::Nenhuma;
    if (comunicacao == 1) return frmMain().TEFDedicadaAtiva ? ViaCartaoTEF::Dedicada : ViaCartaoTEF::Nenhuma;
    const ConfiguracaoTEF& c = configuracaoTEF();
    if (comunicacao < 2 || comunicacao > 4 || !c.TEFDiscadaAtiva) return ViaCartaoTEF::Nenhuma;
    const GerenciadorTEF* doTipo = tipo == 4 ? &c.Redecard : tipo == 5 ? &c.VisaNet : tipo == 6 ? &c.TecBan : nullptr;
    if (!doTipo || !doTipo->ativo) return ViaCartaoTEF::Nenhuma;
    if (gerenciador) *gerenciador = GerenciadorFixo(comunicacao);
    return ViaCartaoTEF::Discada;
}

void InicieTransacoesCartao() { QFile::remove(caminho(PastaTEF(), QStringLiteral("CUPOM.NFO"))); }

ResultadoCartaoTEF RealizeTransacaoCartao(const PedidoCartaoTEF& pedido) {
    ResultadoCartaoTEF r;
    r.via = ViaDaFormaPagamento(pedido.formaPagamento, &r.gerenciador);
    r.documento = pedido.documento;
    if (r.via == ViaCartaoTEF::Dedicada) {
        const int32_t documento = frmMain().ModoDFe() ? 0 : pedido.documento;
        r.codigo = TfrmTEFDedicada_Main::RealizeVenda(documento, pedido.formaPagamento, r.arquivoControle, r.dadosCartao,
                                                      pedido.valor);
        r.aprovado = r.codigo >= 1;
        QStringList controle;
        if (r.aprovado && CarregueArquivoTexto(r.arquivoControle, controle)) {
            r.documento = TextoToInteiro(CampoControle(controle, QStringLiteral("NUMERO_CF:")));
            r.nsu = CampoControle(controle, QStringLiteral("133:"));
            r.dadosPagamento = DadosCartaoControle(controle);
        }
        return r;
    }
    if (r.via != ViaCartaoTEF::Discada) return r;
    RegFormaPagamento f;
    ReturnFormaPagamento_ByIndex(pedido.formaPagamento, f);
    const QString numero = QString::number(pedido.documento);
    const TEFDisc_Requisicao requisicao{QStringLiteral("CRT"), numero, ValorToTexto(pedido.valor)};
    const ConfiguracaoTEF& c = configuracaoTEF();
    QDir().mkpath(PastaTEF());
    // A sale has one dial-up card line; its list is written again with each transaction.
    QFile::remove(caminho(PastaTEF(), QStringLiteral("CUPOM.NFO")));
    r.codigo = TEFDisc_Transacao(requisicao, PastaTEF(), r.gerenciador.req, r.comprovante, false,
                                 IntToStrZeros(2, pedido.linha), c.Timeout, r.gerenciador.resp);
    if (r.codigo != ResultadoTEFDiscada::Ok) {
        MostreMensagem(TEFDisc_MensagemErro(r.codigo));
        return r;
    }
    r.aprovado = true;
    r.nsu = TEFDisc_Campo(QStringLiteral("012-000"));
    r.dadosCartao = r.comprovante.join(QStringLiteral("\r\n"));
    GraveCupomNFO(numero, {LinhaCupomNFO{pedido.linha, pedido.formaPagamento, f.leia<"DESCRICAOFISCAL">().trimmed(),
                                         ValorToTexto(pedido.valor), int(f.leia<"TIPO">())}});
    return r;
}

bool TroqueFormaCartaoDiscado(int linha, int32_t formaPagamento) {
    QString cupom;
    QList<LinhaCupomNFO> linhas;
    RegFormaPagamento f;
    if (!LeiaCupomNFO(cupom, linhas) || !ReturnFormaPagamento_ByIndex(formaPagamento, f)) return false;
    for (LinhaCupomNFO& l : linhas) {
        if (l.linha != linha) continue;
        // The list starts again with this line's entry under its new form.
        l.formaPagamento = formaPagamento;
        l.descricaoFiscal = f.leia<"DESCRICAOFISCAL">().trimmed();
        l.tipo = f.leia<"TIPO">();
        return GraveCupomNFO(cupom, {l});
    }
    return false;
}

bool FinalizeTransacoesCartao(int32_t documento, QList<QPair<int, QString>>* nsus) {
    const int dedicada = TfrmTEFDedicada_Main::PrintComprovanteSITEF({}, documento, true);
    const bool discada = TEFDiscada_ImprimaComprovantes(nsus);
    return (dedicada == 0 || dedicada == -1) && discada;
}

void DesfacaTransacoesCartao(const ResultadoCartaoTEF& resultado) {
    if (!resultado.aprovado) return;
    if (resultado.via == ViaCartaoTEF::Dedicada) TfrmTEFDedicada_Main::DesfacaTransacoesVenda(resultado.documento);
    else if (resultado.via == ViaCartaoTEF::Discada)
        TEFDisc_RecuperePendente(PastaTEF(), resultado.gerenciador.resp, resultado.gerenciador.req);
}

void RecupereTransacoesTEFPendentes() {
    TEFDedicada_NaoConfirmePendentes();
    TEFDisc_RecupereTodosPendentes();
}

void EncerreTEF() {
    TEFDedicadaStatusFechar();
    TfrmTEFDedicada_Main::ArquiveArquivosSITEF();
}
