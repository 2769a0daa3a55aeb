#include "partners/orcamentos/orcamentos_habilis.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "registry/produtos/produtos.h"

#include <QScopeGuard>

namespace {

const char* const ErroRegistro = "Erro ao registrar venda dos ítens no cupom fiscal!";

bool servidor() { return frmMain().BDServerConectado; }

void atencao(const QString& texto) { TfrmMyTimerDialog::MostreAtencao(texto); }

}  // namespace

bool LeiaOrcamentosEmAberto(QList<OrcamentoAberto>& orcamentos) {
    orcamentos.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select HABILIS_ORCAMENTO.GRID, HABILIS_ORCAMENTO.DATA, HABILIS_ORCAMENTO.HORA, "
                                "HABILIS_ORCAMENTO.CARTAO, HABILIS_ORCAMENTO_PRODUTO.VALOR from HABILIS_ORCAMENTO "
                                "join HABILIS_ORCAMENTO_PRODUTO on HABILIS_ORCAMENTO_PRODUTO.ORCAMENTO = HABILIS_ORCAMENTO.GRID "
                                "where HABILIS_ORCAMENTO.STATUS = 'A'"));
    if (!BD().FB_OpenQuery(*q)) {
        MostreInformacao(QStringLiteral("Erro SQL ao retornar os orçamentos em aberto."));
        return false;
    }
    for (; !q->eof(); q->proximo()) {
        const int64_t grid = q->campo("GRID").inteiro64();
        const Valor valor = q->campo("VALOR").valor();
        auto it = std::find_if(orcamentos.begin(), orcamentos.end(), [grid](const OrcamentoAberto& o) { return o.grid == grid; });
        if (it != orcamentos.end()) {
            it->total += valor;
            continue;
        }
        OrcamentoAberto o;
        o.grid = grid;
        o.data = q->campo("DATA").inteiro();
        o.hora = q->campo("HORA").inteiro();
        o.cartao = q->campo("CARTAO").texto();
        o.total = valor;
        orcamentos << o;
    }
    return true;
}

bool LeiaItensOrcamento(int64_t orcamento, QList<ItemOrcamento>& itens) {
    itens.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select GRID, PRODUTO, QUANTIDADE, VALOR, VLR_DESC_PRODUTO, HORA, PRECO_UNIT, BICO, "
                                "INDEXFIELD_PEMUAUT from HABILIS_ORCAMENTO_PRODUTO where ORCAMENTO = :ORCAMENTO and "
                                "CANCELAR = 'F' order by GRID"));
    q->parametro("ORCAMENTO", orcamento);
    if (!BD().FB_OpenQuery(*q)) {
        MostreInformacao(QStringLiteral("Erro SQL ao retornar os itens do orçamento."));
        return false;
    }
    for (; !q->eof(); q->proximo()) {
        ItemOrcamento i;
        i.grid = q->campo("GRID").inteiro64();
        i.produto = q->campo("PRODUTO").inteiro64();
        i.quantidade = q->campo("QUANTIDADE").valor().corte(3);
        i.valor = q->campo("VALOR").valor().corte(2);
        i.desconto = q->campo("VLR_DESC_PRODUTO").valor().corte(2);
        i.hora = q->campo("HORA").inteiro();
        i.preco = q->campo("PRECO_UNIT").valor().corte(2);
        i.bico = q->campo("BICO").inteiro();
        i.abastecimento = q->campo("INDEXFIELD_PEMUAUT").inteiro();
        itens << i;
    }
    return true;
}

int SelecioneOrcamentoPorCartao(const QList<OrcamentoAberto>& orcamentos, const QString& cartao) {
    const QString maiusculo = UpperCaseAcentuado(cartao);
    for (int i = 0; i < orcamentos.size(); ++i)
        if (orcamentos[i].cartao == cartao || orcamentos[i].cartao == maiusculo) return i;
    return -1;
}

