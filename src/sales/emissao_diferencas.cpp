// The coupons a shift closing emits on a fiscal printer: the litres the totalizers show as sold
// without a coupon, one coupon per nozzle, and the counted-stock shortages in one coupon, each rung
// up through the screen's own item entry and closed in cash.
#include "cash/fechamento/partes_fechamento.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"
#include "sales/config_vendas.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"

namespace {

const QString AbrindoCupomFechamento = QStringLiteral("Abrindo cupom fiscal, aguarde...");
const QString FechandoCupomFechamento = QStringLiteral("Fechando cupom fiscal, aguarde...");
const QString ErroAberturaCupomFechamento = QString::fromUtf8(
    "Erro ao abrir cupom fiscal!\r1. Verifique se a impressora fiscal está ligada e on-line.\r2. Certifique-se que a "
    "Redução Z ainda não foi emitido hoje.\r3. Verifique se a impressora possui papel suficiente para impressão.");
const QString ErroFechamentoCupomFechamento =
    QString::fromUtf8("Erro ao fechar cupom fiscal ou ECF bloqueada até 00:00 devido a emissão da REDUÇÃO Z!");

// What a run changes on the screen and the station, put back however it ends.
class EmissaoFechamentoEmCurso {
public:
    EmissaoFechamentoEmCurso(TelaVendas& tela, bool diferenca, bool& clienteDiferenca)
        : tela_(tela), clienteDiferenca_(clienteDiferenca) {
        ConfigVendas& c = configVendas();
        subTotalImpressora_ = c.LerSubTotalDoCupomDaImpressoraFiscal;
        // The litres are sold at the value that reaches their rounded total: a printer that rounds
        // the item may make it a cent more, which the screen takes from its subtotal.
        c.LerSubTotalDoCupomDaImpressoraFiscal = true;
        tela_.EmitindoCuponsFechamento = true;
        clienteDiferenca_ = diferenca;
        BloqueieTecladoMouse();
    }
    ~EmissaoFechamentoEmCurso() {
        // A coupon left half-made is taken off the printer before the screen is given back.
        if (tela_.CupomAbertoNaTela())
            if (const auto& cancele = servicosVendas().CanceleCupomForcado) cancele();
        frmMain().ProcessandoFechar();
        configVendas().LerSubTotalDoCupomDaImpressoraFiscal = subTotalImpressora_;
        tela_.EmitindoCuponsFechamento = false;
        clienteDiferenca_ = false;
        DesbloqueieTecladoMouse();
    }
    EmissaoFechamentoEmCurso(const EmissaoFechamentoEmCurso&) = delete;
    EmissaoFechamentoEmCurso& operator=(const EmissaoFechamentoEmCurso&) = delete;

private:
    ConfigEmissaoAutomatica config_;
    TelaVendas& tela_;
    bool& clienteDiferenca_;
    bool subTotalImpressora_ = false;
};

void MostreAvisoFechamento(const QString& texto) {
    DesbloqueieTecladoMouse();
    MostreInformacao(texto);
    BloqueieTecladoMouse();
}

// The shift of the screen and its responsible: both must still be readable.
bool CaixaAtivoLegivel(int32_t caixa, bool avisar) {
    RegCaixaTotal turno;
    FuncionarioVenda responsavel;
    if (CaixaTotalAberto(caixa, turno) && FuncionarioPorIndice(turno.leia<"RESPONSAVEL">(), responsavel)) return true;
    if (avisar) MostreAvisoFechamento(QStringLiteral("Erro ao abrir informações do caixa ativo!"));
    return false;
}

bool FormaDinheiroExiste() {
    if (ReturnIndexFormaDinheiro() > 0) return true;
    MostreAvisoFechamento(QString::fromUtf8("Forma de pagamento DINHEIRO não encontrada!"));
    return false;
}

// The nozzle, price and item code of a difference line; false (after its message) when the line
// cannot be sold.
struct ItemFechamento {
    QString codigo;
    Valor preco;
    int32_t bico = 0;
};

bool LeiaBicoDiferenca(int32_t chave, ItemFechamento& item) {
    RegBico bico;
    RegProduto produto;
    if (!ReturnBico_ByIndex(chave, bico)) {
        MostreAvisoFechamento(QString::fromUtf8("Não foi possível registrar a venda do bico ID ") +
                              QString::number(chave) + QStringLiteral("!"));
        return false;
    }
    if (!ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), produto)) {
        MostreAvisoFechamento(QString::fromUtf8("Não foi possível registrar a venda do bico ") +
                              QString::number(bico.leia<"CodigoVenda">()) + QStringLiteral("!"));
        return false;
    }
    item.bico = bico.leia<"CodigoVenda">();
    item.codigo = QString::number(item.bico);
    item.preco = produto.leia<"VENDAFINAL">();
    return true;
}

bool LeiaProdutoEstoque(int32_t chave, ItemFechamento& item) {
    RegProduto produto;
    if (chave <= 0 || !ReturnProdutoMain_ByIndex(chave, produto)) {
        MostreAvisoFechamento(QString::fromUtf8("Não foi possível registrar a venda do produtos ID ") +
                              QString::number(chave) + QStringLiteral("!"));
        return false;
    }
    item.codigo = QString::number(produto.leia<"CODIGOBARRA">().parteInteira());
    item.preco = produto.leia<"VENDAFINAL">();
    return true;
}

}  // namespace

