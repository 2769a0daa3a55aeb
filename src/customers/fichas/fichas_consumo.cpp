#include "customers/fichas/fichas_consumo.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "customers/fichas/conta_prevenda.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "customers/fichas/travas_fichas.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "registry/produtos/produtos.h"

#include <atomic>

namespace {

const QString ErroSelectDocAux = QStringLiteral("Erro SELECT na tabela \"DOCAUX_MAIN\"");
// Another PDV held the header row at the same instant: its commit frees it soon.
constexpr int TentativasCabecalhoFicha = 20;

struct CabecalhoNovoFicha {
    int64_t chave = 0;
    QString identificacao;
    int32_t bloqueado = 0;
    int32_t vendedor = 0;
    Valor agora;
    Valor total;
};

bool insiraCabecalhoFicha(Consulta& q, const CabecalhoNovoFicha& c) {
    q.feche();
    q.definaSQL(QStringList{
        QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, BLOQUEADO_PDV, IDENTIFICACAO, FICHA_MESA, MODULO_ORIGEM,"),
        QStringLiteral("  MODULO_CODIGO, DATAHORA_CRIACAO, DATAHORA_ABERTURA, VENDEDOR, CAIXA, STATUS, DAV_DESTINO,"),
        QStringLiteral("  INDEXFIELD_CUPOM, NUMERO_ECF, COO, NUMEROSERIE_ECF, VALOR_TOTAL, OBSERVACAO, CHECKSUM,"),
        QStringLiteral("  FOOD_MESACOMANDA_ID, FOOD_SESSAO_ID, FOOD_QDE_PESSOAS)"),
        QStringLiteral("values (:INDEXFIELD, '0', :BLOQUEADO_PDV, :IDENTIFICACAO, 0, 0, 0, :AGORA, :AGORA, :VENDEDOR, 0, 0, 0,"),
        QStringLiteral("  0, 0, 0, '', :VALOR_TOTAL, '', 0, 0, 0, 1)"),
    });
    q.parametro(QStringLiteral("INDEXFIELD"), c.chave);
    q.parametro(QStringLiteral("BLOQUEADO_PDV"), c.bloqueado);
    q.parametro(QStringLiteral("IDENTIFICACAO"), c.identificacao);
    q.parametro(QStringLiteral("AGORA"), c.agora);
    q.parametro(QStringLiteral("VENDEDOR"), c.vendedor);
    q.parametro(QStringLiteral("VALOR_TOTAL"), c.total);
    RegistreSQLDebugFicha(q);
    return q.execute();
}

// The copy kept in DOCAUX_MAIN_TIMEOUT, committed on its own so that it survives a rollback of
// the tab's own transaction.
void copieParaTimeoutFicha(const CabecalhoNovoFicha& c) {
    PREVENDA_GraveContaTimeOut(c.identificacao, c.vendedor, c.chave, c.agora, 0, c.total);
}

// The open tab of the identification as the given query sees it: its key, 0 none, -1 failure.
int64_t chaveFichaAberta(Consulta& q, const QString& identificacao) {
    q.feche();
    q.definaSQL(QStringLiteral(
        "select INDEXFIELD from DOCAUX_MAIN where TIPO='0' and STATUS=0 and IDENTIFICACAO=:IDENTIFICACAO"));
    q.parametro(QStringLiteral("IDENTIFICACAO"), identificacao);
    RegistreSQLDebugFicha(q);
    if (!q.abra()) return -1;
    const int64_t chave = q.eof() ? 0 : q.campo(QStringLiteral("INDEXFIELD")).inteiro64();
    q.feche();
    return chave;
}

bool insiraItemFicha(Consulta& q, int64_t chave, int32_t numero, int32_t vendedor, const RegProduto& produto,
                     Valor quantidade, Valor valor, Valor agora, int32_t pedido) {
    const int tipo = produto.leia<"TIPO">();
    const Valor codigoBarras = tipo == 1 ? ReturnCodigoBarrasProduto(produto) : produto.leia<"CODIGOBARRA">();
    q.feche();
    q.definaSQL(QStringList{
        QStringLiteral("insert into DOCAUX_ITENS (INDEXFIELD, TIPO, NUMERO_ITEM, STATUS_ITEM, VENDEDOR, TIPO_ITEM,"),
        QStringLiteral("  CODIGO_ITEM, CODIGO_BARRAS, DESCRICAO_ITEM, PRECO_UNITARIO, QUANTIDADE, DESCACRES_ITEM,"),
        QStringLiteral("  VALOR_ITEM, CODIGO_ABASTECIMENTO, ENCERRANTE_FINAL, CHECKSUM, FOOD_CARACTERISTICA,"),
        QStringLiteral("  FOOD_DATAHORA_IMPCOZ, TRANSF_DOCAUX_ORIGEM, STATUS_PRODUCAO, DATAHORA_SEQUENCIA_PEDIDO,"),
        QStringLiteral("  ID_PEDIDO_PRODUTO)"),
        QStringLiteral("values (:INDEXFIELD, '0', :NUMERO_ITEM, '0', :VENDEDOR, :TIPO_ITEM, :CODIGO_ITEM, :CODIGO_BARRAS,"),
        QStringLiteral("  :DESCRICAO_ITEM, :PRECO_UNITARIO, :QUANTIDADE, 0, :VALOR_ITEM, 0, 0, 0, '', 0, 0, 0, :AGORA,"),
        QStringLiteral("  :ID_PEDIDO_PRODUTO)"),
    });
    q.parametro(QStringLiteral("INDEXFIELD"), chave);
    q.parametro(QStringLiteral("NUMERO_ITEM"), numero);
    q.parametro(QStringLiteral("VENDEDOR"), vendedor);
    q.parametro(QStringLiteral("TIPO_ITEM"), tipo);
    q.parametro(QStringLiteral("CODIGO_ITEM"), produto.leia<"CODIGOPEMU">());
    q.parametro(QStringLiteral("CODIGO_BARRAS"), codigoBarras.parteInteira());
    q.parametro(QStringLiteral("DESCRICAO_ITEM"), produto.leia<"DESCRICAO">());
    q.parametro(QStringLiteral("PRECO_UNITARIO"), produto.leia<"VENDAFINAL">());
    q.parametro(QStringLiteral("QUANTIDADE"), quantidade);
    q.parametro(QStringLiteral("VALOR_ITEM"), valor);
    q.parametro(QStringLiteral("AGORA"), agora);
    q.parametro(QStringLiteral("ID_PEDIDO_PRODUTO"), pedido);
    RegistreSQLDebugFicha(q);
    return q.execute();
}

int32_t maiorNumeroItemFicha(Consulta& q, int64_t chave) {
    q.feche();
    q.definaSQL(QStringLiteral("select max(NUMERO_ITEM) as MAIOR_NUMERO_ITEM from DOCAUX_ITENS "
                               "where TIPO='0' and INDEXFIELD=:INDEXFIELD"));
    q.parametro(QStringLiteral("INDEXFIELD"), chave);
    if (!q.abra()) return -1;
    const int32_t n = q.eof() ? 0 : q.campo(QStringLiteral("MAIOR_NUMERO_ITEM")).inteiro();
    q.feche();
    return n;
}

// A new item on an open tab that already has items. The header row is updated first: it holds
// the row against another writer until the commit, so the number read after it is the tab's
// true last one.
// The requests whose items were added, kept a week in the registry: the row goes in with the item
// and its unique key makes the same request again fail, then found served.
const QString SessaoRequisicaoItemFicha = QStringLiteral("REQUISICAO_ITEM_FICHA");
constexpr int64_t SegundosRequisicaoItemFicha = 7 * 86400;

QString momentoRequisicaoFicha(Valor agora) { return QString::number(agora.parteInteira()).rightJustified(20, u'0'); }

// The request's row, inserted in the item's transaction (and the week-old rows dropped); false when
// it could not go in (the same request served, or a failure).
bool marqueRequisicaoFicha(Consulta& q, const QString& requisicao, Valor agora) {
    if (requisicao.isEmpty()) return true;
    q.feche();
    q.definaSQL(QStringLiteral("delete from REGS where SESSAO=:SESSAO and VALOR<:LIMITE"));
    q.parametro(QStringLiteral("SESSAO"), SessaoRequisicaoItemFicha);
    q.parametro(QStringLiteral("LIMITE"), momentoRequisicaoFicha(agora - Valor::deInteiro(SegundosRequisicaoItemFicha)));
    if (!q.execute()) return false;
    q.definaSQL(QStringLiteral("insert into REGS (SESSAO, CHAVE, USUARIO, VALOR) values (:SESSAO, :CHAVE, '', :VALOR)"));
    q.parametro(QStringLiteral("SESSAO"), SessaoRequisicaoItemFicha);
    q.parametro(QStringLiteral("CHAVE"), requisicao);
    q.parametro(QStringLiteral("VALOR"), momentoRequisicaoFicha(agora));
    return q.execute();
}

// Whether the request's row is there: its item was added by an earlier serving of it.
bool requisicaoFichaAtendida(Conexao* conexao, const QString& requisicao) {
    if (requisicao.isEmpty()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(conexao, q, t);
    t->SomenteLeitura = true;
    if (!t->inicie()) return false;
    q->definaSQL(QStringLiteral("select 1 from REGS where SESSAO=:SESSAO and CHAVE=:CHAVE and USUARIO=''"));
    q->parametro(QStringLiteral("SESSAO"), SessaoRequisicaoItemFicha);
    q->parametro(QStringLiteral("CHAVE"), requisicao);
    const bool atendida = q->abra() && !q->eof();
    q->feche();
    t->desfaca();
    return atendida;
}

int64_t adicioneNaFichaAberta(Conexao* conexao, int64_t chave, int32_t vendedor, const RegProduto& produto,
                              Valor quantidade, Valor valor, Valor agora, const QString& requisicao) {
    for (int tentativa = 0;; ++tentativa) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryConexao(conexao, q, t);
        t->EsperaBloqueio = true;
        if (!t->inicie()) return ErroFicha::Total;
        q->definaSQL(QStringLiteral("update DOCAUX_MAIN set VALOR_TOTAL=VALOR_TOTAL+:VALOR "
                                    "where TIPO='0' and INDEXFIELD=:INDEXFIELD"));
        q->parametro(QStringLiteral("VALOR"), valor);
        q->parametro(QStringLiteral("INDEXFIELD"), chave);
        RegistreSQLDebugFicha(*q);
        if (!q->execute()) {
            t->desfaca();
            if (tentativa + 1 < TentativasCabecalhoFicha) continue;
            return ErroFicha::Total;
        }
        const int32_t ultimo = maiorNumeroItemFicha(*q, chave);
        if (ultimo < 0) {
            t->desfaca();
            return ErroFicha::LeituraUltimoItem;
        }
        if (ultimo == 0) {
            t->desfaca();
            return ErroFicha::FichaSemItens;
        }
        if (!marqueRequisicaoFicha(*q, requisicao, agora)) {
            t->desfaca();
            return requisicaoFichaAtendida(conexao, requisicao) ? ErroFicha::JaRegistrado : ErroFicha::InclusaoItem;
        }
        const int32_t pedido = BD().FB_ProximoGenID(*q, QStringLiteral("DOCAUX_ITENS_G1"));
        if (!insiraItemFicha(*q, chave, ultimo + 1, vendedor, produto, quantidade, valor, agora, pedido)) {
            t->desfaca();
            return ErroFicha::InclusaoItem;
        }
        if (!t->confirme()) {
            t->desfaca();
            return requisicaoFichaAtendida(conexao, requisicao) ? ErroFicha::JaRegistrado : ErroFicha::Commit;
        }
        return chave;
    }
}

// The opening of a tab for a number, held by a registry row that its own transaction inserts and
// deletes: the registry's unique key makes a second opener of the same number wait for the commit.
const QString SessaoAberturaFicha = QStringLiteral("ABERTURA_FICHA");

std::function<void(const char*)>& passoAberturaFicha() {
    static std::function<void(const char*)> passo;
    return passo;
}

void passeAberturaFicha(const char* passo) {
    if (passoAberturaFicha()) passoAberturaFicha()(passo);
}

bool tomeAberturaFicha(Consulta& q, const QString& identificacao) {
    q.feche();
    q.definaSQL(QStringLiteral("insert into REGS (SESSAO, CHAVE, USUARIO, VALOR) values (:SESSAO, :CHAVE, '', '')"));
    q.parametro(QStringLiteral("SESSAO"), SessaoAberturaFicha);
    q.parametro(QStringLiteral("CHAVE"), identificacao);
    return q.execute();
}

bool libereAberturaFicha(Consulta& q, const QString& identificacao) {
    q.feche();
    q.definaSQL(QStringLiteral("delete from REGS where SESSAO=:SESSAO and CHAVE=:CHAVE and USUARIO=''"));
    q.parametro(QStringLiteral("SESSAO"), SessaoAberturaFicha);
    q.parametro(QStringLiteral("CHAVE"), identificacao);
    return q.execute();
}

std::atomic<int32_t>& digitosComandaFood() {
    static std::atomic<int32_t> d{0};
    return d;
}

int32_t digitosComanda() { return digitosComandaFood().load(); }

}  // namespace