int32_t PDVBloqueandoOrcamento(int64_t orcamento, bool avisar) {
    if (!servidor()) return 0;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select CARTAO, BLOQUEADO_PDV from HABILIS_ORCAMENTO where GRID = :GRID"));
    q->parametro("GRID", orcamento);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return 0;
    const int32_t pdv = q->campo("BLOQUEADO_PDV").inteiro();
    if (pdv != 0 && avisar)
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                         QStringLiteral("O orçamento do cartão ") + q->campo("CARTAO").texto().trimmed() +
                                             QStringLiteral(" está sendo utilizada neste momento no PDV nº ") +
                                             QString::number(pdv) + QStringLiteral(" e NÃO poderá ser acessado!"),
                                         bdOk, mrOk, 3, 0, 0);
    return pdv;
}

bool BloqueieOrcamento(int64_t orcamento) {
    if (!servidor() || PDVBloqueandoOrcamento(orcamento, true) != 0) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update HABILIS_ORCAMENTO set BLOQUEADO_PDV = :PDV where GRID = :GRID and "
                                "(BLOQUEADO_PDV = 0 or BLOQUEADO_PDV is null)"));
    q->parametro("PDV", frmMain().NumeroPDV);
    q->parametro("GRID", orcamento);
    // The update alone decides: another till that took the quote in between leaves no row changed.
    if (BD().FB_ExecQueryProtegidoSilencioso(*q, *t) && q->linhasAfetadas() == 1) return true;
    atencao(QStringLiteral("O status do orçamento selecionado NÃO pode ser alterado (bloqueado por outro PDV)!"));
    return false;
}

bool DesbloqueieOrcamento(int64_t orcamento) {
    if (!servidor() || !frmMain().IntegracaoHabilis) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update HABILIS_ORCAMENTO set BLOQUEADO_PDV = 0 where BLOQUEADO_PDV = :BLOQUEADO_PDV and "
                                "GRID = :GRID"));
    q->parametro("BLOQUEADO_PDV", frmMain().NumeroPDV);
    q->parametro("GRID", orcamento);
    if (BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) return true;
    atencao(QStringLiteral("Erro SQL ao desbloquear o ORÇAMENTO selecionado."));
    return false;
}

void LibereBloqueiosDoPDV() {
    if (!servidor()) return;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update HABILIS_ORCAMENTO set BLOQUEADO_PDV = 0 where BLOQUEADO_PDV = :BLOQUEADO_PDV and "
                                "STATUS <> 'F'"));
    q->parametro("BLOQUEADO_PDV", frmMain().NumeroPDV);
    BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}

bool LibereOrcamentosDoCupom(int32_t cupom, QString& cartao) {
    cartao.clear();
    if (!servidor() || !frmMain().IntegracaoHabilis) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select CARTAO from HABILIS_ORCAMENTO where INDEXFIELD_CUPOM_MAIN = :INDEXFIELD_CUPOM_MAIN"));
    q->parametro("INDEXFIELD_CUPOM_MAIN", cupom);
    if (!BD().FB_OpenQuery(*q)) {
        atencao(QStringLiteral("Erro SQL ao recuperar o ORÇAMENTO selecionado."));
        return false;
    }
    if (q->eof()) return false;
    cartao = q->campo("CARTAO").texto().trimmed();
    q->feche();
    q->definaSQL(QStringLiteral("update HABILIS_ORCAMENTO set BLOQUEADO_PDV = 0, INDEXFIELD_CUPOM_MAIN = 0, STATUS = 'A' "
                                "where INDEXFIELD_CUPOM_MAIN = :INDEXFIELD_CUPOM_MAIN"));
    q->parametro("INDEXFIELD_CUPOM_MAIN", cupom);
    if (BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) return true;
    atencao(QStringLiteral("Erro SQL ao recuperar o ORÇAMENTO selecionado."));
    return false;
}

QString CartaoDoAbastecimentoOrcado(int32_t abastecimento) {
    if (!servidor()) return {};
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select HABILIS_ORCAMENTO.CARTAO from HABILIS_ORCAMENTO_PRODUTO join HABILIS_ORCAMENTO on "
                                "HABILIS_ORCAMENTO.GRID = HABILIS_ORCAMENTO_PRODUTO.ORCAMENTO where "
                                "HABILIS_ORCAMENTO_PRODUTO.INDEXFIELD_PEMUAUT = :INDEXFIELD and HABILIS_ORCAMENTO.STATUS = 'A'"));
    q->parametro("INDEXFIELD", abastecimento);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return {};
    return q->campo("CARTAO").texto().trimmed();
}

