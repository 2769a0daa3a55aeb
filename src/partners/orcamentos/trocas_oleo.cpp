#include "partners/orcamentos/trocas_oleo.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/estado_cupom.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "registry/produtos/produtos.h"

#include <QScopeGuard>

namespace {

const char* const ErroProcessando = "Erro SQL na inclusão de novo registro na tabela \"ORCAMENTO_PROCESSANDO\"";

Conexao* oleo() { return &BD().IB_ConnectionOLEO; }

bool leiaTrocas(int64_t numero, QList<TrocaOleo>& trocas) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(oleo(), q, t);
    q->definaSQL(QStringLiteral("SELECT INDEXFIELD, PLACA, DESCRICAO_VEICULO, DATA_FIM, NOME_OPERADOR, VALOR_TOTAL, "
                                "INDEXFIELD_PEMU_OPERADOR FROM ORCAMENTO WHERE ") +
                 (numero > 0 ? QStringLiteral("(INDEXFIELD = :N) AND ") : QString()) +
                 QStringLiteral("(INDEXFIELD_CUPOM = 0) AND (STATUS <> 9) ORDER BY INDEXFIELD DESC"));
    if (numero > 0) q->parametro("N", numero);
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        TrocaOleo o;
        o.numero = q->campo("INDEXFIELD").inteiro64();
        o.placa = q->campo("PLACA").texto().trimmed();
        o.veiculo = q->campo("DESCRICAO_VEICULO").texto().trimmed();
        o.dataFim = q->campo("DATA_FIM").inteiro();
        o.operador = q->campo("NOME_OPERADOR").texto().trimmed();
        o.total = q->campo("VALOR_TOTAL").valor();
        o.operadorPemu = q->campo("INDEXFIELD_PEMU_OPERADOR").inteiro();
        trocas << o;
    }
    return true;
}

// The claims of one order (numero above 0) or of all: order → till.
bool leiaReivindicacoes(Consulta& q, int64_t numero, QHash<int64_t, int32_t>& pdvs) {
    q.definaSQL(QStringLiteral("SELECT INDEXFIELD, IDCOPIA FROM ORCAMENTO_PROCESSANDO") +
                (numero > 0 ? QStringLiteral(" WHERE INDEXFIELD = :N") : QString()));
    if (numero > 0) q.parametro("N", numero);
    if (!q.abra()) return false;
    for (; !q.eof(); q.proximo()) pdvs.insert(q.campo("INDEXFIELD").inteiro64(), q.campo("IDCOPIA").inteiro());
    q.feche();
    return true;
}

}  // namespace

bool LeiaTrocasOleo(int64_t numero, QList<TrocaOleo>& trocas) {
    trocas.clear();
    if (!leiaTrocas(numero, trocas)) return false;
    if (trocas.isEmpty() && numero > 0 && !leiaTrocas(0, trocas)) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(oleo(), q, t);
    QHash<int64_t, int32_t> pdvs;
    if (!leiaReivindicacoes(*q, 0, pdvs)) return false;
    for (TrocaOleo& o : trocas) o.pdv = pdvs.value(o.numero, 0);
    return true;
}

bool LeiaItensTrocaOleo(int64_t numero, QList<ItemTrocaOleo>& itens) {
    itens.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(oleo(), q, t);
    q->definaSQL(QStringLiteral("SELECT CODIGO_BARRA, DESCRICAO, UNIDADE, PRECO_UNITARIO, QUANTIDADE, TOTAL_ITEM, CODIGO_PEMU, "
                                "CODIGO_PISTA FROM ORCAMENTO_ITENS WHERE (INDEXFIELD = :N) ORDER BY NUM_ITEM ASC"));
    q->parametro("N", numero);
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        ItemTrocaOleo i;
        i.codigoBarra = Valor::deInteiro(q->campo("CODIGO_BARRA").valor().parteInteira());
        i.descricao = q->campo("DESCRICAO").texto().trimmed();
        i.unidade = q->campo("UNIDADE").inteiro();
        i.preco = q->campo("PRECO_UNITARIO").valor();
        i.quantidade = q->campo("QUANTIDADE").valor().corte(3);
        i.total = q->campo("TOTAL_ITEM").valor().corte(2);
        i.codigoPemu = q->campo("CODIGO_PEMU").inteiro();
        i.codigoPista = q->campo("CODIGO_PISTA").inteiro();
        itens << i;
    }
    return true;
}

