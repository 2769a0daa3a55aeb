#include "customers/fichas/conta_prevenda.h"

#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/travas_fichas.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <QHash>

#include <algorithm>

namespace {

const QString TabelaMain = QStringLiteral("\"DOCAUX_MAIN\"");
const QString TabelaItens = QStringLiteral("\"DOCAUX_ITENS\"");
const QString ErroCommitConta = QStringLiteral("Erro SQL COMMIT ao finalizar transação!");

// The print times an item keeps while its number stays.
struct ImpressoesItemConta {
    Valor cozinha, cancelamento;
};

const QStringList ColunasItemConta = {
    QStringLiteral("INDEXFIELD, TIPO, NUMERO_ITEM, STATUS_ITEM, TIPO_ITEM, VENDEDOR, CODIGO_ITEM, CODIGO_BARRAS, DESCRICAO_ITEM,"),
    QStringLiteral("PRECO_UNITARIO, QUANTIDADE, DESCACRES_ITEM, VALOR_ITEM, CODIGO_ABASTECIMENTO, ENCERRANTE_FINAL, CHECKSUM,"),
    QStringLiteral("FOOD_CARACTERISTICA, FOOD_DATAHORA_IMPCOZ, TRANSF_DOCAUX_ORIGEM, STATUS_PRODUCAO, DATAHORA_SEQUENCIA_PEDIDO, "
                   "ID_PEDIDO_PRODUTO"),
};
const QStringList ValoresItemConta = {
    QStringLiteral(":INDEXFIELD, '0', :NUMERO_ITEM, :STATUS_ITEM, :TIPO_ITEM, :VENDEDOR, :CODIGO_ITEM, :CODIGO_BARRAS,"),
    QStringLiteral(":DESCRICAO_ITEM, :PRECO_UNITARIO, :QUANTIDADE, :DESCACRES_ITEM, :VALOR_ITEM, 0, 0, 0,"),
    QStringLiteral(":FOOD_CARACTERISTICA, :FOOD_DATAHORA_IMPCOZ, :TRANSF_DOCAUX_ORIGEM, :STATUS_PRODUCAO,"),
    QStringLiteral(":DATAHORA_SEQUENCIA_PEDIDO, :ID_PEDIDO_PRODUTO"),
};

void definaItemConta(Consulta& q, int64_t chave, const ItemContaPreVenda& i, const QString& status, Valor cozinha,
                     int32_t pedido) {
    const RegCupomProduto& p = i.item;
    q.parametro(QStringLiteral("INDEXFIELD"), chave);
    q.parametro(QStringLiteral("NUMERO_ITEM"), int32_t(p.leia<"NUMERO_ITEM">()));
    q.parametro(QStringLiteral("STATUS_ITEM"), status);
    q.parametro(QStringLiteral("TIPO_ITEM"), int32_t(p.leia<"TIPOITEM">()));
    q.parametro(QStringLiteral("VENDEDOR"), int32_t(p.leia<"VENDEDOR_CODPEMU">()));
    q.parametro(QStringLiteral("CODIGO_ITEM"), p.leia<"PRODUTO_CODPEMU">());
    q.parametro(QStringLiteral("CODIGO_BARRAS"), p.leia<"PRODUTO_CODBARRAS">());
    q.parametro(QStringLiteral("DESCRICAO_ITEM"), p.leia<"PRODUTO_DESC">());
    q.parametro(QStringLiteral("PRECO_UNITARIO"), p.leia<"PRECO_VENDA">());
    q.parametro(QStringLiteral("QUANTIDADE"), p.leia<"QUANTIDADE">());
    q.parametro(QStringLiteral("DESCACRES_ITEM"), p.leia<"DESCACRES_ITEM">());
    q.parametro(QStringLiteral("VALOR_ITEM"), p.leia<"TOTAL">());
    q.parametro(QStringLiteral("FOOD_CARACTERISTICA"), i.caracteristica);
    q.parametro(QStringLiteral("FOOD_DATAHORA_IMPCOZ"), cozinha);
    q.parametro(QStringLiteral("TRANSF_DOCAUX_ORIGEM"), i.origem);
    q.parametro(QStringLiteral("STATUS_PRODUCAO"), p.leia<"STATUS_PRODUCAO">());
    q.parametro(QStringLiteral("DATAHORA_SEQUENCIA_PEDIDO"), p.leia<"DATAHORA_SEQUENCIA_PEDIDO">());
    q.parametro(QStringLiteral("ID_PEDIDO_PRODUTO"), pedido);
}

bool insiraItemConta(Consulta& q, int64_t chave, const ItemContaPreVenda& i, int32_t pedido,
                     const ImpressoesItemConta* antes) {
    q.feche();
    q.definaSQL(QStringList{QStringLiteral("insert into DOCAUX_ITENS (") + ColunasItemConta.join(QString()) +
                                QStringLiteral(", DATAHORA_IMPRESSAOCANCELAMENTO)"),
                            QStringLiteral("values (") + ValoresItemConta.join(QString()) +
                                QStringLiteral(", :DATAHORA_IMPRESSAOCANCELAMENTO)")});
    definaItemConta(q, chave, i, i.item.leia<"CANCELADO">() ? QStringLiteral("9") : QStringLiteral("0"),
                    antes ? antes->cozinha : i.impressaoCozinha, pedido);
    q.parametro(QStringLiteral("DATAHORA_IMPRESSAOCANCELAMENTO"), antes ? antes->cancelamento : Valor());
    RegistreSQLDebugFicha(q);
    return q.execute();
}

// Every item of the account, each with its order number and its copy in the time-out table; the
// print times an item already had are kept. Tells whether a listed product is among them.
bool insiraItensConta(Consulta& q, int64_t chave, const ContaPreVenda& conta,
                      const QHash<int32_t, ImpressoesItemConta>* impressoes, bool& listado) {
    for (const ItemContaPreVenda& i : conta.itens) {
        if (!listado &&
            conta.produtosListados.contains(QString::number(i.item.leia<"PRODUTO_CODBARRAS">().parteInteira())))
            listado = true;
        const int32_t pedido = BD().FB_ProximoGenID(q, QStringLiteral("DOCAUX_ITENS_G1"));
        PREVENDA_GraveItemTimeOut(chave, i, pedido);
        const ImpressoesItemConta* antes = nullptr;
        if (impressoes) {
            const auto it = impressoes->constFind(int32_t(i.item.leia<"NUMERO_ITEM">()));
            if (it != impressoes->constEnd()) antes = &*it;
        }
        if (!insiraItemConta(q, chave, i, pedido, antes)) return false;
    }
    return true;
}

QHash<int64_t, int32_t>& ultimosItensCarregados() {
    static QHash<int64_t, int32_t> h;
    return h;
}

// The tab another till took or a coupon settled since this till loaded it: its operator learns
// who holds it, or that it can no longer be written.
void avisoContaIndisponivel(Consulta& q, int64_t chave) {
    q.feche();
    q.definaSQL(QStringLiteral("select STATUS, BLOQUEADO_PDV, IDENTIFICACAO from DOCAUX_MAIN where INDEXFIELD=:INDEXFIELD and TIPO='0'"));
    q.parametro(QStringLiteral("INDEXFIELD"), chave);
    if (q.abra() && !q.eof() && q.campo(QStringLiteral("STATUS")).inteiro() == 0) {
        const int32_t dono = q.campo(QStringLiteral("BLOQUEADO_PDV")).inteiro();
        const QString identificacao = q.campo(QStringLiteral("IDENTIFICACAO")).texto();
        q.feche();
        if (dono != 0 && dono != frmMain().NumeroPDV) {
            MostreFichaEmUso(identificacao, dono);
            return;
        }
    }
    q.feche();
    MostreMensagem(QStringLiteral("Erro SQL na atualização do valor total do DAV na tabela ") + TabelaMain);
}

// An existing account written from the sale in one transaction: the header first, only while the
// account is open and free or this till's (its row then waits out a handheld's item being
// added); the items this till loaded replaced by the sale's, the ones added since kept after
// them; the account gone when no item is left. The key, or 0 after the message.
int64_t graveContaExistente(const ContaPreVenda& conta, bool& listado, const char* origem) {
    const int64_t chave = conta.chave;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->EsperaBloqueio = true;
    const auto falhe = [&](const QString& mensagem) {
        t->desfaca();
        if (!mensagem.isEmpty()) MostreMensagem(mensagem);
        return int64_t(0);
    };
    if (!t->inicie()) return 0;
    q->definaSQL(QStringList{QStringLiteral("update DOCAUX_MAIN"), QStringLiteral("set VALOR_TOTAL = :VALOR_TOTAL,"),
                             QStringLiteral("    BLOQUEADO_PDV = 0,"),
                             QStringLiteral("    DATAHORA_ULTIMA_ALTERACAO = :AGORA"),
                             QStringLiteral("where INDEXFIELD = :INDEXFIELD"), QStringLiteral("  and TIPO = '0' "),
                             QStringLiteral("  and STATUS = 0"), QStringLiteral("  and BLOQUEADO_PDV in (0, :EU)")});
    q->parametro(QStringLiteral("VALOR_TOTAL"), conta.subTotal);
    q->parametro(QStringLiteral("AGORA"), ReturnSegundosAgora());
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    q->parametro(QStringLiteral("EU"), frmMain().NumeroPDV);
    RegistreSQLDebugFicha(*q);
    if (!q->execute()) return falhe(QStringLiteral("Erro SQL na atualização do valor total do DAV na tabela ") + TabelaMain);
    // Another till took the account, or a coupon settled it, since this till loaded it: writing
    // now would drop what the other did.
    if (q->linhasAfetadas() != 1) {
        t->desfaca();
        avisoContaIndisponivel(*q, chave);
        return 0;
    }
    const int32_t ultimo = UltimoItemCarregadoFicha(chave);
    QHash<int32_t, ImpressoesItemConta> impressoes;
    q->feche();
    q->definaSQL(QStringList{QStringLiteral("select NUMERO_ITEM, FOOD_DATAHORA_IMPCOZ, DATAHORA_IMPRESSAOCANCELAMENTO"),
                             QStringLiteral("from DOCAUX_ITENS"),
                             QStringLiteral("where INDEXFIELD = :INDEXFIELD and TIPO = '0'")});
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    RegistreSQLDebugFicha(*q);
    if (!q->abra()) return falhe(QStringLiteral("Erro SQL na leitura dos itens existentes na tabela ") + TabelaItens);
    for (; !q->eof(); q->proximo()) {
        const int32_t numero = q->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
        if (ultimo >= 0 && numero > ultimo) continue;
        impressoes.insert(numero, {q->campo(QStringLiteral("FOOD_DATAHORA_IMPCOZ")).valor(),
                                   q->campo(QStringLiteral("DATAHORA_IMPRESSAOCANCELAMENTO")).valor()});
    }
    q->feche();
    q->definaSQL(QStringLiteral("DELETE FROM DOCAUX_ITENS WHERE TIPO='0' AND INDEXFIELD=:INDEXFIELD") +
                 (ultimo >= 0 ? QStringLiteral(" AND NUMERO_ITEM <= :ULTIMO") : QString()));
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    if (ultimo >= 0) q->parametro(QStringLiteral("ULTIMO"), ultimo);
    RegistreSQLDebugFicha(*q);
    if (!q->execute()) return falhe(QStringLiteral("Erro SQL na exclusão dos itens existentes na tabela ") + TabelaItens);
    if (ultimo >= 0) {
        // Items added since the load follow the sale's, in their order, and count in the total.
        int32_t maior = 0;
        for (const ItemContaPreVenda& i : conta.itens) maior = std::max<int32_t>(maior, i.item.leia<"NUMERO_ITEM">());
        q->feche();
        q->definaSQL(QStringLiteral("update DOCAUX_ITENS set NUMERO_ITEM = NUMERO_ITEM - :ULTIMO + :MAIOR "
                                    "where TIPO='0' and INDEXFIELD=:INDEXFIELD and NUMERO_ITEM > :ULTIMO"));
        q->parametro(QStringLiteral("ULTIMO"), ultimo);
        q->parametro(QStringLiteral("MAIOR"), maior);
        q->parametro(QStringLiteral("INDEXFIELD"), chave);
        RegistreSQLDebugFicha(*q);
        if (!q->execute()) return falhe(QStringLiteral("Erro SQL na exclusão dos itens existentes na tabela ") + TabelaItens);
        q->feche();
        q->definaSQL(QStringList{
            QStringLiteral("update DOCAUX_MAIN set VALOR_TOTAL = VALOR_TOTAL + coalesce((select sum(VALOR_ITEM)"),
            QStringLiteral("  from DOCAUX_ITENS where TIPO='0' and INDEXFIELD=:INDEXFIELD and STATUS_ITEM='0'),"),
            QStringLiteral("  0) where TIPO='0' and INDEXFIELD=:INDEXFIELD"),
        });
        q->parametro(QStringLiteral("INDEXFIELD"), chave);
        RegistreSQLDebugFicha(*q);
        if (!q->execute()) return falhe(QStringLiteral("Erro SQL na atualização do valor total do DAV na tabela ") + TabelaMain);
    }
    if (!insiraItensConta(*q, chave, conta, &impressoes, listado))
        return falhe(QStringLiteral("Erro SQL na inclusão de itens na tabela ") + TabelaItens);
    if (conta.itens.isEmpty()) {
        // An account left without any item goes; one that others added to stays with their items.
        q->feche();
        q->definaSQL(QStringLiteral("select count(*) as ITENS from DOCAUX_ITENS where TIPO='0' and INDEXFIELD=:INDEXFIELD"));
        q->parametro(QStringLiteral("INDEXFIELD"), chave);
        if (!q->abra()) return falhe(QStringLiteral("Erro SQL na leitura dos itens existentes na tabela ") + TabelaItens);
        const bool vazia = q->campo(QStringLiteral("ITENS")).inteiro() == 0;
        q->feche();
        if (vazia) {
            q->definaSQL(QStringLiteral("DELETE FROM DOCAUX_MAIN WHERE INDEXFIELD=:INDEXFIELD AND TIPO='0' "));
            q->parametro(QStringLiteral("INDEXFIELD"), chave);
            RegistreSQLDebugFicha(*q);
            if (!q->execute()) return falhe(QStringLiteral("Erro SQL na exclusão de registro na tabela ") + TabelaMain);
            frmMain().SystemLog(QString::fromLatin1(origem) + QStringLiteral(" - EXCLUSÃO DA COMANDA INDEXFIELD: ") +
                                QString::number(chave));
        }
    }
    if (!t->confirme()) return falhe(ErroCommitConta);
    ultimosItensCarregados().remove(chave);
    return chave;
}

// A new account of the sale's items; its key or 0.
int64_t graveContaNova(const ContaPreVenda& conta, bool& listado) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const auto falhe = [&](const QString& mensagem) {
        t->desfaca();
        if (!mensagem.isEmpty()) MostreMensagem(mensagem);
        return int64_t(0);
    };
    const int64_t chave = BD().FB_ProximoGenID(*q, QStringLiteral("DOCAUX_PV"));
    if (chave <= 0) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rErro ao atribuir novo código sequencial para a CONTA-CLIENTE.\r"
                                      "Verifique as conexões de rede com o banco de dados servidor dos PDVs e tente "
                                      "novamente!"));
        return 0;
    }
    const Valor servidor = BD().FB_DataHoraServidor(*q);
    if (!t->inicie()) return 0;
    q->feche();
    q->definaSQL(QStringList{
        QStringLiteral("INSERT INTO DOCAUX_MAIN (INDEXFIELD, TIPO, BLOQUEADO_PDV, IDENTIFICACAO, FICHA_MESA, MODULO_ORIGEM, "
                       "MODULO_CODIGO, DATAHORA_CRIACAO, VENDEDOR, CAIXA, STATUS, "),
        QStringLiteral(" DAV_DESTINO, INDEXFIELD_CUPOM, NUMERO_ECF, COO, NUMEROSERIE_ECF, VALOR_TOTAL, OBSERVACAO, CHECKSUM, "
                       "DATAHORA_ABERTURA, DATAHORA_ULTIMA_ALTERACAO) VALUES ("),
        QStringLiteral(":INDEXFIELD, '0', 0, :IDENTIFICACAO, 0, 0, 0, :CRIACAO, :VENDEDOR, :CAIXA, 0,"),
        QStringLiteral(" 0, 0, 0, 0, '', :VALOR_TOTAL, '', 0, :CRIACAO, :AGORA)"),
    });
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    q->parametro(QStringLiteral("IDENTIFICACAO"), conta.identificacao);
    q->parametro(QStringLiteral("CRIACAO"), servidor);
    q->parametro(QStringLiteral("VENDEDOR"), conta.vendedor);
    q->parametro(QStringLiteral("CAIXA"), conta.caixa);
    q->parametro(QStringLiteral("VALOR_TOTAL"), conta.subTotal);
    q->parametro(QStringLiteral("AGORA"), ReturnSegundosAgora());
    RegistreSQLDebugFicha(*q);
    if (!q->execute()) return falhe(QStringLiteral("Erro SQL na inclusão de novo registro na tabela ") + TabelaMain);
    if (!insiraItensConta(*q, chave, conta, nullptr, listado))
        return falhe(QStringLiteral("Erro SQL na inclusão de itens na tabela ") + TabelaItens);
    if (!t->confirme()) return falhe(ErroCommitConta);
    return chave;
}

}  // namespace

