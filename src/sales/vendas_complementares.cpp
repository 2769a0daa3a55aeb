// The complementary sales of a shift closing in the electronic-document modes: the quantities the
// totalizers and the stock count show as sold without a document are rung up here, through the
// screen's own item entry, and each document is closed in cash and checked as stored.
#include "cash/fechamento/exclusividade_fechamento.h"
#include "common/bloqueio_teclado.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"
#include "sales/config_vendas.h"
#include "sales/tela_vendas.h"

#include <exception>

namespace {

const QString TituloVendasComplementares = QString::fromUtf8("EMISSÃO AUTOMÁTICA PARA ENCERRAMENTO DO TURNO");
const QString FimMensagemComplementar =
    QString::fromUtf8("da venda complementar gerada a partir do processo de fechamento do turno!");

// A document above this is refused without the consumer's identification.
Valor LimiteDocumentoComplementar() {
    return frmMain().UF == QLatin1String("MG") ? Valor::deInteiro(2999) : Valor::deInteiro(9999);
}

// The item code, price and description of a mark; an empty code when its records are missing.
void ItemDaPendencia(const PendenciaVendaComplementar& p, QString& codigo, Valor& preco, QString& descricao) {
    RegProduto produto;
    if (p.tipo == 0) {
        RegBico bico;
        if (!ReturnBico_ByIndex(p.codigo, bico) ||
            !ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), produto))
            return;
        codigo = QString::number(bico.leia<"CodigoVenda">());
    } else if (p.tipo == 1) {
        if (!ReturnProdutoMain_ByIndex(p.codigo, produto)) return;
        codigo = QString::number(produto.leia<"CODIGOBARRA">().parteInteira());
    } else {
        return;
    }
    preco = produto.leia<"VENDAFINAL">();
    descricao = produto.leia<"DESCRICAO">().trimmed();
}

}  // namespace

bool TelaVendas::StartAUTOMACAOTimer() {
    if (!frmMain().ModoDFe() || !PendenciaVendaNestaMaquina(caixa())) return true;
    EmitindoVendasComplementares = true;
    bool emitidas = false;
    try {
        emitidas = EmitaVendasComplementaresFechamento(caixa());
    } catch (const std::exception&) {
        emitidas = false;
    }
    EmitindoVendasComplementares = false;
    if (!emitidas)
        TfrmMyTimerDialog::MostreDialogo(
            TituloVendasComplementares,
            QString::fromUtf8("ATENÇÃO\r\rO processo de encerramento do turno foi abortado devido a problema na emissão "
                              "automática das vendas.\r\rPor favor, verifique o erro apresentado e repita o processo "
                              "de fechamento assim que possível."),
            bdOk, mrOk, 0, 0, mrOk);
    return emitidas;
}

bool TelaVendas::EmitaVendasComplementaresFechamento(int32_t caixa) {
    if (!frmMain().ModoDFe()) return false;
    ConfigEmissaoAutomatica config;
    QList<PendenciaVendaComplementar> pendencias;
    if (!TomePendenciasVendaComplementar(caixa, pendencias)) return false;
    TfrmMyTimerDialog::MostreDialogo(
        TituloVendasComplementares,
        QString::fromUtf8("ATENÇÃO\r\rO sistema fará a seguir a emissão automática das vendas geradas a partir do "
                          "processo de fechamento do turno.\r\rESTE PROCESSO PODE DEMORAR ALGUNS MINUTOS E NÃO DEVE "
                          "SER INTERROMPIDO. POR FAVOR, AGUARDE!"),
        bdOk, mrOk, 0, 0, mrOk);
    const Valor limite = LimiteDocumentoComplementar();
    bool cheio = false;
    for (const PendenciaVendaComplementar& p : pendencias) {
        QString codigo, descricao;
        Valor preco;
        ItemDaPendencia(p, codigo, preco, descricao);
        if (codigo.isEmpty()) {
            TfrmMyTimerDialog::MostreMensagem(
                QString::fromUtf8("ATENÇÃO\r\rNÃO foi possível abrir informações do produto tipo \"") +
                QString::number(p.tipo) + QString::fromUtf8("\" de código \"") + QString::number(p.codigo) +
                QStringLiteral("\" para registro ") + FimMensagemComplementar);
            continue;
        }
        Valor restante = p.quantidade;
        while (restante.bruto() != 0) {
            const Valor subTotal = SubTotal();
            Valor valor = ArredondeValor(2, restante.vezes(preco));
            Valor quantidade = restante;
            if (limite < subTotal + valor) {
                valor = limite - subTotal;
                quantidade = TextoToValor3Dec(ValorToTexto3Dec(valor.divididoPor(preco)));
                cheio = true;
            }
            const bool parte = quantidade != restante;
            RegistreItemVendaComplementar(codigo, p.encerrante, valor, preco, quantidade);
            // The screen takes the quantity that reaches the value, which may be a thousandth above
            // the run's own: a part cut at the limit leaves what the screen did not sell; the rest
            // of a mark goes whole in its one item.
            quantidade = parte ? quantidadeComplementar_ : restante;
            if (SubTotal() != subTotal + valor) {
                TfrmMyTimerDialog::MostreMensagem(
                    QString::fromUtf8("ATENÇÃO\r\rNÃO foi possível registrar a venda do item \"") + codigo +
                    QStringLiteral(". ") + descricao + QStringLiteral("\" para registro ") + FimMensagemComplementar +
                    QStringLiteral(" Registro do item abortado!"));
                break;
            }
            restante -= quantidade;
            if (restante.bruto() < 0) restante = Valor();
            if (cheio && !FecheEConfiraVendaComplementar()) return false;
        }
    }
    if (SubTotal().bruto() <= 0) return true;
    return FecheEConfiraVendaComplementar();
}