void RegistreSQLDebugFicha(const Consulta& consulta) {
    if (!frmMain().ModoDebug) return;
    AdicioneLinhaArquivo(caminho(frmMain().PastaPrograma, QStringLiteral("SQL_DEBUG.TXT")),
                         consulta.sql().join(QStringLiteral("\r\n")));
}

void DefinaDigitosComanda(int32_t digitos) { digitosComandaFood() = digitos; }

void instalePassoAberturaFicha(std::function<void(const char* passo)> passo) { passoAberturaFicha() = std::move(passo); }

QString IdentificacaoFichaPadronizada(const QString& identificacao) {
    const int32_t numero = TextoToInteiro(identificacao.trimmed());
    const int32_t digitos = digitosComanda();
    return digitos > 0 ? IntToStrZeros(digitos, numero) : QString::number(numero);
}

int64_t CrieFichaConsumo(int32_t vendedor, const QString& identificacao) {
    const int64_t existente = ReturnIndexFicha(identificacao);
    if (existente > 0) {
        PDVQueBloqueiaFicha(true, existente);
        return 0;
    }
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    CabecalhoNovoFicha c;
    c.agora = BD().FB_DataHoraServidor(*q);
    if (!t->inicie()) return ErroFicha::Commit;
    c.chave = BD().FB_ProximoGenID(*q, QStringLiteral("DOCAUX_PV"));
    if (c.chave <= 0) {
        t->desfaca();
        return ErroFicha::Chave;
    }
    c.identificacao = identificacao;
    c.bloqueado = frmMain().NumeroPDV;
    c.vendedor = vendedor;
    copieParaTimeoutFicha(CabecalhoNovoFicha{c.chave, identificacao, 0, 0, c.agora, Valor()});
    if (!insiraCabecalhoFicha(*q, c)) {
        t->desfaca();
        return ErroFicha::InclusaoCabecalho;
    }
    if (!t->confirme()) {
        t->desfaca();
        return ErroFicha::Commit;
    }
    return c.chave;
}

