// What the sales screen does for a food till: the production characteristics of an item ("+"
// on the grid) and the settings of the account asked before its first item.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "food/caracteristicas_producao.h"
#include "food/definicoes_conta.h"
#include "food/food_cfg.h"
#include "sales/frmvendas_main.h"
#include "sales/tela_vendas.h"
#include "sales/touch/menu_touch.h"

// --- Production characteristics of a food item -------------------------------------------------

int64_t TelaVendas::contaFoodNaTela() const {
    const TfrmVendas_Main* forma = frmVendas_Main();
    return forma && forma->menuTouch() ? forma->menuTouch()->pnDAV_Numero : 0;
}

bool TelaVendas::ReturnStatusProducaoItem(uint16_t numeroItem, int32_t& status, int64_t conta) {
    status = -1;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringList{QStringLiteral("select STATUS_PRODUCAO, STATUS_ITEM"), QStringLiteral("from DOCAUX_ITENS"),
                             QStringLiteral("where INDEXFIELD = :INDEXFIELD"), QStringLiteral("  and NUMERO_ITEM = :NUMERO_ITEM")});
    q->parametro("INDEXFIELD", conta);
    q->parametro("NUMERO_ITEM", int32_t(numeroItem));
    if (!q->abra()) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Erro SQL ao retornar o status de produção do item."));
        return false;
    }
    if (q->eof()) return false;
    status = q->campo(QStringLiteral("STATUS_ITEM")).inteiro() == 9 ? 10 : q->campo(QStringLiteral("STATUS_PRODUCAO")).inteiro();
    buffer_.BUFFER_GraveStatusProducao(numeroItem, status);
    return true;
}

bool TelaVendas::AssocieCaracteristicasItem(int linha) {
    if (!frmMain().ModoFood) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral(
            "Funcionalidade de característica para produção do ITEM inativa! Entre em contato com a Pemu Sistemas para "
            "maiores informações sobre o módulo de food-service."));
        return false;
    }
    if (!lista_.emUso(linha)) return false;
    if (lista_.vermelha(linha)) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Este item já foi cancelado - associação de característica NÃO permitida!"));
        return false;
    }
    if (TextoToInteiro(lista_.celula(ColunaLista::Tipo, linha)) != 0) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Este tipo de produto NÃO permite definição de características para produção!"));
        return false;
    }
    int32_t status = -1;
    ReturnStatusProducaoItem(uint16_t(lista_.numeroItem(linha)), status, contaFoodNaTela());
    if (status == 1 || status == 2 || status == 9) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral(
            "O item selecionado está em produção ou já foi produzido. Inclusão de caracteristicas NÃO permitida."));
        return false;
    }
    QString escolhidas = lista_.celula(ColunaLista::Caracteristicas, linha);
    const EscolhaCaracteristicas e = SelecioneCaracteristicasItem(TextoToValor(lista_.celula(ColunaLista::Codigo, linha)), escolhidas);
    if (e == EscolhaCaracteristicas::SemCaracteristicas) return false;
    if (e == EscolhaCaracteristicas::Confirmada) lista_.defina(ColunaLista::Caracteristicas, linha, escolhidas);
    // On the last item the operator goes on with the next code.
    if (linha == lista_.ReturnLinhaUltimoItem()) {
        focalize(CampoVenda::Cod);
        selecione(CampoVenda::Cod);
    }
    mudou();
    return e == EscolhaCaracteristicas::Confirmada;
}

QVector<CaracteristicaItem> TelaVendas::caracteristicasItens() const {
    QVector<CaracteristicaItem> linhas;
    for (int r = 0; r < lista_.linhas(); ++r) {
        if (TextoToInteiro(lista_.celula(ColunaLista::Produto, r)) <= 0 || TextoToInteiro(lista_.celula(ColunaLista::Tipo, r)) != 0)
            continue;
        const QString texto = lista_.celula(ColunaLista::Caracteristicas, r);
        if (texto.isEmpty()) continue;
        // Split at the byte the pick list's choice is joined with, one row per characteristic.
        for (const QString& c : SepareCaracteristicasItem(texto))
            if (!c.trimmed().isEmpty()) linhas << CaracteristicaItem{r, c};
    }
    return linhas;
}

// --- The account's settings before its first item -----------------------------------------------

void TelaVendas::EditeDefinicoesContaNaTela() {
    const TfrmVendas_Main* forma = frmVendas_Main();
    const MenuTouchVendas* touch = forma ? forma->menuTouch() : nullptr;
    if (!touch) return;
    QList<ItemConferencia> itens;
    for (const RegCupomProduto& i : buffer_.itens())
        itens << ItemConferencia{i.leia<"PRODUTO_DESC">(), i.leia<"PRODUTO_CODBARRAS">(), i.leia<"QUANTIDADE">(),
                                 i.leia<"TOTAL">(), i.leia<"CANCELADO">()};
    EditeDefinicoesConta(touch->pnDAV_Numero, touch->pnDAV_ID, itens);
}

bool TelaVendas::DefinaContaClienteAntesDoItem() {
    if (!frmMain().ModoPV || !opcoesGeraisFood().DefinicoesContaNaAberturaMesa) return false;
    if (lista_.linhaAtual() != 1 || !lista_.celula(ColunaLista::Numero, 1).isEmpty()) return false;
    EditeDefinicoesContaNaTela();
    return true;
}