bool TelaVendas::RegistreItemVendaComplementar(const QString& codigo, Valor encerrante, Valor valor, Valor preco,
                                               Valor quantidade, bool quantidadeAutomacao) {
    focalize(CampoVenda::Cod);
    ClearItemFields();
    pnDescontoItem_ = false;
    definaTexto(CampoVenda::Cod, codigo);
    QdeAutomacao_ = EncerranteAutomacao_ = QStringLiteral("0,000");
    HoraAutomacao_.clear();
    DataAutomacao_.clear();
    ChaveAbastecimento_.clear();
    CodExit();
    definaTexto(CampoVenda::VendaFinal, ValorToTexto3Dec(preco));
    definaTexto(CampoVenda::Total, ValorToTexto(valor));
    definaTexto(CampoVenda::Qde, ValorToTexto3Dec(quantidade));
    TotalExit();
    quantidadeComplementar_ = TextoToValor3Dec(texto(CampoVenda::Qde));
    EncerranteAutomacao_ = ValorToTexto3Dec(encerrante);
    if (quantidadeAutomacao) QdeAutomacao_ = ValorToTexto3Dec(quantidadeComplementar_);
    if (campo(CampoVenda::Total).habilitado) focalize(CampoVenda::Total);
    AddProduto();
    LimpeFilaTeclado();
    LimpeFilaMouse();
    RegistrandoItem = false;
    return true;
}

bool TelaVendas::FecheEConfiraVendaComplementar() { return FecheEConfiraCupomFechamento(1000); }

bool TelaVendas::FecheEConfiraCupomFechamento(int esperaMs) {
    // A terminal that never stored a coupon has none before this one.
    RegCupom antes;
    const int32_t chaveAntes = ReturnUltimoCupom_ByPDV(frmMain().NumeroPDV, antes) ? antes.chave() : 0;
    const Valor subTotal = SubTotal();
    FecheVendaEmDinheiro();
    if (esperaMs > 0) AguardeMilissegundos(esperaMs);
    RegCupom depois;
    const bool lido = ReturnUltimoCupom_ByPDV(frmMain().NumeroPDV, depois);
    PrepareNovaVenda();
    return lido && depois.chave() != chaveAntes && depois.leia<"TOTAL">() == subTotal;
}

bool TelaVendas::FecheVendaEmDinheiro() {
    if (ReturnIndexFormaDinheiro() <= 0) {
        TfrmMyTimerDialog::MostreMensagem(
            QString::fromUtf8("ATENÇÃO\r\rForma de pagamento \"DINHEIRO\" NÃO encontrada para ser utilizada "
                              "comofinalizadora desta venda!"));
        return false;
    }
    const ServicosVendas& sv = servicosVendas();
    FechamentoAutomaticoDinheiro = true;
    // Unblocked whatever the outcome: a closing that failed without a message must not leave the
    // station deaf.
    BloqueioTecladoMouse bloqueio;
    const bool fechado = sv.FecheCupom && sv.FecheCupom();
    FechamentoAutomaticoDinheiro = false;
    return fechado;
}