int64_t AdicioneItemFicha(Conexao* conexao, int32_t vendedor, const QString& identificacao, Valor quantidade,
                          const RegProduto& produto, const QString& requisicao) {
    if (!conexao) conexao = BD().FB_ConexaoServerDaThread();
    const Valor valor = ArredondeValor(2, produto.leia<"VENDAFINAL">().vezes(quantidade));
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(conexao, q, t);
    // The clock and the open tab are read on the connection's kept read transaction: a transaction
    // of their own would cost each item a start and a commit on disk before its write.
    int64_t aberta = -1;
    Valor agora;
    {
        Consulta leitura(conexao, conexao ? &conexao->transacaoLeitura() : nullptr);
        agora = BD().FB_DataHoraServidor(leitura);
        aberta = chaveFichaAberta(leitura, identificacao);
    }
    if (aberta < 0) return ErroFicha::LeituraFicha;
    if (requisicaoFichaAtendida(conexao, requisicao)) return ErroFicha::JaRegistrado;
    if (aberta > 0) return adicioneNaFichaAberta(conexao, aberta, vendedor, produto, quantidade, valor, agora, requisicao);

    // Two writers that find no tab for the same number would open one each: the number is held
    // first, and the one that waited finds the other's tab once it is committed.
    passeAberturaFicha("sem ficha");
    t->EsperaBloqueio = true;
    if (!t->inicie()) return ErroFicha::Commit;
    if (!tomeAberturaFicha(*q, identificacao)) {
        t->desfaca();
        return ErroFicha::InclusaoCabecalho;
    }
    const int64_t aberta2 = chaveFichaAberta(*q, identificacao);
    passeAberturaFicha("tomada");
    if (aberta2 != 0) {
        t->desfaca();
        if (aberta2 < 0) return ErroFicha::LeituraFicha;
        return adicioneNaFichaAberta(conexao, aberta2, vendedor, produto, quantidade, valor, agora, requisicao);
    }
    CabecalhoNovoFicha c;
    c.chave = BD().FB_ProximoGenID(*q, QStringLiteral("DOCAUX_PV"));
    if (c.chave <= 0) {
        t->desfaca();
        return ErroFicha::Chave;
    }
    c.identificacao = identificacao;
    c.vendedor = vendedor;
    c.agora = agora;
    c.total = valor;
    copieParaTimeoutFicha(c);
    if (!insiraCabecalhoFicha(*q, c)) {
        t->desfaca();
        return ErroFicha::InclusaoCabecalho;
    }
    if (!marqueRequisicaoFicha(*q, requisicao, agora)) {
        t->desfaca();
        return requisicaoFichaAtendida(conexao, requisicao) ? ErroFicha::JaRegistrado : ErroFicha::InclusaoItem;
    }
    const int32_t pedido = BD().FB_ProximoGenID(*q, QStringLiteral("DOCAUX_ITENS_G1"));
    if (!insiraItemFicha(*q, c.chave, 1, vendedor, produto, quantidade, valor, agora, pedido) ||
        !libereAberturaFicha(*q, identificacao)) {
        t->desfaca();
        return ErroFicha::InclusaoItem;
    }
    if (!t->confirme()) {
        t->desfaca();
        return requisicaoFichaAtendida(conexao, requisicao) ? ErroFicha::JaRegistrado : ErroFicha::Commit;
    }
    return c.chave;
}

