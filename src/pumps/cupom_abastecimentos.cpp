#include "pumps/cupom_abastecimentos.h"

#include "common/bloqueio_teclado.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "common/caminhos.h"
#include "printers/impfiscal.h"
#include "pumps/impressao_automatica.h"
#include "pumps/venda_abastecimentos.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"

#include <QFile>
#include <QList>

namespace {

// The pending fueling as the sale takes it; false when it is gone, settled or has no nozzle.
bool leiaAbastecimentoCupom(int32_t id, AbastecimentoVenda& venda) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryAUT(q, t);
    q->definaSQL(QStringLiteral("select BICO, PPL, VOLUME, VALOR, ENCERRANTE, DATA, HORA, CHAVE_ABASTECIMENTO, "
                                "CODIGO_VENDEDOR from ABASTECIMENTOS where INDEXFIELD = :ID and DELETED = 'F' and "
                                "coalesce(CODIGO_CUPOM_BAIXA, 0) = 0"));
    q->parametro(QStringLiteral("ID"), id);
    if (!q->abra() || q->eof()) return false;
    RegBico bico;
    if (!ReturnBico_ByHexa(q->campo(QStringLiteral("BICO")).texto().trimmed(), bico)) return false;
    venda.CodigoVendaBico = bico.leia<"CodigoVenda">();
    venda.PrecoUnitario = q->campo(QStringLiteral("PPL")).valor();
    venda.Quantidade = q->campo(QStringLiteral("VOLUME")).valor();
    venda.Valor_ = q->campo(QStringLiteral("VALOR")).valor();
    venda.Encerrante = q->campo(QStringLiteral("ENCERRANTE")).valor();
    venda.Data = DiaSerialToData(q->campo(QStringLiteral("DATA")).inteiro());
    venda.Hora = MinutosToHora(q->campo(QStringLiteral("HORA")).inteiro());
    venda.Chave = q->campo(QStringLiteral("CHAVE_ABASTECIMENTO")).valor().bruto() / 10000;
    venda.CodigoGravacao = id;
    venda.Vendedor = q->campo(QStringLiteral("CODIGO_VENDEDOR")).inteiro();
    return true;
}

// The screen pays the coupon by itself in the form given: cash as every automatic closing, any
// other form filled as the document's fixed form, in full, without stopping.
bool fecheNaForma(TelaVendas& tela, int32_t forma) {
    QString descricao;
    if (forma == ReturnFormaDinheiro(descricao)) return tela.FecheVendaEmDinheiro();
    const ServicosVendas& sv = servicosVendas();
    tela.FormaPagamentoDefinida = forma;
    tela.FechamentoAutomaticoDinheiro = true;
    BloqueioTecladoMouse bloqueio;
    const bool fechado = sv.FecheCupom && sv.FecheCupom();
    tela.FechamentoAutomaticoDinheiro = false;
    tela.FormaPagamentoDefinida = 0;
    return fechado;
}

}  // namespace

std::function<int()>& verificacaoPapelCupomAbastecimento() {
    static std::function<int()> f = [] {
        const EstadoMain& e = frmMain();
        if (e.PortaECF <= 0 || QFile::exists(caminho(e.PastaPrograma, QStringLiteral("CHECAGEMFIMBOBINA.OFF")))) return -1;
        return ImpFiscal_VerificaPapel();
    };
    return f;
}

int EA_EmitaCupomAbastecimento(TelaVendas& tela, int32_t forma, const QString& codigos) {
    RegFormaPagamento f;
    if (!ReturnFormaPagamento_ByIndex(forma, f)) {
        MostreMensagem(QStringLiteral("Forma de pagamento passada como parâmetro inválida!"));
        return 1;
    }
    // Cash, cheques and the other forms; a card form would need a transaction nobody is there for.
    const int tipo = f.leia<"TIPO">();
    if (tipo != 1 && tipo != 2 && tipo != 3 && tipo != 7) {
        MostreMensagem(QStringLiteral("A forma de pagamento ") + f.leia<"DESCRICAO">().trimmed() +
                       QStringLiteral(" não pode ser utilizada para impressão automática de cupons!"));
        return 1;
    }
    QList<int32_t> ids;
    for (const QString& c : codigos.split(DelimitadorCampos, Qt::SkipEmptyParts))
        if (c.toInt() > 0) ids << c.toInt();
    if (ids.isEmpty()) {
        MostreMensagem(QStringLiteral("Nenhum abastecimento válido foi passado como parâmetro!"));
        return 1;
    }
    // The automatic printing strip shows the paper's state; without it little paper goes on and
    // too little stops the coupon.
    const int papel = verificacaoPapelCupomAbastecimento() ? verificacaoPapelCupomAbastecimento()() : -1;
    ImpressaoAutomaticaCupom* strip = ImpressaoAutomaticaCupom::instancia();
    if (strip) {
        strip->Papel = papel == 1   ? QStringLiteral("Impressora com pouco papel. Prepare a substituição da bobina!")
                       : papel == 2 ? QStringLiteral("Quantidade insuficiente de papel. Troque a bobina!")
                                    : QString();
        if (strip->aoMudar) strip->aoMudar();
    }
    if (papel == 2) {
        if (!strip) MostreMensagem(QStringLiteral("Quantidade insuficiente de papel para este procedimento! Troque a bobina!"));
        return 1;
    }
    const int32_t marca = frmMain().NumeroPDV + TBDAut::BaseMarcacao;
    QList<int32_t> marcados;
    const auto desfaca = [&](const QString& mensagem, int resultado) {
        // The coupon goes, and its fuelings go back to the list free.
        if (tela.CupomAbertoNaTela())
            if (const auto& cancele = servicosVendas().CanceleCupomForcado) cancele();
        for (const int32_t id : marcados) DesmarqueAbastecimento(id);
        TBDAut::instancia().LiberarSelecoesPDV(frmMain().NumeroPDV);
        if (!mensagem.isEmpty()) MostreMensagem(mensagem);
        return resultado;
    };
    // Every fueling is held for this till before the coupon opens: one held elsewhere (another
    // till, a handheld) stops the coupon before anything is printed.
    QList<AbastecimentoVenda> vendas;
    for (const int32_t id : ids) {
        AbastecimentoVenda venda;
        int32_t dono = 0;
        if (!leiaAbastecimentoCupom(id, venda) || (dono = ReserveParaEstePDV(id)) != frmMain().NumeroPDV ||
            (dono = MarqueAbastecimentoReservado(id)) != marca)
            return desfaca(AvisoAbastecimentoIndisponivel(dono), 1);
        marcados << id;
        vendas << venda;
    }
    for (const AbastecimentoVenda& venda : vendas)
        if (!tela.VendaAbastecimento(venda))
            return desfaca(QStringLiteral("Erro ao vender itens no cupom fiscal!"), tela.CupomAbertoNaTela() ? 2 : 1);
    if (!fecheNaForma(tela, forma)) {
        return desfaca(QStringLiteral("Erro ao fechar cupom fiscal ou ECF bloqueada até 00:00 devido a emissão da "
                                      "REDUÇÃO Z!"),
                       2);
    }
    return 0;
}
