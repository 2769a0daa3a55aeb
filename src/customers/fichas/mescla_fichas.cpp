#include "customers/fichas/mescla_fichas.h"

#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <algorithm>

namespace {

struct CabecalhoMescla {
    Valor total, abertura;
    int32_t pessoas = 1;
};

// The header of a tab to merge; false after its message.
bool leiaCabecalhoMescla(Consulta& q, int64_t chave, const char* ordinal, CabecalhoMescla& c) {
    q.feche();
    q.definaSQL(QStringLiteral("select * from DOCAUX_MAIN where TIPO='0' and INDEXFIELD=:INDEXFIELD"));
    q.parametro(QStringLiteral("INDEXFIELD"), chave);
    RegistreSQLDebugFicha(q);
    if (!q.abra()) {
        MostreMensagem(QStringLiteral("Erro SELECT na tabela \"DOCAUX_MAIN\""));
        return false;
    }
    if (q.eof()) {
        MostreErro(QStringLiteral("Erro ao abrir informações da ") + QString::fromUtf8(ordinal) +
                   QStringLiteral(" CONTA-CLIENTE selecionada!"));
        return false;
    }
    if (q.campo(QStringLiteral("MODULO_ORIGEM")).inteiro() != 0) {
        MostreErro(QStringLiteral("Só podem ser mescladas CONTAS-CLIENTE originadas do sistema PEMUPDV!"));
        return false;
    }
    c.total = q.campo(QStringLiteral("VALOR_TOTAL")).valor();
    c.abertura = q.campo(QStringLiteral("DATAHORA_ABERTURA")).valor();
    c.pessoas = q.campo(QStringLiteral("FOOD_QDE_PESSOAS")).inteiro();
    q.feche();
    return true;
}

bool execute(Consulta& q, const QStringList& sql, const QList<std::pair<QString, ValorSQL>>& parametros) {
    q.feche();
    q.definaSQL(sql);
    for (const auto& [nome, valor] : parametros) q.parametro(nome, valor);
    RegistreSQLDebugFicha(q);
    return q.execute();
}

std::function<void(const char*)>& passoTransferenciaInstalado() {
    static std::function<void(const char*)> passo;
    return passo;
}

void passoTransferencia(const char* passo) {
    if (passoTransferenciaInstalado()) passoTransferenciaInstalado()(passo);
}

bool linhaPermissaoPreVenda(const QString& chave, int32_t codigo) {
    return opcoesPreVenda().Linhas.contains(chave + QString::number(codigo));
}

}  // namespace