int64_t CopieCabecalhoFicha(Transacao& transacao, const QString& identificacao, bool manterPessoas, int64_t origem) {
    ConsultaPtr q;
    BD().FB_CriarQueryServerNaTransacao(q, transacao);
    const Valor agora = BD().FB_DataHoraServidor(*q);
    q->definaSQL(QStringLiteral("select FOOD_QDE_PESSOAS from DOCAUX_MAIN where INDEXFIELD=:INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), origem);
    if (!q->abra() || q->eof()) return 0;
    const int32_t pessoas = manterPessoas ? q->campo(QStringLiteral("FOOD_QDE_PESSOAS")).inteiro() : 1;
    q->feche();
    const int64_t chave = BD().FB_ProximoGenID(*q, QStringLiteral("DOCAUX_PV"));
    if (chave <= 0) return 0;
    q->definaSQL(QStringList{
        QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, BLOQUEADO_PDV, IDENTIFICACAO, FICHA_MESA, MODULO_ORIGEM,"),
        QStringLiteral("  MODULO_CODIGO, DATAHORA_CRIACAO, DATAHORA_ABERTURA, VENDEDOR, CAIXA, STATUS, DAV_DESTINO,"),
        QStringLiteral("  INDEXFIELD_CUPOM, NUMERO_ECF, COO, NUMEROSERIE_ECF, VALOR_TOTAL, OBSERVACAO, CHECKSUM,"),
        QStringLiteral("  FOOD_MESACOMANDA_ID, FOOD_SESSAO_ID, FOOD_QDE_PESSOAS)"),
        QStringLiteral("select :NOVA, TIPO, BLOQUEADO_PDV, :IDENTIFICACAO, FICHA_MESA, MODULO_ORIGEM, MODULO_CODIGO,"),
        QStringLiteral("  :AGORA, DATAHORA_ABERTURA, VENDEDOR, CAIXA, STATUS, DAV_DESTINO, INDEXFIELD_CUPOM, NUMERO_ECF,"),
        QStringLiteral("  COO, NUMEROSERIE_ECF, 0, OBSERVACAO, CHECKSUM, FOOD_MESACOMANDA_ID, FOOD_SESSAO_ID, :PESSOAS"),
        QStringLiteral("from DOCAUX_MAIN where INDEXFIELD=:ORIGEM"),
    });
    q->parametro(QStringLiteral("NOVA"), chave);
    q->parametro(QStringLiteral("IDENTIFICACAO"), identificacao);
    q->parametro(QStringLiteral("AGORA"), agora);
    q->parametro(QStringLiteral("PESSOAS"), pessoas);
    q->parametro(QStringLiteral("ORIGEM"), origem);
    RegistreSQLDebugFicha(*q);
    return q->execute() && q->linhasAfetadas() == 1 ? chave : 0;
}

bool ConsulteFichaAberta(const QString& identificacao, Consulta& consulta) {
    consulta.feche();
    consulta.definaSQL(QStringLiteral(
        "SELECT * FROM DOCAUX_MAIN WHERE TIPO='0' AND STATUS=0 AND IDENTIFICACAO=:IDENTIFICACAO"));
    consulta.parametro(QStringLiteral("IDENTIFICACAO"), identificacao);
    RegistreSQLDebugFicha(consulta);
    return consulta.abra() && !consulta.eof();
}

bool AbraItensFicha(const QString& statusItem, Consulta& consulta, int64_t chave) {
    consulta.feche();
    QStringList sql{QStringLiteral("select *"), QStringLiteral("from DOCAUX_ITENS"), QStringLiteral("where TIPO = '0'")};
    if (!statusItem.trimmed().isEmpty()) sql << QStringLiteral("  and STATUS_ITEM = :STATUS_ITEM");
    sql << QStringLiteral("  and INDEXFIELD = :INDEXFIELD") << QStringLiteral("order by NUMERO_ITEM");
    consulta.definaSQL(sql);
    if (!statusItem.trimmed().isEmpty()) consulta.parametro(QStringLiteral("STATUS_ITEM"), statusItem.trimmed());
    consulta.parametro(QStringLiteral("INDEXFIELD"), chave);
    RegistreSQLDebugFicha(consulta);
    return consulta.abra();
}

bool AbraItensAtivosFicha(Consulta& consulta, int64_t chave) {
    return AbraItensFicha(QStringLiteral("0"), consulta, chave);
}

int64_t ConsulteIndexFicha(Conexao* conexao, const QString& identificacao) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(conexao ? conexao : BD().FB_ConexaoServerDaThread(), q, t);
    t->SomenteLeitura = true;
    const int64_t chave = chaveFichaAberta(*q, IdentificacaoFichaPadronizada(identificacao));
    return chave > 0 ? chave : 0;
}

int64_t ReturnIndexFicha(const QString& identificacao) { return ConsulteIndexFicha(nullptr, identificacao); }

bool ExisteFichaAberta() {
    if (!FichasDisponiveis()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("SELECT FIRST 1 INDEXFIELD FROM DOCAUX_MAIN WHERE TIPO='0' AND STATUS=0"));
    return q->abra() && !q->eof();
}

Valor ReturnSaldoFicha(const QString& identificacao) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral(
        "SELECT VALOR_TOTAL FROM DOCAUX_MAIN WHERE TIPO='0' AND IDENTIFICACAO=:IDENTIFICACAO AND STATUS=0"));
    q->parametro(QStringLiteral("IDENTIFICACAO"), identificacao);
    RegistreSQLDebugFicha(*q);
    if (!q->abra()) {
        MostreMensagem(ErroSelectDocAux);
        return {};
    }
    return q->eof() ? Valor() : q->campo(QStringLiteral("VALOR_TOTAL")).valor();
}

