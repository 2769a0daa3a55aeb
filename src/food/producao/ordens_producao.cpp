#include "food/producao/ordens_producao.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <algorithm>
#include <numeric>

namespace {

bool executeUm(const QString& sql, const QList<QPair<QString, ValorSQL>>& parametros, int* linhas = nullptr) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(sql);
    for (const auto& [nome, valor] : parametros) q->parametro(nome, valor);
    const bool ok = BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
    if (linhas) *linhas = ok ? q->linhasAfetadas() : 0;
    return ok;
}

// The items' statuses in one transaction; nothing changed when any fails.
bool graveStatusItens(const QString& sql, int32_t indexField, const StatusItens& itens) {
    if (itens.isEmpty()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!t->inicie()) return false;
    q->definaSQL(sql);
    for (const auto& [item, status] : itens) {
        q->parametro(QStringLiteral("STATUS"), status);
        q->parametro(QStringLiteral("INDEXFIELD"), indexField);
        q->parametro(QStringLiteral("NUMERO_ITEM"), item);
        if (!q->execute()) {
            t->desfaca();
            return false;
        }
    }
    if (t->confirme()) return true;
    t->desfaca();
    return false;
}

}  // namespace

int TComandaCollection::IndiceComanda(int32_t indexField, Valor dataHoraPedido) const {
    for (int i = 0; i < comandas_.size(); ++i)
        if (comandas_[i].IndexField == indexField && comandas_[i].DataHoraPedido == dataHoraPedido) return i;
    return -1;
}

TComanda& TComandaCollection::AdicioneComanda(int32_t indexField, int32_t numero, const QString& localEntrega, uint8_t origem,
                                              Valor dataHoraUltimaAlteracao, Valor dataHoraPedido, int32_t vendedor,
                                              Valor agora) {
    TComanda c;
    c.IndexField = indexField;
    c.Numero = numero;
    c.LocalEntrega = localEntrega;
    c.Origem = origem;
    c.DataHoraUltimaAlteracao = dataHoraUltimaAlteracao;
    c.DataHoraPedido = dataHoraPedido;
    c.Vendedor = vendedor;
    c.Layout = LayoutAtual;
    c.TempoDecorrido = std::max<int64_t>(0, (agora - dataHoraPedido).parteInteira());
    comandas_ << c;
    return comandas_.last();
}

void TComandaCollection::AdicioneItem(TComanda* comanda, const TItemComanda& item) {
    if (!comanda) return;
    comanda->Itens << item;
    comanda->Itens.last().DataHoraInclusao = ReturnSegundosAgora();
}

TItemComanda* TComandaCollection::ItemComanda(int indice, int32_t numeroItem) {
    for (TItemComanda& i : comandas_[indice].Itens)
        if (i.NumeroItem == numeroItem) return &i;
    return nullptr;
}

void TComandaCollection::OrdeneComandas() {
    QList<int> ordem(comandas_.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](int a, int b) { return comandas_[a].DataHoraPedido < comandas_[b].DataHoraPedido; });
    for (int p = 0; p < ordem.size(); ++p) comandas_[ordem[p]].Posicao = p;
}

int32_t ProximoStatus(int32_t status) {
    switch (status) {
    case 0: return 1;
    case 1: return 2;
    default: return 9;
    }
}

int32_t CalculeEstadoComanda(const TComanda& comanda) {
    const int total = int(comanda.Itens.size());
    int cancelados = 0, pendentes = 0, producao = 0, prontos = 0, fechados = 0;
    for (const TItemComanda& i : comanda.Itens) {
        if (i.Status != 0) {
            ++cancelados;
            continue;
        }
        pendentes += i.StatusProducao == 0;
        producao += i.StatusProducao == 1;
        prontos += i.StatusProducao == 2;
        fechados += i.StatusProducao == 9;
    }
    if (total == 0) return 0;
    if (pendentes == total) return 0;
    if (fechados > 0 && fechados + cancelados == total) return 9;
    if (cancelados == total) return 10;
    if (producao > 0) return 1;
    if (prontos == total || prontos + cancelados == total) return 2;
    if (prontos > 0) return 1;
    return 0;
}

bool RegistreStatusComanda(int32_t indexField, uint16_t status) {
    int linhas = 0;
    return executeUm(QStringLiteral("INSERT INTO CONTREQCOZ_STCOM (INDEXFIELD, STATUS) SELECT CAST(:INDEXFIELD AS INTEGER), "
                                    "CAST(:STATUS AS INTEGER) FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM "
                                    "CONTREQCOZ_STCOM WHERE INDEXFIELD = :CHAVE)"),
                     {{QStringLiteral("INDEXFIELD"), indexField},
                      {QStringLiteral("STATUS"), int32_t(status)},
                      {QStringLiteral("CHAVE"), indexField}},
                     &linhas) &&
           linhas <= 1;
}

bool CarimbeImpressaoCozinha(int32_t indexField) {
    // A number bound as a number: no locale's decimal comma reaches the statement.
    return executeUm(QStringLiteral("update DOCAUX_ITENS set FOOD_DATAHORA_IMPCOZ=:AGORA where indexfield=:INDEXFIELD and "
                                    "FOOD_DATAHORA_IMPCOZ=999"),
                     {{QStringLiteral("AGORA"), ReturnSegundosAgora().parteInteira()}, {QStringLiteral("INDEXFIELD"), indexField}});
}