int64_t MescleFichas(const QStringList& chaves) {
    if (!FichasDisponiveis() || chaves.size() != 2) return 0;
    const int64_t primeira = chaves[0].trimmed().toLongLong(), segunda = chaves[1].trimmed().toLongLong();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const Valor agora = BD().FB_DataHoraServidor(*q);
    CabecalhoMescla a, b;
    if (!leiaCabecalhoMescla(*q, primeira, "primeira", a) || !leiaCabecalhoMescla(*q, segunda, "segunda", b)) return 0;
    t->confirme();

    if (!t->inicie()) return 0;
    const auto falhe = [&](const QString& mensagem) {
        t->desfaca();
        if (!mensagem.isEmpty()) MostreMensagem(mensagem);
        return int64_t(0);
    };
    const int64_t nova = BD().FB_ProximoGenID(*q, QStringLiteral("DOCAUX_PV"));
    if (nova <= 0)
        return falhe(QStringLiteral("ATENÇÃO\r\rErro ao atribuir novo código sequencial para a CONTA-CLIENTE. Verifique as "
                                    "conexões de rede com o banco de dados servidor dos PDVs e tente novamente!"));
    if (!execute(*q,
                 {QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, BLOQUEADO_PDV, STATUS, DAV_DESTINO, INDEXFIELD_CUPOM,"),
                  QStringLiteral("  NUMERO_ECF, COO, CHECKSUM, NUMEROSERIE_ECF, DATAHORA_CRIACAO, FICHA_MESA, IDENTIFICACAO,"),
                  QStringLiteral("  MODULO_ORIGEM, MODULO_CODIGO, VENDEDOR, CAIXA, OBSERVACAO, FOOD_MESACOMANDA_ID, FOOD_SESSAO_ID,"),
                  QStringLiteral("  DATAHORA_ABERTURA, VALOR_TOTAL, FOOD_QDE_PESSOAS)"),
                  QStringLiteral("select :NOVA, '0', 0, 0, 0, 0, 0, 0, 0, '', :AGORA, FICHA_MESA, IDENTIFICACAO, MODULO_ORIGEM,"),
                  QStringLiteral("  MODULO_CODIGO, VENDEDOR, CAIXA, OBSERVACAO, FOOD_MESACOMANDA_ID, FOOD_SESSAO_ID,"),
                  QStringLiteral("  :ABERTURA, :TOTAL, :PESSOAS from DOCAUX_MAIN where TIPO='0' and INDEXFIELD=:PRIMEIRA")},
                 {{QStringLiteral("NOVA"), nova},
                  {QStringLiteral("AGORA"), agora},
                  {QStringLiteral("ABERTURA"), std::min(a.abertura, b.abertura)},
                  {QStringLiteral("TOTAL"), a.total + b.total},
                  {QStringLiteral("PESSOAS"), a.pessoas + b.pessoas},
                  {QStringLiteral("PRIMEIRA"), primeira}}) ||
        q->linhasAfetadas() != 1)
        return falhe(QStringLiteral("Erro SQL na inclusão de novo registro na tabela \"DOCAUX_MAIN\""));
    const QStringList marque{QStringLiteral("update DOCAUX_MAIN set DAV_DESTINO=:NOVA, STATUS=8 where TIPO='0' and INDEXFIELD=:CHAVE")};
    if (!execute(*q, marque, {{QStringLiteral("NOVA"), nova}, {QStringLiteral("CHAVE"), primeira}}))
        return falhe(QStringLiteral("Erro SQL na alteração do 1o registro mesclado na tabela \"DOCAUX_MAIN\""));
    if (!execute(*q, marque, {{QStringLiteral("NOVA"), nova}, {QStringLiteral("CHAVE"), segunda}}))
        return falhe(QStringLiteral("Erro SQL na alteração do 2o registro mesclado na tabela \"DOCAUX_MAIN\""));
    if (!execute(*q, {QStringLiteral("update DOCAUX_ITENS set INDEXFIELD=:NOVA where TIPO='0' and INDEXFIELD=:CHAVE")},
                 {{QStringLiteral("NOVA"), nova}, {QStringLiteral("CHAVE"), primeira}}))
        return falhe(QStringLiteral("Erro SQL na alteração dos ítens do 1o registro mesclado na tabela \"DOCAUX_MAIN\""));

    QList<int32_t> numeros;
    q->feche();
    q->definaSQL(QStringList{QStringLiteral("select NUMERO_ITEM"), QStringLiteral("from DOCAUX_ITENS"),
                             QStringLiteral("where TIPO = :TIPO"), QStringLiteral("  and INDEXFIELD = :INDEXFIELD"),
                             QStringLiteral("order by NUMERO_ITEM")});
    q->parametro(QStringLiteral("TIPO"), QStringLiteral("0"));
    q->parametro(QStringLiteral("INDEXFIELD"), segunda);
    if (!q->abra()) return falhe(QString());
    for (; !q->eof(); q->proximo()) numeros << q->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
    if (numeros.isEmpty()) return falhe(QString());
    for (int32_t numero : numeros) {
        const int32_t destino = ReturnUltimoNumeroItemFicha(*t, nova) + 1;
        if (!execute(*q,
                     {QStringLiteral("update DOCAUX_ITENS"), QStringLiteral("set INDEXFIELD = :INDEXFIELD_DESTINO,"),
                      QStringLiteral("    NUMERO_ITEM = :NUMERO_ITEM_DESTINO,"),
                      QStringLiteral("    TRANSF_DOCAUX_ORIGEM = :TRANSF_DOCAUX_ORIGEM"),
                      QStringLiteral("where INDEXFIELD = :INDEXFIELD_ORIGEM"),
                      QStringLiteral("  and NUMERO_ITEM = :NUMERO_ITEM_ORIGEM"), QStringLiteral("  and TIPO = :TIPO")},
                     {{QStringLiteral("INDEXFIELD_DESTINO"), nova},
                      {QStringLiteral("NUMERO_ITEM_DESTINO"), destino},
                      {QStringLiteral("TRANSF_DOCAUX_ORIGEM"), segunda},
                      {QStringLiteral("INDEXFIELD_ORIGEM"), segunda},
                      {QStringLiteral("NUMERO_ITEM_ORIGEM"), numero},
                      {QStringLiteral("TIPO"), QStringLiteral("0")}}))
            return falhe(QStringLiteral("Erro SQL na alteração dos ítens do 2o registro mesclado na tabela \"DOCAUX_MAIN\""));
    }
    if (!t->confirme()) return falhe(QString());
    return nova;
}