bool ReturnAberturaFicha(const QString& identificacao, Valor& abertura) {
    abertura = Valor();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    if (!ConsulteFichaAberta(identificacao, *q)) return false;
    const Valor v = q->campo(QStringLiteral("DATAHORA_ABERTURA")).valor();
    if (v.bruto() <= 0) return false;
    abertura = v;
    return true;
}

int32_t ReturnUltimoNumeroItemFicha(Transacao& transacao, int64_t chave) {
    ConsultaPtr q;
    BD().FB_CriarQueryServerNaTransacao(q, transacao);
    return std::max(0, maiorNumeroItemFicha(*q, chave));
}

bool RecalculeTotalFicha(Transacao& transacao, int64_t chave) {
    ConsultaPtr q;
    BD().FB_CriarQueryServerNaTransacao(q, transacao);
    // One statement: the sum is read and written under the same row lock.
    q->definaSQL(QStringList{
        QStringLiteral("update DOCAUX_MAIN set VALOR_TOTAL = coalesce((select sum(VALOR_ITEM) from DOCAUX_ITENS"),
        QStringLiteral("  where TIPO='0' and STATUS_ITEM='0' and INDEXFIELD=:INDEXFIELD), 0)"),
        QStringLiteral("where TIPO='0' and INDEXFIELD=:INDEXFIELD"),
    });
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    RegistreSQLDebugFicha(*q);
    return q->execute();
}