int32_t ReivindiqueTrocaOleo(int64_t numero) {
    Transacao t(oleo());
    // Waits for a till whose claim of this order is under way, then sees its outcome.
    t.EsperaBloqueio = true;
    if (!t.inicie()) return ReivindicacaoTroca::Erro;
    Consulta q(oleo(), &t);
    // The order's row locked for this transaction: a second till's claim of the same order waits
    // here and fails once the first is committed.
    q.definaSQL(QStringLiteral("UPDATE ORCAMENTO SET INDEXFIELD = INDEXFIELD WHERE INDEXFIELD = :N AND INDEXFIELD_CUPOM = 0 "
                               "AND STATUS <> 9"));
    q.parametro("N", numero);
    if (!q.execute()) {
        t.desfaca();
        ConsultaPtr r;
        TransacaoPtr tr;
        BD().FB_CriarQueryConexao(oleo(), r, tr);
        QHash<int64_t, int32_t> pdvs;
        if (leiaReivindicacoes(*r, numero, pdvs) && pdvs.contains(numero)) return pdvs.value(numero);
        return ReivindicacaoTroca::OutroPDV;
    }
    if (q.linhasAfetadas() != 1) {
        t.desfaca();
        return ReivindicacaoTroca::Vendida;
    }
    QHash<int64_t, int32_t> pdvs;
    if (!leiaReivindicacoes(q, numero, pdvs)) {
        t.desfaca();
        return ReivindicacaoTroca::Erro;
    }
    if (pdvs.contains(numero)) {
        t.desfaca();
        return pdvs.value(numero);
    }
    q.definaSQL(QStringLiteral("INSERT INTO ORCAMENTO_PROCESSANDO (INDEXFIELD, IDCOPIA) VALUES (:N, :P)"));
    q.parametro("N", numero);
    q.parametro("P", frmMain().NumeroPDV);
    if (!q.execute() || !t.confirme()) {
        t.desfaca();
        return ReivindicacaoTroca::Erro;
    }
    return ReivindicacaoTroca::Livre;
}

bool LibereTrocaOleo(int64_t numero) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(oleo(), q, t);
    q->definaSQL(QStringLiteral("DELETE FROM ORCAMENTO_PROCESSANDO WHERE INDEXFIELD = :N AND IDCOPIA = :P"));
    q->parametro("N", numero);
    q->parametro("P", frmMain().NumeroPDV);
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}

namespace {

bool prepareItensTroca(const TrocaOleo& troca, QList<ItemExterno>& entradas) {
    QList<ItemTrocaOleo> itens;
    if (!LeiaItensTrocaOleo(troca.numero, itens)) {
        MostreInformacao(QStringLiteral("Erro SQL ao ler os ítens da troca de óleo."));
        return false;
    }
    const QString referencia = QStringLiteral("TO-") + QString::number(troca.numero);
    for (int i = 0; i < itens.size(); ++i) {
        const ItemTrocaOleo& item = itens[i];
        RegProduto p;
        const bool achado = item.codigoPista > 0 ? ReturnProdutoMain_ByIndex(item.codigoPista, p)
                                                 : ReturnProdutoMain_ByCodBarraIndexado(item.codigoBarra, p);
        const int32_t tipo = achado ? int32_t(p.leia<"TIPO">()) : -1;
        const Valor barras = achado ? Valor::deInteiro(p.leia<"CODIGOBARRA">().parteInteira()) : Valor();
        if (!achado || (tipo != 0 && tipo != 2) || barras <= Valor() || item.quantidade <= Valor()) {
            MostreInformacao(QStringLiteral("Erro ao abrir informações do ítem ") + QString::number(i + 1) +
                             QStringLiteral("! Nenhum ítem da troca de óleo foi registrado no cupom fiscal."));
            return false;
        }
        ItemExterno e;
        e.codigoBarras = barras;
        e.tipo = tipo;
        e.preco = item.preco;
        e.quantidade = item.quantidade;
        e.total = item.total;
        e.referencia = referencia;
        e.descricaoReferencia = referencia + QStringLiteral(" - ") + troca.placa;
        e.vendedor = troca.operadorPemu;
        entradas << e;
    }
    return !entradas.isEmpty();
}

}  // namespace

bool VendaTrocaOleo(VendaItensExternos& venda, const TrocaOleo& troca) {
    if (troca.numero <= 0) {
        MostreInformacao(QStringLiteral("Selecione uma troca de óleo válida para emissão do cupom fiscal!"));
        return false;
    }
    if (troca.operadorPemu <= 0) {
        MostreErro(QStringLiteral("Informe o funcionário responsável."));
        return false;
    }
    const int32_t r = ReivindiqueTrocaOleo(troca.numero);
    if (r != ReivindicacaoTroca::Livre) {
        if (r == frmMain().NumeroPDV) MostreInformacao(QStringLiteral("Esta troca de óleo já foi registrada no cupom fiscal atual!"));
        else if (r > 0 || r == ReivindicacaoTroca::OutroPDV)
            MostreInformacao(QStringLiteral("Esta troca de óleo está sendo recebida pelo PDV ") +
                             (r > 0 ? QString::number(r) : QStringLiteral("vizinho")) + QStringLiteral(" neste momento!"));
        else if (r == ReivindicacaoTroca::Vendida) MostreInformacao(QStringLiteral("Selecione uma troca de óleo válida!"));
        else MostreMensagem(QStringLiteral("(frmVendas_PEMUOleo.RegistreVendaTemporariaTO) ") + QString::fromUtf8(ErroProcessando));
        return false;
    }
    QList<ItemExterno> itens;
    if (!prepareItensTroca(troca, itens)) {
        LibereTrocaOleo(troca.numero);
        return false;
    }
    venda.definaRegistrando(true);
    const auto fim = qScopeGuard([&venda] { venda.definaRegistrando(false); });
    int entrados = 0;
    for (const ItemExterno& e : itens) {
        if (!venda.registreItem(e)) {
            for (int k = 0; k < entrados; ++k) venda.canceleUltimoItem();
            LibereTrocaOleo(troca.numero);
            MostreErro(QStringLiteral("ATENÇÃO\rErro ao vender ítens da troca de óleo! Os ítens já registrados foram "
                                      "retirados do cupom fiscal; tente novamente."));
            return false;
        }
        ++entrados;
    }
    return true;
}