int TelaVendas::EA_EmitaCuponsDiferencaEncerrantes(const QStringList& linhas, bool diferenca) {
    EmissaoFechamentoEmCurso emCurso(*this, diferenca, clienteDiferenca_);
    if (linhas.size() > 1)
        MostreAvisoFechamento(QString::fromUtf8("ATENÇÃO - INFORMATIVO\r\rSerão emitidos no total ") +
                              QString::number(linhas.size()) +
                              QString::fromUtf8(" cupons fiscais para o registro da venda dos ") +
                              QString::number(linhas.size()) + QStringLiteral(" bicos informados."));
    if (!FormaDinheiroExiste() || !CaixaAtivoLegivel(caixa(), true)) return 1;
    EstadoMain& e = frmMain();
    for (const QString& linha : linhas) {
        const QStringList campos = linha.split(DelimitadorCampos, Qt::SkipEmptyParts);
        const int32_t chave = TextoToInteiro(campos.value(0));
        if (chave <= 0) continue;
        // A line that cannot be sold is told and left out before its coupon is opened: a coupon
        // without items could never be closed.
        ItemFechamento item;
        if (!LeiaBicoDiferenca(chave, item)) continue;
        const Valor encerrante = TextoToValor3Dec(campos.value(2));
        e.ProcessandoAbrirSemBarra(AbrindoCupomFechamento);
        bool primeiro = true;
        // Split and valued as the closing counted them in the cash in hand.
        for (const Valor litros : ItensDiferencaEncerrante(TextoToValor3Dec(campos.value(1)))) {
            const size_t antes = documento().itens().size();
            const Valor valor = ItemDiferencaPeloValor(litros, item.preco).valor;
            RegistreItemVendaComplementar(item.codigo, encerrante.bruto() > 0 ? encerrante : Valor(), valor,
                                          item.preco, litros, encerrante.bruto() > 0);
            if (primeiro && !CupomAbertoNaTela()) {
                MostreAvisoFechamento(ErroAberturaCupomFechamento);
                return 2;
            }
            primeiro = false;
            e.ProcessandoAbrirSemBarra(
                QString::fromUtf8("Registrando abastecimentos à partir da diferença dos encerrantes, aguarde..."));
            // The printer may round the item its own way: registered is one more item.
            if (documento().itens().size() != antes + 1) {
                MostreAvisoFechamento(
                    QString::fromUtf8("Erro ao vender itens no cupom fiscal! Sistema será finalizado!"));
                return 3;
            }
        }
        e.ProcessandoAbrirSemBarra(FechandoCupomFechamento);
        if (!FecheEConfiraCupomFechamento()) {
            MostreAvisoFechamento(ErroFechamentoCupomFechamento);
            return 4;
        }
        EA_GraveLogVolumeRemanescente(linha);
    }
    PrepareNovaVenda();
    return 0;
}

int TelaVendas::EA_EmitaCupomEstoquesDigitados(const QStringList& linhas) {
    if (linhas.isEmpty()) return 0;
    if (!CaixaAtivoLegivel(caixa(), false)) return 0;
    EmissaoFechamentoEmCurso emCurso(*this, false, clienteDiferenca_);
    if (!FormaDinheiroExiste()) return 1;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(AbrindoCupomFechamento);
    bool algum = false;
    for (const QString& linha : linhas) {
        const QStringList campos = linha.split(DelimitadorCampos, Qt::SkipEmptyParts);
        ItemFechamento item;
        if (!LeiaProdutoEstoque(TextoToInteiro(campos.value(0)), item)) continue;
        const Valor quantidade = TextoToValor3Dec(campos.value(1));
        const Valor valor = ArredondeValor(2, quantidade.vezes(item.preco));
        const size_t antes = documento().itens().size();
        RegistreItemVendaComplementar(item.codigo, Valor(), valor, item.preco, quantidade);
        if (!algum && !CupomAbertoNaTela()) {
            MostreAvisoFechamento(ErroAberturaCupomFechamento);
            return 2;
        }
        algum = true;
        e.ProcessandoAbrirSemBarra(QString::fromUtf8("Registrando vendas à partir dos estoques digitados, aguarde..."));
        if (documento().itens().size() != antes + 1) {
            MostreAvisoFechamento(QStringLiteral("Erro ao vender itens no cupom fiscal!"));
            return 3;
        }
    }
    if (!algum) return 0;
    e.ProcessandoAbrirSemBarra(FechandoCupomFechamento);
    if (!FecheEConfiraCupomFechamento()) {
        MostreAvisoFechamento(ErroFechamentoCupomFechamento);
        return 4;
    }
    PrepareNovaVenda();
    return 0;
}

void TelaVendas::EA_GraveLogVolumeRemanescente(const QString& linha) {
    const QStringList campos = linha.split(DelimitadorCampos, Qt::SkipEmptyParts);
    RegBico bico;
    if (!ReturnBico_ByIndex(TextoToInteiro(campos.value(0)), bico)) return;
    EstadoMain& e = frmMain();
    const QString texto = QStringLiteral("CUPOM FISCAL DE VOLUME REMANESCENTE. BICO:") +
                          QString::number(bico.leia<"CodigoVenda">()) + QStringLiteral("  VOLUME:") +
                          ValorToTextoMilhar(3, TextoToValor3Dec(campos.value(1)));
    e.CaixaLog(caixa(), texto);
    const QString hoje = ReturnDataAtual();
    anexeLinha(e.PastaLog + QStringLiteral("REMANESCENTE ") + hoje.mid(3, 2) + hoje.mid(6, 4) + QStringLiteral(".LOG"),
               hoje + QLatin1Char(' ') + ReturnHoraAtual() + QStringLiteral("  N/S ECF ") + e.NumeroSerieECF +
                   QStringLiteral(") ") + texto);
}