bool RenumereItensFicha(Transacao& transacao, int64_t chave) {
    ConsultaPtr q;
    BD().FB_CriarQueryServerNaTransacao(q, transacao);
    QList<int32_t> numeros;
    if (!AbraItensFicha(QString(), *q, chave)) return false;
    for (; !q->eof(); q->proximo()) numeros << q->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
    // In order, each item moves down to a number the earlier ones already left.
    for (int i = 0; i < numeros.size(); ++i) {
        if (numeros[i] == i + 1) continue;
        q->feche();
        q->definaSQL(QStringLiteral("update DOCAUX_ITENS set NUMERO_ITEM=:NOVO "
                                    "where TIPO='0' and INDEXFIELD=:INDEXFIELD and NUMERO_ITEM=:ANTIGO"));
        q->parametro(QStringLiteral("NOVO"), i + 1);
        q->parametro(QStringLiteral("INDEXFIELD"), chave);
        q->parametro(QStringLiteral("ANTIGO"), numeros[i]);
        RegistreSQLDebugFicha(*q);
        if (!q->execute()) return false;
    }
    return true;
}

bool RenumereItensFicha(int64_t chave) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!t->inicie()) return false;
    const bool temItens = AbraItensFicha(QString(), *q, chave) && !q->eof();
    q->feche();
    if (!temItens || !RenumereItensFicha(*t, chave) || !t->confirme()) {
        t->desfaca();
        return false;
    }
    return true;
}