bool TransfiraItensFicha(const QString& identificacao, const QStringList& linhas, bool contaInteira, int64_t destino,
                         int64_t origem) {
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Transferindo itens das mesas, aguarde..."));
    struct FecheProcessamento {
        ~FecheProcessamento() { frmMain().ProcessandoFechar(); }
    } fecha;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!t->inicie()) return false;
    const auto falhe = [&] {
        t->desfaca();
        return false;
    };
    if (destino <= 0) {
        destino = CopieCabecalhoFicha(*t, identificacao, contaInteira, origem);
        if (destino == 0) return falhe();
    }
    const QChar fe(0xFE);
    bool renumerar = false;
    for (int i = 0; i < linhas.size(); ++i) {
        QStringList campos;
        SepareCamposMinimo(fe, linhas[i], campos, 3);
        const int32_t numero = TextoToInteiro(campos[0]);
        const Valor fica = TextoToValor3Dec(campos[1]), vai = TextoToValor3Dec(campos[2]);
        const int32_t numeroDestino = ReturnUltimoNumeroItemFicha(*t, destino) + 1;
        if (!fica.zero() && !contaInteira) {
            q->feche();
            q->definaSQL(QStringList{QStringLiteral("select *"), QStringLiteral("from DOCAUX_ITENS"),
                                     QStringLiteral("where INDEXFIELD = :INDEXFIELD"),
                                     QStringLiteral("  and NUMERO_ITEM = :NUMERO_ITEM")});
            q->parametro(QStringLiteral("INDEXFIELD"), origem);
            q->parametro(QStringLiteral("NUMERO_ITEM"), numero);
            if (!q->abra() || q->eof()) return falhe();
            const Valor preco = q->campo(QStringLiteral("PRECO_UNITARIO")).valor();
            const Valor quantidade = q->campo(QStringLiteral("QUANTIDADE")).valor();
            const Valor desconto = q->campo(QStringLiteral("DESCACRES_ITEM")).valor();
            // The grid's quantities must still be the row's: a row changed since it was shown moves nothing.
            if (fica + vai != quantidade) return falhe();
            const Valor porUnidade = quantidade.zero() ? Valor() : desconto.divididoPor(quantidade);
            // The moved part takes what the item is worth less what stays, so a split never makes
            // or loses a cent between the two accounts.
            const Valor valorFica = ArredondeValor(2, preco.vezes(fica));
            const Valor valorVai = ArredondeValor(2, preco.vezes(quantidade)) - valorFica;
            const Valor descontoFica = ArredondeValor(2, porUnidade.vezes(fica));
            const Valor descontoVai = desconto - descontoFica;
            q->feche();
            if (!execute(*q,
                         {QStringLiteral("update DOCAUX_ITENS"), QStringLiteral("set QUANTIDADE = :QUANTIDADE,"),
                          QStringLiteral("    VALOR_ITEM = :VALOR_ITEM,"), QStringLiteral("    DESCACRES_ITEM = :DESCACRES_ITEM"),
                          QStringLiteral("where INDEXFIELD = :INDEXFIELD_ORIGEM"), QStringLiteral("  and NUMERO_ITEM = :NUMERO_ITEM")},
                         {{QStringLiteral("QUANTIDADE"), fica},
                          {QStringLiteral("VALOR_ITEM"), valorFica},
                          {QStringLiteral("DESCACRES_ITEM"), descontoFica},
                          {QStringLiteral("INDEXFIELD_ORIGEM"), origem},
                          {QStringLiteral("NUMERO_ITEM"), numero}}))
                return falhe();
            const int32_t pedido = BD().FB_ProximoGenID(*q, QStringLiteral("DOCAUX_ITENS_G1"));
            if (!execute(*q,
                         {QStringLiteral("insert into DOCAUX_ITENS (INDEXFIELD, TIPO, NUMERO_ITEM, STATUS_ITEM, VENDEDOR, TIPO_ITEM,"),
                          QStringLiteral("  CODIGO_ITEM, CODIGO_BARRAS, DESCRICAO_ITEM, PRECO_UNITARIO, QUANTIDADE, DESCACRES_ITEM,"),
                          QStringLiteral("  VALOR_ITEM, CODIGO_ABASTECIMENTO, ENCERRANTE_FINAL, CHECKSUM, FOOD_CARACTERISTICA,"),
                          QStringLiteral("  FOOD_DATAHORA_IMPCOZ, TRANSF_DOCAUX_ORIGEM, STATUS_PRODUCAO, DATAHORA_SEQUENCIA_PEDIDO,"),
                          QStringLiteral("  DATAHORA_IMPRESSAOCANCELAMENTO, ID_PEDIDO_PRODUTO)"),
                          QStringLiteral("select :DESTINO, TIPO, :NUMERO_DESTINO, STATUS_ITEM, VENDEDOR, TIPO_ITEM, CODIGO_ITEM,"),
                          QStringLiteral("  CODIGO_BARRAS, DESCRICAO_ITEM, PRECO_UNITARIO, :QUANTIDADE, :DESCACRES_ITEM, :VALOR_ITEM,"),
                          QStringLiteral("  CODIGO_ABASTECIMENTO, ENCERRANTE_FINAL, CHECKSUM, FOOD_CARACTERISTICA, FOOD_DATAHORA_IMPCOZ,"),
                          QStringLiteral("  :ORIGEM, STATUS_PRODUCAO, DATAHORA_SEQUENCIA_PEDIDO, DATAHORA_IMPRESSAOCANCELAMENTO, :PEDIDO"),
                          QStringLiteral("from DOCAUX_ITENS where INDEXFIELD = :ORIGEM and NUMERO_ITEM = :NUMERO_ITEM")},
                         {{QStringLiteral("DESTINO"), destino},
                          {QStringLiteral("NUMERO_DESTINO"), numeroDestino},
                          {QStringLiteral("QUANTIDADE"), vai},
                          {QStringLiteral("DESCACRES_ITEM"), descontoVai},
                          {QStringLiteral("VALOR_ITEM"), valorVai},
                          {QStringLiteral("ORIGEM"), origem},
                          {QStringLiteral("PEDIDO"), pedido},
                          {QStringLiteral("NUMERO_ITEM"), numero}}) ||
                q->linhasAfetadas() != 1)
                return falhe();
        } else {
            if (!execute(*q,
                         {QStringLiteral("update DOCAUX_ITENS"), QStringLiteral("set INDEXFIELD = :INDEXFIELD_DESTINO,"),
                          QStringLiteral("    TRANSF_DOCAUX_ORIGEM = :TRANSF_DOCAUX_ORIGEM,"),
                          QStringLiteral("    NUMERO_ITEM = :NUMERO_ITEM_DESTINO"),
                          QStringLiteral("where INDEXFIELD = :INDEXFIELD_ORIGEM"),
                          QStringLiteral("  and NUMERO_ITEM = :NUMERO_ITEM_ORIGEM")},
                         {{QStringLiteral("INDEXFIELD_DESTINO"), destino},
                          {QStringLiteral("TRANSF_DOCAUX_ORIGEM"), origem},
                          {QStringLiteral("NUMERO_ITEM_DESTINO"), numeroDestino},
                          {QStringLiteral("INDEXFIELD_ORIGEM"), origem},
                          {QStringLiteral("NUMERO_ITEM_ORIGEM"), numero}}) ||
                q->linhasAfetadas() != 1)
                return falhe();
            if (!contaInteira) renumerar = true;
        }
        e.ProcessandoProgresso((i + 1) * 100 / std::max<int>(1, linhas.size()));
    }
    // The totals, the emptied tab's mark and the renumbering commit with the moves: a till that
    // stops anywhere leaves both tabs as they were or as they end, never items moved under stale
    // totals.
    passoTransferencia("itens");
    q->feche();
    if (contaInteira ? !MarqueFichaTransferida(*t, destino, origem) : !RecalculeTotalFicha(*t, origem)) return falhe();
    if (!RecalculeTotalFicha(*t, destino)) return falhe();
    if (renumerar && !RenumereItensFicha(*t, origem)) return falhe();
    passoTransferencia("totais");
    if (!t->confirme()) return falhe();
    passoTransferencia("confirmado");
    return true;
}