bool AtualizeStatusComanda(int32_t indexField, int32_t status) {
    if (executeUm(QStringLiteral("update or insert into CONTREQCOZ_STCOM (INDEXFIELD, STATUS) values (:INDEXFIELD, :STATUS) "
                                 "MATCHING (INDEXFIELD)"),
                  {{QStringLiteral("INDEXFIELD"), indexField}, {QStringLiteral("STATUS"), status}}))
        return true;
    MostreInformacao(QStringLiteral("Erro SQL ao atualizar o status do pedido"));
    return false;
}

bool GraveStatusItensCupom(int32_t indexField, const StatusItens& itens) {
    if (itens.isEmpty()) return false;
    if (graveStatusItens(QStringLiteral("update CUPOM_ITENS set STATUS_PRODUCAO_ITEM = :STATUS where INDEXFIELD_CUPOM_MAIN = "
                                        ":INDEXFIELD and NUMERO_ITEM = :NUMERO_ITEM"),
                         indexField, itens))
        return true;
    MostreInformacao(QStringLiteral("Erro SQL no comando UPDATE na tabela CUPOM_ITENS"));
    return false;
}

bool GraveStatusItensConta(int32_t indexField, const StatusItens& itens) {
    if (itens.isEmpty()) return false;
    if (graveStatusItens(QStringLiteral("update DOCAUX_ITENS set STATUS_PRODUCAO = :STATUS where INDEXFIELD = :INDEXFIELD "
                                        "and NUMERO_ITEM = :NUMERO_ITEM"),
                         indexField, itens))
        return true;
    MostreInformacao(QStringLiteral("Erro SQL no comando UPDATE na tabela DOCAUX_ITENS"));
    return false;
}

QString MaquinaProducao() { return UpperCaseAcentuado(frmMain().NomeMaquina).left(30).trimmed(); }

bool GraveUltimaRequisicao(int32_t indexField) {
    const QList<QPair<QString, ValorSQL>> p{{QStringLiteral("ULT"), indexField}, {QStringLiteral("MAQUINA"), MaquinaProducao()}};
    int linhas = 0;
    if (executeUm(QStringLiteral("UPDATE CONTREQCOZ SET ULT_INDEXFIELD=:ULT WHERE MAQUINA=:MAQUINA"), p, &linhas) && linhas > 0)
        return true;
    return executeUm(QStringLiteral("INSERT INTO CONTREQCOZ (ULT_INDEXFIELD, MAQUINA) VALUES (:ULT, :MAQUINA)"), p, &linhas) &&
           linhas > 0;
}

bool ProducaoComandas::AvanceStatusComanda(TComanda& comanda, int32_t numeroItem, bool inteira) {
    if (comanda.Itens.isEmpty()) return false;
    const int32_t novoInteira = inteira ? ProximoStatus(CalculeEstadoComanda(comanda)) : 0;
    StatusItens pares;
    for (const TItemComanda& i : comanda.Itens) {
        if (i.Status != 0 && !(inteira && novoInteira == 9)) continue;
        if (inteira) {
            pares.append({i.NumeroItem, novoInteira});
        } else if (i.NumeroItem == numeroItem) {
            pares.append({i.NumeroItem, ProximoStatus(i.StatusProducao)});
            break;
        }
    }
    const bool gravou = comanda.Origem == 1 ? GraveStatusItensCupom(comanda.IndexField, pares)
                                            : GraveStatusItensConta(comanda.IndexField, pares);
    if (!gravou) return false;
    // Only what the database took changes on the screen.
    for (const auto& [item, status] : pares)
        for (TItemComanda& i : comanda.Itens)
            if (i.NumeroItem == item) i.StatusProducao = status;
    comanda.Estado = CalculeEstadoComanda(comanda);
    if (!inteira && comanda.Estado == 2) return AvanceStatusComanda(comanda, 0, true);
    if (comanda.Estado == 10) comanda.Estado = 9;
    FinalizeComanda(comanda, inteira);
    return true;
}

void ProducaoComandas::FinalizeComanda(TComanda& comanda, bool inteira) {
    Q_UNUSED(inteira);
    if (comanda.Estado != 9 && comanda.Estado != 10) return;
    StatusItens pares;
    for (TItemComanda& i : comanda.Itens) {
        i.StatusProducao = 9;
        pares.append({i.NumeroItem, 9});
    }
    CarimbeImpressaoCozinha(comanda.IndexField);
    comanda.Excluir = true;
    if (UltimaRequisicao < comanda.IndexField) {
        UltimaRequisicao = comanda.IndexField;
        GraveUltimaRequisicao(UltimaRequisicao);
    }
    if (comanda.Origem == 1) {
        AtualizeStatusComanda(comanda.IndexField, 9);
        GraveStatusItensCupom(comanda.IndexField, pares);
    } else {
        GraveStatusItensConta(comanda.IndexField, pares);
    }
}

void ProducaoComandas::ExcluaComandasFinalizadas() {
    for (int i = Comandas.quantidade() - 1; i >= 0; --i)
        if (Comandas.Comanda(i).Excluir) Comandas.ExcluaComanda(i);
}