void PREVENDA_GraveItemTimeOut(int64_t chave, const ItemContaPreVenda& item, int32_t pedido) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringList{QStringLiteral("insert into DOCAUX_ITENS_TIMEOUT (") + ColunasItemConta.join(QString()) +
                                 QStringLiteral(")"),
                             QStringLiteral("values (") + ValoresItemConta.join(QString()) + QStringLiteral(")")});
    definaItemConta(*q, chave, item, QStringLiteral("9"), item.impressaoCozinha, pedido);
    if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t))
        frmMain().SystemLog(QStringLiteral("Cópia do item da CONTA-CLIENTE ") + QString::number(chave) +
                            QStringLiteral(" em DOCAUX_ITENS_TIMEOUT não gravada"));
}

void PREVENDA_GraveContaTimeOut(const QString& identificacao, int32_t vendedor, int64_t chave, Valor criacao,
                                int32_t caixa, Valor total) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringList{
        QStringLiteral("INSERT INTO DOCAUX_MAIN_TIMEOUT (INDEXFIELD, TIPO, BLOQUEADO_PDV, IDENTIFICACAO, FICHA_MESA,"),
        QStringLiteral("  MODULO_ORIGEM, MODULO_CODIGO, DATAHORA_CRIACAO, DATAHORA_ABERTURA, VENDEDOR, CAIXA, STATUS,"),
        QStringLiteral("  DAV_DESTINO, INDEXFIELD_CUPOM, NUMERO_ECF, COO, NUMEROSERIE_ECF, VALOR_TOTAL, OBSERVACAO,"),
        QStringLiteral("  CHECKSUM, DATAHORA_ULTIMA_ALTERACAO)"),
        QStringLiteral("values (:INDEXFIELD, '0', 0, :IDENTIFICACAO, 0, 0, 0, :CRIACAO, :CRIACAO, :VENDEDOR, :CAIXA, 0,"),
        QStringLiteral("  0, 0, 0, 0, '', :VALOR_TOTAL, '', 0, 0)"),
    });
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    q->parametro(QStringLiteral("IDENTIFICACAO"), identificacao);
    q->parametro(QStringLiteral("CRIACAO"), criacao);
    q->parametro(QStringLiteral("VENDEDOR"), vendedor);
    q->parametro(QStringLiteral("CAIXA"), caixa);
    q->parametro(QStringLiteral("VALOR_TOTAL"), total);
    if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t))
        frmMain().SystemLog(QStringLiteral("Cópia da CONTA-CLIENTE ") + QString::number(chave) +
                            QStringLiteral(" em DOCAUX_MAIN_TIMEOUT não gravada"));
}