namespace {

QString placaDoOrcamento(int64_t orcamento) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select PLACA from HABILIS_ORCAMENTO where GRID = :GRID"));
    q->parametro("GRID", orcamento);
    if (!BD().FB_OpenQuery(*q)) {
        atencao(QStringLiteral("Erro SQL ao retornar o cliente relacionado ao orçamento selecionado."));
        return {};
    }
    return q->eof() ? QString() : q->campo("PLACA").texto().trimmed();
}

// The quote's items as the sale takes them, every one checked before the first is entered. A
// product no longer in the file is left out, as the Habilis system may name one the till never
// had; a product the sale cannot take refuses the whole quote.
bool prepareItens(int64_t orcamento, const QList<ItemOrcamento>& itens, QList<ItemExterno>& produtos,
                  QList<AbastecimentoOrcado>& abastecimentos) {
    for (const ItemOrcamento& i : itens) {
        RegProduto p;
        if (i.produto <= 0 || i.produto > INT32_MAX || !ReturnProdutoMain_ByIndex(int32_t(i.produto), p)) continue;
        if (i.abastecimento > 0) {
            abastecimentos.append({i.abastecimento, i.bico});
            continue;
        }
        ItemExterno e;
        e.codigoBarras = Valor::deInteiro(p.leia<"CODIGOBARRA">().parteInteira());
        e.tipo = p.leia<"TIPO">();
        if (e.codigoBarras <= Valor() || (e.tipo != 0 && e.tipo != 2) || i.quantidade <= Valor()) {
            atencao(QStringLiteral("ATENÇÃO\r\rO ítem \"") + p.leia<"DESCRICAO">().trimmed() +
                    QStringLiteral("\" do orçamento não pode ser vendido no PDV.\r\rNenhum ítem do orçamento foi registrado "
                                   "no cupom fiscal."));
            return false;
        }
        e.preco = i.preco;
        e.quantidade = i.quantidade;
        e.total = i.valor;
        e.desconto = i.desconto;
        e.orcamento = orcamento;
        produtos << e;
    }
    std::stable_sort(abastecimentos.begin(), abastecimentos.end(), [](const AbastecimentoOrcado& a, const AbastecimentoOrcado& b) {
        return a.bico != b.bico ? a.bico < b.bico : a.abastecimento < b.abastecimento;
    });
    return true;
}

void retireItens(VendaItensExternos& venda, int quantos) {
    for (int k = 0; k < quantos; ++k) venda.canceleUltimoItem();
}

}  // namespace

bool VendaOrcamento(VendaItensExternos& venda, int64_t orcamento) {
    venda.definaRegistrando(true);
    const auto fim = qScopeGuard([&venda] { venda.definaRegistrando(false); });
    if (!BloqueieOrcamento(orcamento)) return false;
    QList<ItemOrcamento> itens;
    QList<ItemExterno> produtos;
    QList<AbastecimentoOrcado> abastecimentos;
    if (!LeiaItensOrcamento(orcamento, itens) || !prepareItens(orcamento, itens, produtos, abastecimentos) ||
        (produtos.isEmpty() && abastecimentos.isEmpty())) {
        // Nothing of it is in the sale: the other tills may take it.
        DesbloqueieOrcamento(orcamento);
        return false;
    }
    int entrados = 0;
    for (const ItemExterno& e : produtos) {
        if (!venda.registreItem(e)) {
            retireItens(venda, entrados);
            DesbloqueieOrcamento(orcamento);
            atencao(QString::fromUtf8(ErroRegistro) +
                    QStringLiteral(" Os ítens do orçamento foram retirados do cupom; tente novamente."));
            return false;
        }
        ++entrados;
    }
    if (!abastecimentos.isEmpty() && !venda.vendaAbastecimentos(abastecimentos, orcamento)) {
        // The fuelings that went in are the sale's last items: out with the products.
        while (venda.canceleUltimoItem()) {}
        DesbloqueieOrcamento(orcamento);
        atencao(QString::fromUtf8(ErroRegistro) +
                QStringLiteral(" Os ítens do orçamento foram retirados do cupom; tente novamente."));
        return false;
    }
    if (!venda.clienteIdentificado()) {
        const QString placa = placaDoOrcamento(orcamento);
        if (!placa.isEmpty()) venda.identifiqueClientePorPlaca(placa);
    }
    return true;
}
