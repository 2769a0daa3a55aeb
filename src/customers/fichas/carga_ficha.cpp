#include "customers/fichas/carga_ficha.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "customers/fichas/conta_prevenda.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/travas_fichas.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <algorithm>

namespace {

struct ItemLidoFicha {
    ItemFichaVenda item;
    bool cancelado = false;
};

class RegistrandoItensFicha {
public:
    explicit RegistrandoItensFicha(VendaFicha& v) : v_(v) { v_.definaRegistrandoItensFicha(true); }
    ~RegistrandoItensFicha() { v_.definaRegistrandoItensFicha(false); }

private:
    VendaFicha& v_;
};

}  // namespace

bool RegistreFichaNoCupom(VendaFicha& venda, int64_t chave, bool contaCliente) {
    if (venda.fichasDaVenda().contains(chave)) {
        MostreInformacao(QStringLiteral("Esta CONTA já foi registrada neste cupom fiscal!"));
        return false;
    }
    const QString semAcesso = QStringLiteral("Não foi possível acessar a tabela \"%1\" para leitura dos ítens. "
                                             "Verifique a conexão de rede com o servidor dos PDVs.");
    QList<ItemLidoFicha> itens;
    int32_t ultimoNumero = 0;
    QString identificacao;
    int32_t vendedorFicha = 0;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        t->SomenteLeitura = true;
        q->definaSQL(QStringLiteral("select * from DOCAUX_MAIN where TIPO='0' and INDEXFIELD=:INDEXFIELD"));
        q->parametro(QStringLiteral("INDEXFIELD"), chave);
        if (!q->abra()) {
            MostreMensagem(semAcesso.arg(QStringLiteral("DOCAUX_MAIN")));
            return false;
        }
        if (q->eof()) {
            MostreMensagem(QStringLiteral("CONTA-CLIENTE passada como parâmetro NÃO encontrada!"));
            return false;
        }
        const int32_t dono = q->campo(QStringLiteral("BLOQUEADO_PDV")).inteiro();
        const int32_t status = q->campo(QStringLiteral("STATUS")).inteiro();
        identificacao = q->campo(QStringLiteral("IDENTIFICACAO")).texto().trimmed();
        vendedorFicha = q->campo(QStringLiteral("VENDEDOR")).inteiro();
        q->feche();
        if (dono != 0 && dono != frmMain().NumeroPDV) {
            MostreFichaEmUso(identificacao, dono);
            return false;
        }
        // A tab settled, merged or cancelled since the list was read is not sold again.
        if (status != 0) {
            MostreInformacao(QStringLiteral("ATENÇÃO\r\rO status atual desta CONTA-CLIENTE não permite sua visualização!"));
            return false;
        }
        if (!AbraItensFicha(QString(), *q, chave)) {
            MostreMensagem(semAcesso.arg(QStringLiteral("DOCAUX_ITENS")));
            return false;
        }
        for (; !q->eof(); q->proximo()) {
            ItemLidoFicha l;
            ItemFichaVenda& i = l.item;
            const auto c = [&](const char* nome) { return q->campo(QString::fromLatin1(nome)); };
            i.tipo = c("TIPO_ITEM").inteiro();
            i.vendedor = c("VENDEDOR").inteiro();
            i.codigoBarras = Valor::deInteiro(c("CODIGO_BARRAS").inteiro64());
            i.preco = c("PRECO_UNITARIO").valor();
            i.quantidade = c("QUANTIDADE").valor();
            i.descontoAcrescimo = c("DESCACRES_ITEM").valor();
            i.ficha = chave;
            i.caracteristica = c("FOOD_CARACTERISTICA").texto();
            i.impressaoCozinha = c("FOOD_DATAHORA_IMPCOZ").valor();
            i.origem = c("TRANSF_DOCAUX_ORIGEM").inteiro64();
            i.sequenciaPedido = c("DATAHORA_SEQUENCIA_PEDIDO").valor();
            i.statusProducao = c("STATUS_PRODUCAO").inteiro();
            l.cancelado = c("STATUS_ITEM").texto() != QLatin1String("0");
            ultimoNumero = std::max(ultimoNumero, c("NUMERO_ITEM").inteiro());
            itens << l;
        }
    }
    if (itens.isEmpty()) {
        if (!contaCliente || !BloqueiePV(chave)) return false;
        venda.contaCarregada(identificacao);
        GuardeUltimoItemCarregadoFicha(chave, 0);
        return true;
    }
    // The one gate against a second sale: the database lock, taken only when the tab is free or
    // already this PDV's.
    if (!BloqueiePV(chave)) return false;
    venda.contaCarregada(identificacao);

    RegistrandoItensFicha registrando(venda);
    for (const ItemLidoFicha& l : itens) {
        // A cancelled kit is not sold; an account shows it, so that its save writes it back.
        if (!contaCliente && l.cancelado && l.item.tipo == 4) continue;
        if (!venda.registreItem(l.item)) {
            MostreMensagem(QStringLiteral(
                "Erro ao registrar venda dos ítens no cupom fiscal! Cancele o CUPOM MANUALMENTE e tente novamente!"));
            return false;
        }
        if (l.cancelado && !venda.canceleUltimoItem()) {
            MostreMensagem(QStringLiteral(
                "Erro ao cancelar venda de ítem no cupom fiscal! Cancele o CUPOM MANUALMENTE e tente novamente!"));
            return false;
        }
    }
    // What the sale now holds of the tab: the account's save rewrites these and keeps the rest.
    GuardeUltimoItemCarregadoFicha(chave, ultimoNumero);
    // The charge belongs to the settlement, never to the account the pre-sale work keeps.
    ItemFichaVenda taxa;
    if (!contaCliente && venda.taxaServico(identificacao, taxa)) {
        taxa.vendedor = vendedorFicha;
        if (!venda.registreItem(taxa))
            MostreMensagem(QStringLiteral("Erro ao registrar TAXA DE SERVIÇO no cupom fiscal! Por favor, faça-a manualmente!"));
    }
    return true;
}
