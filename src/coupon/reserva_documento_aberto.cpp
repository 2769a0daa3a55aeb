#include "coupon/reserva_documento_aberto.h"

#include "common/estado.h"
#include "coupon/opn.h"
#include "data/anexacao.h"
#include "data/bd.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QHash>

#include <mutex>

namespace {

struct ReservaPropria {
    std::mutex trava;
    QHash<int32_t, Valor> porProduto;
    bool valida = false;
    int32_t chave = 0;
    uint64_t anexacao = 0;
    int escritas = 0;    // writes under way
    uint64_t inicios = 0;  // writes begun: a reading that met one keeps nothing
};

ReservaPropria& reservaPropria() {
    static ReservaPropria r;
    return r;
}

}  // namespace

std::optional<Valor> ReservaDocumentoAberto(int32_t produto) {
    if (!frmMain().BDServerConectado) return std::nullopt;
    Conexao& conexao = BD().IB_ConnectionSERVER;
    const int32_t chave = ChaveDocumentoAberto();
    const uint64_t anexacao = NumeroAnexacao(conexao);
    if (anexacao == 0) return std::nullopt;
    ReservaPropria& r = reservaPropria();
    uint64_t inicios;
    {
        const std::lock_guard<std::mutex> g(r.trava);
        if (r.escritas > 0) return std::nullopt;
        if (r.valida && r.chave == chave && r.anexacao == anexacao) return r.porProduto.value(produto);
        inicios = r.inicios;
    }
    QHash<int32_t, Valor> lidas;
    {
        // In the shared read transaction: it sees the rows committed when it runs.
        Consulta q(&conexao, &conexao.transacaoLeitura());
        q.definaSQL(QStringLiteral("SELECT PRODUTO_COD, SUM(QUANTIDADE) AS RESERVADO FROM CUPOM_ITENS "
                                   "WHERE INDEXFIELD_CUPOM_MAIN = :K AND CANCELADO <> 'T' GROUP BY PRODUTO_COD"));
        q.parametro("K", chave);
        if (!q.abra()) return std::nullopt;
        for (; !q.eof(); q.proximo())
            if (!q.campo("PRODUTO_COD").nulo() && !q.campo("RESERVADO").nulo())
                lidas.insert(q.campo("PRODUTO_COD").inteiro(), q.campo("RESERVADO").valor());
        // A fetch that failed ends the rows early: nothing is kept from it.
        if (!q.erro().vazio()) return std::nullopt;
    }
    const std::lock_guard<std::mutex> g(r.trava);
    if (r.escritas > 0 || r.inicios != inicios || NumeroAnexacao(conexao) != anexacao) return std::nullopt;
    r.porProduto = std::move(lidas);
    r.valida = true;
    r.chave = chave;
    r.anexacao = anexacao;
    return r.porProduto.value(produto);
}

void DescarteReservaDocumentoAberto() {
    ReservaPropria& r = reservaPropria();
    const std::lock_guard<std::mutex> g(r.trava);
    r.valida = false;
    r.porProduto.clear();
}

Valor EstoqueDisponivelComDocumentoAberto(LeituraEstoqueDisponivel& leitura, const RegProduto& produto,
                                          PedidoAliquotaFCP* fcp) {
    const int32_t chave = ChaveDocumentoAberto();
    // Only a negative key is among the rows the reading of every open document counts.
    if (!frmMain().BDServerConectado || chave >= 0) return leitura.leia(produto, fcp);
    const std::optional<Valor> propria = ReservaDocumentoAberto(produto.chave());
    return propria ? leitura.leia(produto, chave, *propria, fcp) : leitura.leia(produto, fcp);
}

EscritaItensDocumentoAberto::EscritaItensDocumentoAberto() {
    ReservaPropria& r = reservaPropria();
    const std::lock_guard<std::mutex> g(r.trava);
    ++r.escritas;
    ++r.inicios;
}

EscritaItensDocumentoAberto::~EscritaItensDocumentoAberto() {
    ReservaPropria& r = reservaPropria();
    const std::lock_guard<std::mutex> g(r.trava);
    --r.escritas;
    if (!somada_) {
        r.valida = false;
        r.porProduto.clear();
    }
}

void EscritaItensDocumentoAberto::novoItemConfirmado(const RegCupomProduto& linha) {
    ReservaPropria& r = reservaPropria();
    const std::lock_guard<std::mutex> g(r.trava);
    // Another write under way beside this one, nothing kept, or the row of another key: the
    // next read takes the rows.
    if (somada_ || r.escritas != 1 || !r.valida || linha.chave() != r.chave) return;
    const Valor quantidade = linha.leia<"QUANTIDADE">();
    // The column keeps three decimals: a fourth one is left for the engine to round.
    if (quantidade.bruto() % 10 != 0) return;
    if (!linha.leia<"CANCELADO">()) r.porProduto[linha.leia<"PRODUTO_COD">()] += quantidade;
    somada_ = true;
}
