// The discount at closing: spread over the items without a discount, in proportion to their
// totals, registered item by item on the fiscal printer and in the open document.
#include "payment/desconto_fechamento.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "coupon/opn.h"
#include "payment/config_pagamento.h"
#include "payment/tela_pagamento.h"
#include "printers/impfiscal.h"

namespace {

const Valor Centavo = Valor::deBruto(100);
const Valor Cem = Valor::deInteiro(100);

bool elegivel(const RegCupomProduto& item) {
    return !item.leia<"CANCELADO">() && item.leia<"PRODUTO_COD">() > 0 && item.leia<"DESCACRES_ITEM">().zero();
}

QString inteiro(Valor v) { return QString::number(v.parteInteira()); }

}  // namespace

QString RecusaDescontoLimitado(Valor desconto, Valor subTotal, Valor margem, Valor totalSemDesconto) {
    if (desconto.bruto() < 0) return QStringLiteral("Não é possível dar um desconto com valor negativo!");
    if (desconto >= subTotal)
        return QStringLiteral("Não é possível dar um desconto com valor superior ou igual ao total da venda!");
    const Valor maximo = ArredondeValor(2, subTotal.vezes(margem).divididoPor(Cem));
    if (desconto > maximo)
        return QStringLiteral("ATENÇÃO\rValor do desconto concedido ultrapassa a margem \rmáxima permitida de ") +
               inteiro(margem) + QStringLiteral("% (R$") + ValorToTexto(maximo) + QStringLiteral(").");
    const Valor limite = totalSemDesconto < maximo ? totalSemDesconto : maximo;
    if (desconto > limite)
        return QStringLiteral("ATENÇÃO\rO valor total de ítens que ainda NÃO receberam desconto nesta venda é de R$ ") +
               ValorToTextoMilhar(2, limite) + QStringLiteral(". Portanto, o desconto máximo de ") + inteiro(margem) +
               QStringLiteral("% só poderá ser aplicado neste montante.");
    return {};
}

Valor LeiaDescontoDigitado(const QString& texto, Valor subTotal) {
    if (!texto.contains('%')) return TextoToValor(texto.trimmed());
    QString semPorcento = texto;
    semPorcento.remove('%');
    const Valor percentual = TextoToValor(semPorcento.trimmed());
    if (percentual.bruto() <= 0 || percentual >= Cem) return Valor();
    return ArredondeValor(2, subTotal.vezes(percentual).divididoPor(Cem));
}

Valor PecaDescontoLimitado(Valor margem, Valor subTotal, Valor totalSemDesconto) {
    if (frmMain().ModeloECF != 11 && frmMain().ModeloECF != 16) return Valor();
    PedidoOperador p;
    p.tipo = TipoPedido::Texto;
    p.titulo = QStringLiteral("Desconto");
    p.texto = QStringLiteral("Digite o valor em reais ou percentual seguido de %.");
    for (;;) {
        const RespostaOperador r = operador().responda(p);
        if (r.codigo != mrOk) return Valor();
        const Valor desconto = LeiaDescontoDigitado(r.texto, subTotal);
        const QString recusa = RecusaDescontoLimitado(desconto, subTotal, margem, totalSemDesconto);
        if (recusa.isEmpty()) return desconto;
        MostreMensagem(recusa);
        p.valorInicial = r.texto;
    }
}

Valor TelaPagamento::TotalItensSemDesconto() const {
    Valor total;
    if (c_.buffer)
        for (const RegCupomProduto& item : c_.buffer->itens())
            if (elegivel(item)) total += item.leia<"TOTAL">();
    return total;
}

void TelaPagamento::DescontoFechamento() {
    const Valor semDesconto = TotalItensSemDesconto();
    if (semDesconto.bruto() <= 0) {
        MostreErro(QStringLiteral("ATENÇÃO\r\rDesconto já foi aplicado em TODOS os ítens desta venda!"));
        return;
    }
    if (frmMain().IntegracaoScannTechAtiva && frmMain().DescontoPromocionalScannTech.bruto() > 0) {
        MostreErro(QStringLiteral("ATENÇÃO\r\rEsta venda já recebeu desconto promocional e não poderá receber um "
                                  "novo desconto!"));
        return;
    }
    const Valor margem = configPagamento().MargemDescontoFechamento;
    const Valor desconto = c_.servicos.descontoLimitado ? c_.servicos.descontoLimitado(margem, semDesconto)
                                                        : PecaDescontoLimitado(margem, subTotalTela(), semDesconto);
    if (desconto.bruto() <= 0) return;
    btnOk_ = btnCancel_ = forma1Habilitado_ = false;
    status_ = QStringLiteral("Aguarde enquanto o desconto é registrado nos ítens...");
    const bool rateado = RateieDescontoFechamento(desconto);
    btnOk_ = btnCancel_ = forma1Habilitado_ = true;
    status_.clear();
    // Refused before anything was registered: the payment screen stays as it was.
    if (!rateado && !resultado_.descontoRateado) return;
    if (!fechada_) cancele();
}