bool MarqueFichaTransferida(Transacao& transacao, int64_t destino, int64_t esvaziada) {
    ConsultaPtr q;
    BD().FB_CriarQueryServerNaTransacao(q, transacao);
    q->definaSQL(QStringLiteral("update DOCAUX_MAIN set STATUS=8, DAV_DESTINO=:DESTINO where TIPO='0' and INDEXFIELD=:INDEXFIELD"));
    q->parametro(QStringLiteral("DESTINO"), destino);
    q->parametro(QStringLiteral("INDEXFIELD"), esvaziada);
    RegistreSQLDebugFicha(*q);
    return q->execute();
}

int64_t ReabraFichaDoCupom(int32_t cupom, QString& identificacao) {
    identificacao.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select IDENTIFICACAO, INDEXFIELD from DOCAUX_MAIN where INDEXFIELD_CUPOM=:CUPOM"));
    q->parametro(QStringLiteral("CUPOM"), cupom);
    if (!q->abra() || q->eof()) return 0;
    identificacao = q->campo(QStringLiteral("IDENTIFICACAO")).texto();
    const int64_t chave = q->campo(QStringLiteral("INDEXFIELD")).inteiro64();
    q->feche();
    q->definaSQL(QStringList{
        QStringLiteral("update DOCAUX_MAIN set"), QStringLiteral("NUMERO_ECF=0,"), QStringLiteral("COO=0,"),
        QStringLiteral("NUMEROSERIE_ECF='',"), QStringLiteral("CATRACA_BLOQUEADA=0,"), QStringLiteral("STATUS=0,"),
        QStringLiteral("DATAHORA_FECHAMENTO=0,"), QStringLiteral("BLOQUEADO_PDV=0"),
        QStringLiteral("where INDEXFIELD=:INDEXFIELD"),
    });
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) return 0;
    return q->linhasAfetadas() > 0 ? chave : 0;
}