void GuardeUltimoItemCarregadoFicha(int64_t chave, int32_t numero) { ultimosItensCarregados().insert(chave, numero); }

int32_t UltimoItemCarregadoFicha(int64_t chave) { return ultimosItensCarregados().value(chave, -1); }

int64_t PREVENDA_SaveToDisk(const ContaPreVenda& conta, bool* produtoListado) {
    bool listado = false;
    int64_t salva = 0;
    if (conta.chave > 0) salva = graveContaExistente(conta, listado, "PREVENDA_SaveToDisk");
    else if (!conta.itens.isEmpty()) salva = graveContaNova(conta, listado);
    if (produtoListado) *produtoListado = listado;
    // The lock file goes even when the save failed: the account is free for the other tills.
    ApagueArquivo(ArquivoTravaFicha(conta.identificacao));
    return salva;
}

int64_t PREVENDA_DeleteSeVazia(int64_t chave, bool semItens) {
    if (!semItens || chave <= 0) return 0;
    ContaPreVenda conta;
    conta.chave = chave;
    bool listado = false;
    const int64_t gravada = graveContaExistente(conta, listado, "PREVENDA_DeleteSeVazia");
    if (gravada <= 0) return 0;
    // Kept because others added to it meanwhile: not deleted.
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("select INDEXFIELD from DOCAUX_MAIN where INDEXFIELD=:INDEXFIELD and TIPO='0'"));
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    return q->abra() && q->eof() ? chave : 0;
}