bool TelaPagamento::RateieDescontoFechamento(Valor desconto) {
    const Valor base = TotalItensSemDesconto();
    if (base.bruto() <= 0 || !c_.buffer) {
        MostreErro(QStringLiteral("ATENÇÃO\r\rDesconto já foi aplicado anteriormente em TODOS os ítens desta venda!"));
        return false;
    }
    struct Parte {
        RegCupomProduto item;
        Valor total, parte;
    };
    const Valor percentual = desconto.vezes(Cem).divididoPor(base);
    QList<Parte> partes;
    Valor dado;
    for (const RegCupomProduto& item : c_.buffer->itens()) {
        if (dado >= desconto) break;
        if (!elegivel(item)) continue;
        const Valor t = item.leia<"TOTAL">();
        Valor s = t.vezes(percentual).divididoPor(Cem).corte(2);
        if (s > t) s = t - Centavo;
        if (s.bruto() < 0) continue;
        if (s > desconto - dado) s = desconto - dado;
        dado += s;
        partes << Parte{item, t, s};
    }
    // The cents the proportion left out, one item at a time, while an item keeps more than one.
    for (bool deu = true; deu && dado < desconto;) {
        deu = false;
        for (Parte& p : partes) {
            if (dado >= desconto) break;
            if (p.total - p.parte > Centavo) {
                p.parte += Centavo;
                dado += Centavo;
                deu = true;
            }
        }
    }
    // Every item keeps at least one cent: a discount the items cannot take whole is not given
    // short, it is refused before anything is registered.
    if (dado < desconto) {
        MostreErro(QStringLiteral("ATENÇÃO\r\rO desconto de R$ ") + ValorToTextoMilhar(2, desconto) +
                   QStringLiteral(" não pode ser rateado entre os ítens desta venda, pois cada ítem deve manter ao "
                                  "menos R$ 0,01. O desconto máximo possível é de R$ ") +
                   ValorToTextoMilhar(2, dado) + QStringLiteral(". Desconto NÃO concedido!"));
        return false;
    }
    bool ok = true;
    EstadoMain& m = frmMain();
    for (Parte& p : partes) {
        if (p.parte < Centavo) continue;
        const uint16_t numero = p.item.leia<"NUMERO_ITEM">();
        if (!m.ModoDFe() && m.PortaECF > 0 && !ImpFiscal_AcrescimoDescontoItem(numero, p.parte)) {
            MostreErro(QStringLiteral("Erro ao registrar rateio de desconto no item nº ") + QString::number(numero) +
                       QStringLiteral(". Processo abortado!"));
            ok = false;
            break;
        }
        RegCupomProduto& item = p.item;
        const Valor liquido = p.total - p.parte;
        // The item keeps the price it was sold at: its share is a discount on it (a unit price
        // worked back from the net total would not give the total again, and the electronic
        // document would be refused).
        item.grave<"TOTAL">(liquido);
        item.grave<"DESCACRES_ITEM">(item.leia<"DESCACRES_ITEM">() - p.parte);
        if (c_.servicos.exibaItem) c_.servicos.exibaItem(item);
        const bool gravado = c_.servicos.graveItemAberto ? c_.servicos.graveItemAberto(item)
                                                         : OPN_WriteCupomProdutos(*c_.buffer, item);
        if (!gravado)
            m.SystemLog(QStringLiteral("Desconto no fechamento: item ") + QString::number(numero) +
                        QStringLiteral(" não regravado no documento aberto"));
    }
    Valor subTotal;
    if (c_.servicos.calculeSubTotal) {
        subTotal = c_.servicos.calculeSubTotal();
    } else {
        for (const RegCupomProduto& item : c_.buffer->itens())
            if (!item.leia<"CANCELADO">()) subTotal += item.leia<"TOTAL">();
    }
    c_.subTotal = subTotal;
    resultado_.descontoRateado = true;
    feche(-1);
    return ok;
}