bool RegistreVendaTrocasOleo(const QList<int64_t>& ordens, int32_t cupom, int64_t numeroCupom) {
    if (ordens.isEmpty()) return false;
    for (int64_t ordem : ordens) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryConexao(oleo(), q, t);
        q->definaSQL(QStringLiteral("UPDATE ORCAMENTO SET NUMERO_CUPOM = :NUMERO, INDEXFIELD_CUPOM = :CUPOM WHERE INDEXFIELD = :N"));
        q->parametro("NUMERO", QString::number(numeroCupom));
        q->parametro("CUPOM", cupom);
        q->parametro("N", ordem);
        if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) {
            SystemLogAviso(QStringLiteral("(frmVendas_PEMUOleo.RegistreVendaTrocasOleo) Erro SQL na atualização do registro "
                                          "INDEXFIELD ") +
                           QString::number(ordem) + QStringLiteral(" COMO BAIXADO!"));
            return false;
        }
    }
    return true;
}

bool unRegistreVendaTemporariaTO(int32_t terminal) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(oleo(), q, t);
    q->definaSQL(QStringLiteral("DELETE FROM ORCAMENTO_PROCESSANDO WHERE IDCOPIA = :P"));
    q->parametro("P", terminal);
    if (BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) return true;
    MostreMensagem(QStringLiteral("(frmVendas_PEMUOleo.unRegistreVendaTemporariaTO) ") + QString::fromUtf8(ErroProcessando));
    return false;
}

bool RegistreResponsavelTrocaOleo(int64_t numero, int32_t codigoPemu, const QString& nome) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(oleo(), q, t);
    q->definaSQL(QStringLiteral("UPDATE ORCAMENTO SET INDEXFIELD_PEMU_OPERADOR = :INDEXFIELD_PEMU_OPERADOR, "
                                "NOME_OPERADOR = :NOME_OPERADOR WHERE INDEXFIELD = :INDEXFIELD"));
    q->parametro("INDEXFIELD_PEMU_OPERADOR", codigoPemu);
    q->parametro("NOME_OPERADOR", nome.trimmed().left(45));
    q->parametro("INDEXFIELD", numero);
    if (BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) return true;
    SystemLogAviso(QStringLiteral("Erro SQL na atualização do registro de troca de óleo"));
    return false;
}

bool CrieTabelasTrocaOleo(Conexao& conexao) {
    const char* const comandos[] = {
        "CREATE TABLE ORCAMENTO (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, PLACA VARCHAR(10), DESCRICAO_VEICULO VARCHAR(50), "
        "DATA_FIM INTEGER DEFAULT 0, NOME_OPERADOR VARCHAR(45), VALOR_TOTAL NUMERIC(14,2) DEFAULT 0, "
        "INDEXFIELD_PEMU_OPERADOR INTEGER DEFAULT 0, INDEXFIELD_CUPOM INTEGER DEFAULT 0, NUMERO_CUPOM VARCHAR(10), "
        "STATUS INTEGER DEFAULT 0)",
        "CREATE TABLE ORCAMENTO_ITENS (INDEXFIELD INTEGER NOT NULL, NUM_ITEM INTEGER NOT NULL, CODIGO_BARRA NUMERIC(14,0), "
        "DESCRICAO VARCHAR(45), UNIDADE INTEGER DEFAULT 0, PRECO_UNITARIO NUMERIC(14,3), QUANTIDADE NUMERIC(14,3), "
        "TOTAL_ITEM NUMERIC(14,2), CODIGO_PEMU INTEGER DEFAULT 0, CODIGO_PISTA INTEGER DEFAULT 0, "
        "PRIMARY KEY (INDEXFIELD, NUM_ITEM))",
        "CREATE TABLE ORCAMENTO_PROCESSANDO (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, IDCOPIA INTEGER NOT NULL)",
    };
    for (const char* sql : comandos) {
        Transacao t(&conexao);
        Consulta q(&conexao, &t);
        q.definaSQL(QString::fromLatin1(sql));
        if (!q.execute() || !t.confirme()) return false;
    }
    return true;
}