bool CanceleFicha(int32_t gerente, int32_t caixa, const QString& observacao, const QString& motivo, int64_t chave) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const Valor agora = BD().FB_DataHoraServidor(*q);
    q->definaSQL(QStringLiteral("SELECT INDEXFIELD FROM DOCAUX_MAIN WHERE TIPO='0' AND STATUS=0 AND INDEXFIELD=:INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    if (!q->abra()) {
        MostreMensagem(QStringLiteral("Erro SELECT na tabela \"DOCAUX_MAIN\" ao cancelar CONTA-CLIENTE."));
        return false;
    }
    if (q->eof()) {
        MostreMensagem(QStringLiteral("CONTA-CLIENTE passada como parâmetro NÃO foi encontrada ou não encontra-se mais PENDENTE."));
        return false;
    }
    q->feche();
    t->confirme();
    if (!t->inicie()) return false;
    // The column holds 128 characters: the observation is cut like the reason.
    if (!execute(*q,
                 {QStringLiteral("update DOCAUX_MAIN"), QStringLiteral("set OBSERVACAO = :OBSERVACAO,"),
                  QStringLiteral("    MOTIVO_CANCELAMENTO = :MOTIVO_CANCELAMENTO,"), QStringLiteral("    VENDEDOR = :VENDEDOR,"),
                  QStringLiteral("    STATUS = 9,"), QStringLiteral("    DATAHORA_FECHAMENTO = :DATAHORA_FECHAMENTO,"),
                  QStringLiteral("    CAIXA = :CAIXA"), QStringLiteral("where TIPO = :TIPO"), QStringLiteral("  and STATUS = 0"),
                  QStringLiteral("  and INDEXFIELD = :INDEXFIELD")},
                 {{QStringLiteral("OBSERVACAO"), observacao.left(128)},
                  {QStringLiteral("MOTIVO_CANCELAMENTO"), motivo.left(128)},
                  {QStringLiteral("VENDEDOR"), gerente},
                  {QStringLiteral("DATAHORA_FECHAMENTO"), agora},
                  {QStringLiteral("CAIXA"), caixa},
                  {QStringLiteral("TIPO"), QStringLiteral("0")},
                  {QStringLiteral("INDEXFIELD"), chave}})) {
        t->desfaca();
        MostreMensagem(QStringLiteral("Erro UPDATE na tabela \"DOCAUX_MAIN\" ao cancelar CONTA-CLIENTE."));
        return false;
    }
    // Settled or cancelled elsewhere since the read: nothing changed here.
    if (q->linhasAfetadas() != 1) {
        t->desfaca();
        MostreMensagem(QStringLiteral("CONTA-CLIENTE passada como parâmetro NÃO foi encontrada ou não encontra-se mais PENDENTE."));
        return false;
    }
    if (!t->confirme()) {
        t->desfaca();
        MostreMensagem(QStringLiteral("Erro COMMIT na tabela \"DOCAUX_MAIN\" ao cancelar CONTA-CLIENTE."));
        return false;
    }
    return true;
}

void instalePassoTransferenciaFicha(std::function<void(const char* passo)> passo) {
    passoTransferenciaInstalado() = std::move(passo);
}

bool FuncionarioPodeCancelarPV(int32_t codigo) { return linhaPermissaoPreVenda(QStringLiteral("CANC.PV="), codigo); }

bool FuncionarioPodeCancelarItemPV(int32_t codigo) {
    return linhaPermissaoPreVenda(QStringLiteral("CANC.ITEM="), codigo);
}