bool ListeFichasFechadasDoCaixa(int32_t caixa, QStringList& linhas) {
    linhas.clear();
    ConsultaPtr q, qi;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    BD().FB_CriarQueryServerNaTransacao(qi, *t);
    q->definaSQL(QStringList{QStringLiteral("select *"), QStringLiteral("from DOCAUX_MAIN"),
                             QStringLiteral("where CAIXA = :CAIXA"), QStringLiteral("  and STATUS = 9")});
    q->parametro(QStringLiteral("CAIXA"), caixa);
    if (!q->abra() || q->eof()) return false;
    const QString fe(QChar(0xFE));
    const auto junte = [&](const QString& inicio, const Consulta& c, const QStringList& colunas) {
        QString l = fe + inicio + fe + fe + c.campo(QStringLiteral("INDEXFIELD")).texto();
        for (const QString& col : colunas) l += fe + fe + c.campo(col).texto();
        return l + fe;
    };
    for (; !q->eof(); q->proximo()) {
        linhas << junte(QStringLiteral("49") + fe + fe + QStringLiteral("0"), *q,
                        {QStringLiteral("DATAHORA_ABERTURA"), QStringLiteral("DATAHORA_FECHAMENTO"),
                         QStringLiteral("IDENTIFICACAO"), QStringLiteral("CLIENTE_PEMUGAS"), QStringLiteral("CPFCNPJ"),
                         QStringLiteral("VENDEDOR"), QStringLiteral("NUMERO_ECF"), QStringLiteral("COO"),
                         QStringLiteral("NUMEROSERIE_ECF"), QStringLiteral("VALOR_TOTAL"),
                         QStringLiteral("MOTIVO_CANCELAMENTO")});
        qi->feche();
        qi->definaSQL(QStringLiteral("select * from DOCAUX_ITENS where INDEXFIELD=:INDEXFIELD"));
        qi->parametro(QStringLiteral("INDEXFIELD"), q->campo(QStringLiteral("INDEXFIELD")).inteiro64());
        if (!qi->abra()) continue;
        for (; !qi->eof(); qi->proximo())
            linhas << junte(QStringLiteral("49") + fe + fe + QStringLiteral("1"), *qi,
                            {QStringLiteral("NUMERO_ITEM"), QStringLiteral("STATUS_ITEM"), QStringLiteral("VENDEDOR"),
                             QStringLiteral("TIPO_ITEM"), QStringLiteral("CODIGO_ITEM"),
                             QStringLiteral("PRECO_UNITARIO"), QStringLiteral("QUANTIDADE"),
                             QStringLiteral("DESCACRES_ITEM"), QStringLiteral("VALOR_ITEM")});
    }
    return true;
}
