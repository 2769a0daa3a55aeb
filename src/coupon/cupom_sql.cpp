// The coupon rows of the server database: writing from the records, with whole-unit retries.
#include "coupon/cupom_sql.h"

#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/costuras.h"
#include "common/campos.h"
#include "common/desktop.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "coupon/apos_venda.h"
#include "coupon/efeitos_estoque.h"
#include "coupon/costuras_coupon.h"
#include "coupon/cupom_registros.h"
#include "coupon/reserva_documento_aberto.h"
#include "data/anexacao.h"
#include "data/bd.h"
#include "data/frmsql.h"
#include "printers/dfe_tipos.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QFile>

#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace {

constexpr int Tentativas = 6;

std::function<void(int)>& pausa() {
    static std::function<void(int)> p;
    return p;
}

std::function<void(const char*)>& passoLinhas() {
    static std::function<void(const char*)> p;
    return p;
}

void passoLinha(const char* nome) {
    if (passoLinhas()) passoLinhas()(nome);
}

// A pure read (or a generator): in the connection's shared read transaction, which starts no
// transaction of its own; t stays empty.
void crieLeitura(ConsultaPtr& q, TransacaoPtr& t) {
    Conexao& conexao = BD().IB_ConnectionSERVER;
    t.reset();
    q = std::make_unique<Consulta>(&conexao, &conexao.transacaoLeitura());
}

void espere() {
    if (pausa()) pausa()(1000);
    else AguardeMilissegundos(1000);
}

QString tf(bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); }

QString soDigitos(const QString& t) {
    QString s;
    for (QChar c : t)
        if (c.isDigit()) s += c;
    return s;
}

// One step of a unit: the message when it fails.
struct FalhaUnidade {
    QString mensagem;
};

// Runs the unit up to six times, each time on a new transaction (the first in the caller's
// when given, which may already hold the unit's reads): every statement, then the commit. A
// failed attempt is rolled back whole; the last failure's message goes to the SQL error log with
// the warning. A unit that failed because the station's server is lost is not tried again here
// nor warned of: the connection told the loss, and the caller waits for the server.
// semAviso: the failure is logged here but told by the caller.
bool rodeUnidade(const std::function<bool(Transacao&, QString& falha)>& unidade, Transacao* primeira = nullptr,
                 const bool* semNovaTentativa = nullptr, const bool* semAviso = nullptr) {
    QString falha;
    for (int tentativa = 1; tentativa <= Tentativas; ++tentativa) {
        if (tentativa > 1 && semNovaTentativa && *semNovaTentativa) break;
        std::unique_ptr<Transacao> propria;
        Transacao* t = tentativa == 1 ? primeira : nullptr;
        if (!t) {
            propria = std::make_unique<Transacao>(&BD().IB_ConnectionSERVER);
            t = propria.get();
        }
        falha.clear();
        if (unidade(*t, falha)) return true;
        t->desfaca();
        if (BD().ServidorPerdido()) break;
        espere();
    }
    TfrmSQL::GravarErroSQL(falha, !BD().ServidorPerdido() && !(semAviso && *semAviso));
    return false;
}

// mensagem(true) tells the statement failed, mensagem(false) that it changed no row: made only
// then, as the item's row runs for every item.
template <class Mensagem>
bool executeLinhas(Consulta& q, const Mensagem& mensagem, QString& falha) {
    if (!q.execute()) {
        falha = mensagem(true);
        TfrmSQL::GravarErroSQL(q.erro().texto(), false);
        return false;
    }
    if (q.linhasAfetadas() < 1) {
        falha = mensagem(false);
        return false;
    }
    return true;
}

bool execute(Consulta& q, const QString& falhaExec, const QString& falhaLinhas, QString& falha) {
    return executeLinhas(q, [&](bool exec) { return exec ? falhaExec : falhaLinhas; }, falha);
}

bool ehDFe(int32_t ccf) {
    return ccf == SentinelaCCF::NFe || ccf == SentinelaCCF::SAT || ccf == SentinelaCCF::NFCe;
}

int32_t senhaPainel(const RegCupom& c, const ContextoCupomSQL& ctx, Transacao& t);

// The post time is the server's, read in the unit's own transaction (given with a complement).
bool insiraCabecalho(Transacao& t, const RegCupom& c, const ContextoCupomSQL& ctx, int32_t senha, QString& falha,
                     const ComplementoCupomSQL* complemento = nullptr, int64_t post = 0) {
    // The two texts of the header's insert, a sale's with its post time.
    static const QString Colunas = QStringLiteral(
        "INSERT INTO CUPOM_MAIN (INDEXFIELD, IDCOPIA, CANCELADO, SYNC, DATA, HORA, COD_CAIXA, NUMERO_COO, "
        "NUMERO_CCF, NUMERO_GNF, GT_INICIAL, GT_FINAL, DATA_MOVIMENTO, NUMERO_REDUCAO, NUMERO_SERIE_ECF, "
        "CLIENTE_NOME, CLIENTE_COD, CLIENTE_CODPEMU, CPFCNPJ, PLACA, IE, ODOMETRO, VENDEDOR_COD, "
        "VENDEDOR_CODPEMU, OPERADOR_CODPEMU, DESCACRES, TOTAL, ASSOCIADO_COD, FROTA_COD_TRANSACAO, "
        "DADOS_ADICIONAIS, CHECKSUM, NUMERO_SERIED, SERVER_FLUSH, CONSUMIDOR_ID, CUPOM_ORIGEM, SENHA_PAINEL%1) "
        "VALUES (:INDEXFIELD, :IDCOPIA, :CANCELADO, :SYNC, :DATA, :HORA, :COD_CAIXA, :NUMERO_COO, "
        ":NUMERO_CCF, :NUMERO_GNF, :GT_INICIAL, :GT_FINAL, :DATA_MOVIMENTO, :NUMERO_REDUCAO, :NUMERO_SERIE_ECF, "
        ":CLIENTE_NOME, :CLIENTE_COD, :CLIENTE_CODPEMU, :CPFCNPJ, :PLACA, :IE, :ODOMETRO, :VENDEDOR_COD, "
        ":VENDEDOR_CODPEMU, :OPERADOR_CODPEMU, :DESCACRES, :TOTAL, :ASSOCIADO_COD, :FROTA_COD_TRANSACAO, "
        ":DADOS_ADICIONAIS, :CHECKSUM, :NUMERO_SERIED, :SERVER_FLUSH, :CONSUMIDOR_ID, :CUPOM_ORIGEM, :SENHA_PAINEL%2)");
    static const QString SemPost = Colunas.arg(QString(), QString());
    static const QString ComPost = Colunas.arg(QStringLiteral(", CLIENT_POST"), QStringLiteral(", :CLIENT_POST"));
    // The messages name the table and the document's number; made only on a failure.
    const auto falhaInsercao = [&c](bool exec, const char* tabela) {
        return (exec ? QStringLiteral("Erro SQL/ExecSQL_SQL ao incluir novo registro na tabela de ")
                     : QStringLiteral("Erro SQL/RowsAffected ao gravar novo registro na tabela de ")) +
               QLatin1String(tabela) + QStringLiteral(" (cupom número ") + QString::number(c.leia<"NUMERO_COO">()) +
               QStringLiteral(")!");
    };
    Consulta q(t.conexao(), &t);
    q.definaSQL(complemento ? ComPost : SemPost);
    const int32_t ccf = c.leia<"NUMERO_CCF">();
    const int32_t vendedor = c.leia<"VENDEDOR_COD">();
    q.parametro("INDEXFIELD", c.chave());
    q.parametro("IDCOPIA", c.leia<"IDCOPIA">());
    q.parametro("CANCELADO", tf(c.leia<"CANCELADO">()));
    q.parametro("SYNC", 0);
    q.parametro("DATA", DataToDiaSerial(c.leia<"DATA">()));
    q.parametro("HORA", HoraToMinutosComSinal(c.leia<"HORA">()));
    q.parametro("COD_CAIXA", c.leia<"COD_CAIXA">());
    q.parametro("NUMERO_COO", c.leia<"NUMERO_COO">());
    q.parametro("NUMERO_CCF", ccf);
    q.parametro("NUMERO_GNF", c.leia<"NUMERO_GNF">());
    q.parametro("GT_INICIAL", complemento ? complemento->gtInicial : Valor());
    q.parametro("GT_FINAL", complemento ? complemento->gtFinal : Valor());
    q.parametro("DATA_MOVIMENTO", TextoToInteiro(c.leia<"DATA_MOVIMENTO">()));
    q.parametro("NUMERO_REDUCAO", TextoToInteiro(c.leia<"NUMERO_REDUCAO">()));
    q.parametro("NUMERO_SERIE_ECF", c.leia<"NUMERO_SERIE_ECF">());
    q.parametro("CLIENTE_NOME", c.leia<"CLIENTE_NOME">());
    q.parametro("CLIENTE_COD", c.leia<"CLIENTE_COD">());
    q.parametro("CLIENTE_CODPEMU", c.leia<"CLIENTE_CODPEMU">());
    q.parametro("CPFCNPJ", soDigitos(c.leia<"CPFCNPJ">()));
    q.parametro("PLACA", c.leia<"PLACA">());
    q.parametro("IE", ValorToTextoLivre(c.leia<"IE">()));
    q.parametro("ODOMETRO", c.leia<"ODOMETRO">());
    q.parametro("VENDEDOR_COD", vendedor);
    q.parametro("VENDEDOR_CODPEMU", vendedor > 0 ? CodigoPemuFuncionario(vendedor) : 0);
    q.parametro("OPERADOR_CODPEMU", c.leia<"OPERADOR_CODPEMU">().parteInteira());
    q.parametro("DESCACRES", c.leia<"DESCACRES">());
    q.parametro("TOTAL", c.leia<"TOTAL">());
    q.parametro("ASSOCIADO_COD", c.leia<"ASSOCIADO_COD">());
    q.parametro("FROTA_COD_TRANSACAO", c.leia<"FROTA_COD_TRANSACAO">());
    q.parametro("DADOS_ADICIONAIS", complemento ? complemento->dadosAdicionais.trimmed() : QString());
    if (complemento) q.parametro("CLIENT_POST", post);
    q.parametro("CHECKSUM", QString::number(complemento && complemento->checksumsCalculados
                                                ? c.leia<"CHECKSUM">()
                                                : Cupom_CalculeCodigoVerificacao(c)));
    q.parametro("NUMERO_SERIED", c.leia<"NUMERO_SERIED">().parteInteira());
    q.parametro("SERVER_FLUSH", ehDFe(ccf) && c.leia<"NUMERO_COO">() == -1 ? -frmMain().NumeroPDV : 0);
    q.parametro("CONSUMIDOR_ID", ctx.consumidorId);
    q.parametro("CUPOM_ORIGEM", ctx.cupomOrigem);
    q.parametro("SENHA_PAINEL", senha);
    if (!executeLinhas(
            q,
            [&](bool exec) { return falhaInsercao(exec, "cupons fiscais"); },
            falha))
        return false;
    VendaGravadaSQL* gravada = complemento ? complemento->gravada : nullptr;
    if (gravada) {
        VendaGravadaSQL::Cabecalho& g = gravada->cabecalho;
        g.chave = c.chave();
        g.terminal = c.leia<"IDCOPIA">();
        g.cancelado = c.leia<"CANCELADO">();
        g.dia = DataToDiaSerial(c.leia<"DATA">());
        g.minutos = HoraToMinutosComSinal(c.leia<"HORA">());
        g.coo = c.leia<"NUMERO_COO">();
        g.vendedor = vendedor;
        g.cliente = c.leia<"CLIENTE_COD">();
        g.cpfcnpj = soDigitos(c.leia<"CPFCNPJ">());
        g.total = c.leia<"TOTAL">();
    }
    // The lines' back-office form codes, read before the rows go in.
    int32_t formasPemu[4] = {};
    for (int k = 0; k < 4; ++k) {
        RegFormaPagamento fp;
        const int32_t forma = c.leia<"FORMAPG_COD">(k);
        if (forma > 0 && ReturnFormaPagamento_ByIndex(forma, fp)) formasPemu[k] = fp.leia<"CODIGOPEMU">();
    }
    // One statement, prepared once, for every payment line.
    Consulta p(t.conexao(), &t);
    p.definaSQL(QStringLiteral(
        "INSERT INTO CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, DATA_DEPOSITO, "
        "VALOR, DADOS_ADICIONAIS, SITEF_NSU, SITEF_MOD_C100, SITEF_AUTORIZACAO, SITEF_BIN, VERUZID_CODPEMUVEND) "
        "VALUES (:INDEXFIELD_CUPOM_MAIN, :SEQ, :FORMAPG_COD, :FORMAPG_CODPEMU, :DATA_DEPOSITO, :VALOR, "
        ":DADOS_ADICIONAIS, :SITEF_NSU, :SITEF_MOD_C100, :SITEF_AUTORIZACAO, :SITEF_BIN, :VERUZID_CODPEMUVEND)"));
    for (int k = 0; k < 4; ++k) {
        const int32_t forma = c.leia<"FORMAPG_COD">(k);
        if (forma <= 0) continue;
        const int32_t formaPemu = formasPemu[k];
        // The dedicated TEF wraps each field in 0xFE; other texts only separate them with it.
        const QStringList cartao = CamposTextoCartao(k < ctx.dadosCartao.size() ? ctx.dadosCartao[k] : QString());
        p.parametro("INDEXFIELD_CUPOM_MAIN", c.chave());
        p.parametro("SEQ", k + 1);
        p.parametro("FORMAPG_COD", forma);
        p.parametro("FORMAPG_CODPEMU", formaPemu);
        p.parametro("DATA_DEPOSITO", DataToDiaSerial(c.leia<"DATA_DEPOSITO">(k)));
        p.parametro("VALOR", c.leia<"VALOR">(k));
        p.parametro("DADOS_ADICIONAIS", k < ctx.dadosAdicionais.size() ? ctx.dadosAdicionais[k] : QString());
        p.parametro("SITEF_NSU", cartao[0]);
        p.parametro("SITEF_AUTORIZACAO", cartao[1]);
        p.parametro("SITEF_BIN", cartao[2]);
        p.parametro("SITEF_MOD_C100", cartao[3]);
        p.parametro("VERUZID_CODPEMUVEND", ctx.vendedorPOS);
        if (!executeLinhas(
                p,
                [&](bool exec) { return falhaInsercao(exec, "formas de pagamento do cupom fiscal"); },
                falha))
            return false;
        if (gravada)
            gravada->pagamentos.append({forma, DataToDiaSerial(c.leia<"DATA_DEPOSITO">(k)), c.leia<"VALOR">(k), cartao[0], cartao[2]});
        passoLinha("linha.pagamento");
    }
    return true;
}

// q is the unit's item statement: prepared on its first item, run again for the others. With
// somarFCP the record holds the product's own rate and the FCP rate in force is added to it here,
// read in the unit's transaction unless the caller gives it (the registration's rule: not for
// electronic documents, exempt or not taxed); r then comes back with the rate the printer and
// memory take.
bool insiraItem(Transacao& t, Consulta& q, RegCupomProduto& r, QString& falha, bool somarFCP = false,
                std::optional<Valor> fcpLida = std::nullopt, bool checksumCalculado = false,
                VendaGravadaSQL* gravada = nullptr) {
    const uint16_t tipo = r.leia<"TIPOITEM">();
    const auto leiaFCP = [&]() {
        if (!fcpLida) fcpLida = AliquotaFCPEmVigor(t, tipo, r.leia<"PRODUTO_CODPEMU">());
        return *fcpLida;
    };
    if (somarFCP) {
        const Valor propria = r.leia<"ALIQUOTA_ICMS">();
        if (!frmMain().ModoDFe() && propria.bruto() > 0 && propria != Valor::deInteiro(998) &&
            propria != Valor::deInteiro(999))
            r.grave<"ALIQUOTA_ICMS">(propria + leiaFCP());
    }
    const Valor aliquota = r.leia<"ALIQUOTA_ICMS">();
    const Valor descAcres = r.leia<"DESCACRES_ITEM">();
    Valor precoTabela = r.leia<"PRECO_VENDA">();
    if (!descAcres.zero()) {
        const Valor tabela = ReturnPrecoVendaProduto(r.leia<"PRODUTO_COD">());
        if (!tabela.zero()) precoTabela = tabela;
    }
    Valor fcpAliquota, fcpValor, aliquotaGravada = aliquota;
    if (tipo <= 1 && aliquota.bruto() > 0 && !leiaFCP().zero()) {
        fcpAliquota = leiaFCP();
        fcpValor = r.leia<"TOTAL">().vezes(fcpAliquota).divididoPor(Valor::deInteiro(100));
        if (!frmMain().ModoDFe()) aliquotaGravada = aliquota - fcpAliquota;
    }
    q.definaSQL(QStringLiteral(
        "INSERT INTO CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, CANCELADO, CANCELADO_ANDAMENTO, NUMERO_SERIE_ECF, "
        "NUMERO_ITEM, VENDEDOR_CODPEMU, TIPOITEM, PRODUTO_COD, PRODUTO_CODPEMU, PRODUTO_UNMEDIDA, "
        "PRODUTO_CODBARRAS, PRODUTO_DESC, PRODUTO_FIGURACAO, ALIQUOTA_ICMS, ICMSST, ISENTO, NAO_INCIDENCIA, "
        "PRECO_TABELA, PRECO_VENDA, PRECO_CUSTO, QUANTIDADE, DESCACRES_ITEM, TOTAL, AUTOMACAO_QDE, "
        "AUTOMACAO_HORA, AUTOMACAO_DATA, AUTOMACAO_ENC, CHAVE_ABAST, CHECKSUM, BICO_COD, BICO_CODPEMU, "
        "INDEXFIELD_PEMUAUT, FCP_ALIQUOTA, FCP_VALOR) VALUES (:INDEXFIELD_CUPOM_MAIN, :CANCELADO, "
        ":CANCELADO_ANDAMENTO, :NUMERO_SERIE_ECF, :NUMERO_ITEM, :VENDEDOR_CODPEMU, :TIPOITEM, :PRODUTO_COD, "
        ":PRODUTO_CODPEMU, :PRODUTO_UNMEDIDA, :PRODUTO_CODBARRAS, :PRODUTO_DESC, :PRODUTO_FIGURACAO, "
        ":ALIQUOTA_ICMS, :ICMSST, :ISENTO, :NAO_INCIDENCIA, :PRECO_TABELA, :PRECO_VENDA, :PRECO_CUSTO, "
        ":QUANTIDADE, :DESCACRES_ITEM, :TOTAL, :AUTOMACAO_QDE, :AUTOMACAO_HORA, :AUTOMACAO_DATA, "
        ":AUTOMACAO_ENC, :CHAVE_ABAST, :CHECKSUM, :BICO_COD, :BICO_CODPEMU, :INDEXFIELD_PEMUAUT, "
        ":FCP_ALIQUOTA, :FCP_VALOR)"));
    q.parametro("INDEXFIELD_CUPOM_MAIN", r.chave());
    q.parametro("CANCELADO", tf(r.leia<"CANCELADO">()));
    q.parametro("CANCELADO_ANDAMENTO", tf(r.leia<"CANCELADO_ANDAMENTO">() == 1));
    q.parametro("NUMERO_SERIE_ECF", r.leia<"NUMERO_SERIE_ECF">());
    q.parametro("NUMERO_ITEM", r.leia<"NUMERO_ITEM">());
    q.parametro("VENDEDOR_CODPEMU", r.leia<"VENDEDOR_CODPEMU">());
    q.parametro("TIPOITEM", QString::number(tipo));
    q.parametro("PRODUTO_COD", r.leia<"PRODUTO_COD">());
    q.parametro("PRODUTO_CODPEMU", r.leia<"PRODUTO_CODPEMU">());
    q.parametro("PRODUTO_UNMEDIDA", r.leia<"PRODUTO_UNMEDIDA">());
    q.parametro("PRODUTO_CODBARRAS", r.leia<"PRODUTO_CODBARRAS">());
    q.parametro("PRODUTO_DESC", r.leia<"PRODUTO_DESC">());
    q.parametro("PRODUTO_FIGURACAO", r.leia<"PRODUTO_FIGURACAO">());
    q.parametro("ALIQUOTA_ICMS", aliquotaGravada);
    q.parametro("ICMSST", tf(r.leia<"ICMSST">()));
    q.parametro("ISENTO", tf(aliquota == Valor::deInteiro(999)));
    q.parametro("NAO_INCIDENCIA", tf(aliquota == Valor::deInteiro(998)));
    q.parametro("PRECO_TABELA", precoTabela);
    q.parametro("PRECO_VENDA", r.leia<"PRECO_VENDA">());
    q.parametro("PRECO_CUSTO", r.leia<"PRECO_CUSTO">());
    q.parametro("QUANTIDADE", r.leia<"QUANTIDADE">());
    q.parametro("DESCACRES_ITEM", descAcres);
    q.parametro("TOTAL", r.leia<"TOTAL">());
    q.parametro("AUTOMACAO_QDE", r.leia<"AUTOMACAO_QDE">());
    q.parametro("AUTOMACAO_HORA", r.leia<"AUTOMACAO_HORA">());
    q.parametro("AUTOMACAO_DATA", r.leia<"AUTOMACAO_DATA">());
    q.parametro("AUTOMACAO_ENC", r.leia<"AUTOMACAO_ENC">());
    q.parametro("CHAVE_ABAST", r.leia<"CHAVE_ABAST">());
    q.parametro("CHECKSUM",
                QString::number(checksumCalculado ? r.leia<"CHECKSUM">() : CupomProduto_CalculeCodigoVerificacao(r)));
    q.parametro("BICO_COD", r.leia<"BICO_COD">());
    q.parametro("BICO_CODPEMU", r.leia<"BICO_CODPEMU">());
    q.parametro("INDEXFIELD_PEMUAUT", r.leia<"INDEXFIELD_PEMUAUT">());
    q.parametro("FCP_ALIQUOTA", fcpAliquota);
    q.parametro("FCP_VALOR", fcpValor);
    if (!executeLinhas(
            q,
            [&](bool exec) {
                const QString chave = QString::number(r.chave());
                return exec ? QStringLiteral("Erro SQL/ExecSQL_SQL ao incluir novo registro na tabela de produtos dos "
                                             "cupons fiscais (cupom BD ") + chave + QStringLiteral(")!")
                            : QStringLiteral("Erro SQL/RowsAffected ao gravar novo registro na tabela de produtos dos "
                                             "cupons fiscais (cupom BD  ") + chave + QStringLiteral(")!");
            },
            falha))
        return false;
    if (gravada) {
        VendaGravadaSQL::Item g;
        g.numero = r.leia<"NUMERO_ITEM">();
        g.cancelado = r.leia<"CANCELADO">();
        g.icmsST = r.leia<"ICMSST">();
        g.isento = aliquota == Valor::deInteiro(999);
        g.codigoBarras = r.leia<"PRODUTO_CODBARRAS">();
        g.aliquota = aliquotaGravada;
        g.quantidade = r.leia<"QUANTIDADE">();
        g.descontoAcrescimo = descAcres;
        g.total = r.leia<"TOTAL">();
        g.descricao = r.leia<"PRODUTO_DESC">();
        gravada->itens.append(g);
    }
    return true;
}

bool inicie(Transacao& t, const QString& mensagem, QString& falha) {
    if (t.inicie()) return true;
    falha = mensagem;
    return false;
}

bool confirme(Transacao& t, const QString& mensagem, QString& falha) {
    if (t.confirme()) return true;
    falha = mensagem;
    return false;
}

QString inicioCupom(const RegCupom& c) {
    return QStringLiteral("Erro SQL/StartTransaction ao iniciar transação no banco de dados! (cupom número ") +
           QString::number(c.leia<"NUMERO_COO">()) + ')';
}
QString commitCupom(const RegCupom& c) {
    return QStringLiteral("Erro SQL/Commit ao gravar transação no banco de dados! (cupom número ") +
           QString::number(c.leia<"NUMERO_COO">()) + ')';
}
QString inicioItem(const RegCupomProduto& r) {
    return QStringLiteral("Erro SQL/StartTransaction ao iniciar transação no banco de dados para salvar ítens do "
                          "cupom fiscal! (cupom número ") + QString::number(r.chave()) + ')';
}
QString commitItem(int32_t chave) {
    return QStringLiteral("Erro SQL/Commit ao gravar transação no banco de dados de produtos do cupom fiscal! "
                          "(cupom BD ") + QString::number(chave) + ')';
}

// The row of the key is there: 1; not there: 0; the database could not say: -1.
int linhaExiste(int32_t chave) {
    ConsultaPtr q;
    TransacaoPtr t;
    crieLeitura(q, t);
    q->definaSQL(QStringLiteral("SELECT COUNT(*) AS N FROM CUPOM_MAIN WHERE INDEXFIELD = :K"));
    q->parametro("K", chave);
    if (!q->abra()) return -1;
    return q->campo("N").inteiro() > 0 ? 1 : 0;
}

// Taken in the unit's transaction, which saves one of its own; the generator stands outside
// transactions, so a unit tried again takes a new number.
int32_t senhaPainel(const RegCupom& c, const ContextoCupomSQL& ctx, Transacao& t) {
    if (c.chave() <= 0 || !configSenhaPainel().ativa || ctx.vendaDePreVenda) return 0;
    if (ctx.senhaPainelInformada.startsWith(QStringLiteral("SP.")))
        return TextoToInteiro(soDigitos(ctx.senhaPainelInformada));
    return ProximaSenhaPainel(&t);
}

// Whether senhaPainel draws from the generator.
bool sorteiaSenhaPainel(const RegCupom& c, const ContextoCupomSQL& ctx) {
    return c.chave() > 0 && configSenhaPainel().ativa && !ctx.vendaDePreVenda &&
           !ctx.senhaPainelInformada.startsWith(QStringLiteral("SP."));
}

// What a sale's unit asks of the engine besides its rows, in one statement: the server's time
// of the post and, when asked, the order-call number and the next sale's key from their
// generators. False when the statement failed (nothing was drawn then).
struct LeiturasUnidade {
    int64_t post = 0;
    int32_t senha = 0;
    int32_t seguinte = 0;
};
bool leiaNaUnidade(Transacao& t, bool senha, bool seguinte, LeiturasUnidade& l) {
    Consulta q(t.conexao(), &t);
    q.definaSQL(QStringLiteral("SELECT CURRENT_DATE, CURRENT_TIME") +
                (senha ? QStringLiteral(", GEN_ID(GEN_SENHA_PAINEL, 1) AS SENHA") : QString()) +
                (seguinte ? QStringLiteral(", GEN_ID(CUPOM_G1, 1) AS SEGUINTE") : QString()) +
                QStringLiteral(" FROM RDB$DATABASE"));
    if (!q.abra() || q.eof()) return false;
    // A server's date before 2013 is a clock not set: the till's own moment then.
    const QDate data = q.campo(QStringLiteral("CURRENT_DATE")).data();
    const QTime hora = q.campo(QStringLiteral("CURRENT_TIME")).hora();
    l.post = (data.isValid() && data.year() >= 2013 ? MomentoToSegundos(data, hora) : ReturnSegundosAgora()).parteInteira();
    const auto positivo = [](int64_t v) { return v > 0 && v <= INT32_MAX ? int32_t(v) : int32_t(0); };
    if (senha) l.senha = SenhaNoPainel(positivo(q.campo(QStringLiteral("SENHA")).inteiro64()));
    if (seguinte) l.seguinte = positivo(q.campo(QStringLiteral("SEGUINTE")).inteiro64());
    q.feche();
    return true;
}

// This till's open document (header, payment lines, items) deleted in the unit.
bool apagueAberto(Transacao& t, QString& falha) {
    Consulta q(t.conexao(), &t);
    for (const char* sql : {"DELETE FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = :K",
                            "DELETE FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = :K",
                            "DELETE FROM CUPOM_MAIN WHERE INDEXFIELD = :K"}) {
        q.definaSQL(QString::fromLatin1(sql));
        q.parametro("K", -frmMain().NumeroPDV);
        if (!q.execute()) {
            falha = QStringLiteral("Erro SQL ao remover o registro temporário do documento fiscal (OPN)!");
            TfrmSQL::GravarErroSQL(q.erro().texto(), false);
            return false;
        }
    }
    return true;
}

// The FCP rate each item of this till's open document was registered with, by its number, kind
// and product: the stored row splits the rate the printer took by it, not by a rate put in force
// since. One read for the document; empty when it fails, and then each item reads the rate in
// force.
using ChaveItemAberto = std::tuple<int, int, int32_t>;
std::map<ChaveItemAberto, Valor> fcpDoAberto(Transacao& t) {
    std::map<ChaveItemAberto, Valor> fcp;
    Consulta q(t.conexao(), &t);
    q.definaSQL(QStringLiteral("SELECT NUMERO_ITEM, TIPOITEM, PRODUTO_COD, FCP_ALIQUOTA FROM CUPOM_ITENS "
                               "WHERE INDEXFIELD_CUPOM_MAIN = :K"));
    q.parametro("K", -frmMain().NumeroPDV);
    if (!q.abra()) return {};
    for (; !q.eof(); q.proximo()) {
        if (q.campo("FCP_ALIQUOTA").nulo()) continue;
        fcp[{q.campo("NUMERO_ITEM").inteiro(), q.campo("TIPOITEM").texto().trimmed().toInt(), q.campo("PRODUTO_COD").inteiro()}] =
            q.campo("FCP_ALIQUOTA").valor();
    }
    return fcp;
}

// Header, payments and, when given, the items of one document in one unit.
// trocaAberto: the rows take the place of this till's open document, deleted in the same unit.
bool graveDocumento(const RegCupom& c, const QVector<RegCupomProduto>* itens, const ContextoCupomSQL& ctx,
                    Transacao* emCurso = nullptr, const ComplementoCupomSQL* complemento = nullptr,
                    bool trocaAberto = false) {
    const int32_t ccf = c.leia<"NUMERO_CCF">();
    if (!trocaAberto && c.leia<"NUMERO_COO">() > 0 && (ehDFe(ccf) || ccf == SentinelaCCF::TransposicaoEstoque)) {
        // Numbered later by RenumerarCOO; stored here only when its earlier row never was.
        const int existe = linhaExiste(c.chave());
        if (existe == 1) return true;
        if (existe < 0) {
            TfrmSQL::GravarErroSQL(inicioCupom(c), true);
            return false;
        }
    }
    std::optional<EscritaItensDocumentoAberto> escrita;
    if (itens || trocaAberto) escrita.emplace();
    bool semNovaTentativa = false, anexasRecusadas = false;
    if (complemento && complemento->anexasRecusadas) *complemento->anexasRecusadas = false;
    VendaGravadaSQL* gravada = complemento ? complemento->gravada : nullptr;
    const bool gravado = rodeUnidade([&](Transacao& t, QString& falha) {
        if (gravada) *gravada = VendaGravadaSQL();
        if (!inicie(t, inicioCupom(c), falha)) return false;
        if (trocaAberto && !apagueAberto(t, falha)) return false;
        // A sale's unit reads the post time and draws its numbers in one statement; apart only
        // when that one fails.
        int32_t senha = 0;
        int64_t post = 0;
        bool seguinteLido = false;
        if (complemento) {
            const bool sorteia = sorteiaSenhaPainel(c, ctx);
            LeiturasUnidade l;
            if (leiaNaUnidade(t, sorteia, sorteia && complemento->chaveSeguinte, l)) {
                post = l.post;
                senha = sorteia ? l.senha : senhaPainel(c, ctx, t);
                if (complemento->chaveSeguinte && sorteia) {
                    *complemento->chaveSeguinte = l.seguinte;
                    seguinteLido = true;
                }
            } else {
                Consulta q(t.conexao(), &t);
                post = BD().FB_DataHoraServidor(q).parteInteira();
                senha = senhaPainel(c, ctx, t);
            }
        } else {
            senha = senhaPainel(c, ctx, t);
        }
        if (!insiraCabecalho(t, c, ctx, senha, falha, complemento, post)) return false;
        passoLinha("linha.cabecalho");
        // Rows that take the open document's place keep the FCP rates its items were sold with.
        const bool doAberto = itens && (trocaAberto || (complemento && complemento->apagueDocumentoAberto));
        const std::map<ChaveItemAberto, Valor> fcp = doAberto ? fcpDoAberto(t) : std::map<ChaveItemAberto, Valor>();
        Consulta q(t.conexao(), &t);
        if (itens)
            for (RegCupomProduto r : *itens) {
                const auto registrada = fcp.find({r.leia<"NUMERO_ITEM">(), r.leia<"TIPOITEM">(), r.leia<"PRODUTO_COD">()});
                const std::optional<Valor> lida =
                    registrada != fcp.end() ? std::optional<Valor>(registrada->second) : std::nullopt;
                if (!insiraItem(t, q, r, falha, false, lida, complemento && complemento->checksumsCalculados, gravada))
                    return false;
                passoLinha("linha.item");
            }
        if (complemento && complemento->apagueDocumentoAberto && !apagueAberto(t, falha)) return false;
        if (complemento && complemento->chaveSeguinte && !seguinteLido) {
            *complemento->chaveSeguinte = 0;
            if (sorteiaSenhaPainel(c, ctx)) {
                Consulta g(t.conexao(), &t);
                *complemento->chaveSeguinte = BD().FB_ProximoGenID(g, QStringLiteral("CUPOM_G1"));
            }
        }
        // Refused by the engine, the other area's rows are refused again: its owner tells it (a
        // server lost meanwhile is the store's failure, told as the loss).
        if (complemento && complemento->linhasAnexas && !complemento->linhasAnexas(t, falha)) {
            if (complemento->anexasRecusadas && !BD().ServidorPerdido()) {
                *complemento->anexasRecusadas = anexasRecusadas = true;
                semNovaTentativa = true;
            }
            return false;
        }
        // A closing's note not yet on the disk is synced before the rows commit (or rides on the
        // commit's own writes, its bytes by now on their way); a disk that failed it is not asked
        // again.
        if (Conexao* conexao = t.conexao()) {
            AdianteNotaParaTransacao(*conexao);
            AdianteNotaEfeitosParaTransacao(*conexao);
        }
        if (!SincronizeNotaAposVenda()) {
            falha = QStringLiteral("Erro em disco ao sincronizar ") + ArquivoNotaAposVenda();
            semNovaTentativa = true;
            return false;
        }
        passoLinha("linha.confirmacao");
        return confirme(t, commitCupom(c), falha);
    }, emCurso, &semNovaTentativa, &anexasRecusadas);
    if (!gravado && gravada) *gravada = VendaGravadaSQL();
    return gravado;
}

void leiaPagamentoLinha(Consulta& q, RegCupom& c, const QString& tabela, const QString& colunaForma) {
    const int seq = q.campo(tabela + QStringLiteral(".SEQ")).inteiro();
    if (q.campo(tabela + QStringLiteral(".SEQ")).nulo() || seq < 1 || seq > 4) return;
    c.grave<"FORMAPG_COD">(q.campo(tabela + '.' + colunaForma).inteiro(), seq - 1);
    c.grave<"VALOR">(q.campo(tabela + QStringLiteral(".VALOR")).valor(), seq - 1);
    const int32_t dia = q.campo(tabela + QStringLiteral(".DATA_DEPOSITO")).inteiro();
    if (dia > 0) c.grave<"DATA_DEPOSITO">(DiaSerialToData(dia), seq - 1);
}

void limpePagamentos(RegCupom& c) {
    for (int k = 0; k < 4; ++k) {
        c.grave<"FORMAPG_COD">(-1, k);
        c.grave<"VALOR">(Valor(), k);
        c.grave<"DATA_DEPOSITO">(QString(), k);
    }
}

void leiaCabecalho(Consulta& q, RegCupom& c, const QString& tab, bool cancelado) {
    const auto col = [&](const char* nome) { return q.campo(tab + '.' + QString::fromLatin1(nome)); };
    c.limpe();
    c.grave<"INDEXFIELD">(col("INDEXFIELD").inteiro());
    c.grave<"CANCELADO">(cancelado || col("CANCELADO").texto().startsWith('T', Qt::CaseInsensitive));
    c.grave<"DATA">(DiaSerialToData(col("DATA").inteiro()));
    c.grave<"HORA">(MinutosToHora(col("HORA").inteiro()));
    c.grave<"COD_CAIXA">(col("COD_CAIXA").inteiro());
    c.grave<"NUMERO_COO">(col("NUMERO_COO").inteiro());
    c.grave<"CLIENTE_NOME">(col("CLIENTE_NOME").texto().left(50));
    c.grave<"CLIENTE_COD">(col("CLIENTE_COD").inteiro());
    c.grave<"CLIENTE_CODPEMU">(col("CLIENTE_CODPEMU").inteiro());
    c.grave<"CPFCNPJ">(col("CPFCNPJ").texto().left(20));
    c.grave<"PLACA">(col("PLACA").texto().left(8));
    c.grave<"ODOMETRO">(col("ODOMETRO").inteiro());
    c.grave<"VENDEDOR_COD">(col("VENDEDOR_COD").inteiro());
    c.grave<"TOTAL">(col("TOTAL").valor());
    c.grave<"DESCACRES">(col("DESCACRES").valor());
    c.grave<"NUMERO_CCF">(col("NUMERO_CCF").inteiro());
    c.grave<"OPERADOR_CODPEMU">(Valor::deInteiro(col("OPERADOR_CODPEMU").inteiro()));
    c.grave<"DATA_MOVIMENTO">(QString::number(col("DATA_MOVIMENTO").inteiro()));
    c.grave<"NUMERO_REDUCAO">(QString::number(col("NUMERO_REDUCAO").inteiro()));
    c.grave<"IDCOPIA">(col("IDCOPIA").inteiro());
    c.grave<"IE">(Valor::deInteiro(TextoToInteiro(col("IE").texto())));
    c.grave<"SYNC">(TextoToInteiro(QString::number(col("SYNC").inteiro64()).right(8)));
    c.grave<"NUMERO_GNF">(col("NUMERO_GNF").inteiro());
    c.grave<"ASSOCIADO_COD">(col("ASSOCIADO_COD").inteiro());
    c.grave<"CHECKSUM">(TextoToInteiro(col("CHECKSUM").texto()));
    c.grave<"FROTA_COD_TRANSACAO">(col("FROTA_COD_TRANSACAO").valor());
    c.grave<"NUMERO_SERIED">(col("NUMERO_SERIED").valor());
    c.grave<"OUTROS_DADOS_ADICIONAIS">(col("OUTROS_DADOS_ADICIONAIS").valor());
    c.grave<"NUMERO_SERIE_ECF">(col("NUMERO_SERIE_ECF").texto().left(20));
    limpePagamentos(c);
}

void leiaItem(Consulta& q, RegCupomProduto& r, const QString& tab, const QString& colunaChave) {
    const auto col = [&](const char* nome) { return q.campo(tab + '.' + QString::fromLatin1(nome)); };
    r.limpe();
    r.grave<"INDEXFIELD_CUPOM_MAIN">(q.campo(tab + '.' + colunaChave).inteiro());
    r.grave<"NUMERO_ITEM">(uint16_t(col("NUMERO_ITEM").inteiro()));
    r.grave<"CANCELADO">(col("CANCELADO").texto().startsWith('T', Qt::CaseInsensitive));
    r.grave<"BICO_COD">(col("BICO_COD").inteiro());
    r.grave<"BICO_CODPEMU">(col("BICO_CODPEMU").inteiro());
    r.grave<"TIPOITEM">(uint16_t(col("TIPOITEM").inteiro()));
    r.grave<"PRODUTO_CODBARRAS">(col("PRODUTO_CODBARRAS").valor());
    r.grave<"PRODUTO_COD">(col("PRODUTO_COD").inteiro());
    r.grave<"PRODUTO_CODPEMU">(col("PRODUTO_CODPEMU").inteiro());
    r.grave<"QUANTIDADE">(col("QUANTIDADE").valor());
    r.grave<"VENDEDOR_CODPEMU">(uint16_t(col("VENDEDOR_CODPEMU").inteiro()));
    r.grave<"ALIQUOTA_ICMS">(col("ALIQUOTA_ICMS").valor());
    r.grave<"ICMSST">(col("ICMSST").texto().startsWith('T', Qt::CaseInsensitive));
    r.grave<"PRODUTO_UNMEDIDA">(uint16_t(col("PRODUTO_UNMEDIDA").inteiro()));
    r.grave<"PRODUTO_DESC">(col("PRODUTO_DESC").texto());
    r.grave<"PRODUTO_FIGURACAO">(col("PRODUTO_FIGURACAO").texto());
    r.grave<"PRECO_VENDA">(col("PRECO_VENDA").valor());
    r.grave<"TOTAL">(col("TOTAL").valor());
    r.grave<"AUTOMACAO_QDE">(col("AUTOMACAO_QDE").valor());
    r.grave<"AUTOMACAO_HORA">(col("AUTOMACAO_HORA").inteiro());
    r.grave<"AUTOMACAO_DATA">(col("AUTOMACAO_DATA").inteiro());
    r.grave<"AUTOMACAO_ENC">(col("AUTOMACAO_ENC").valor());
    r.grave<"DESCACRES_ITEM">(col("DESCACRES_ITEM").valor());
    r.grave<"PRECO_CUSTO">(col("PRECO_CUSTO").valor());
    r.grave<"CANCELADO_ANDAMENTO">(col("CANCELADO_ANDAMENTO").texto().startsWith('T', Qt::CaseInsensitive) ? 1 : 0);
    r.grave<"INDEXFIELD_PEMUAUT">(col("INDEXFIELD_PEMUAUT").inteiro());
    r.grave<"CHECKSUM">(TextoToInteiro(col("CHECKSUM").texto()));
    r.grave<"CHAVE_ABAST">(col("CHAVE_ABAST").valor());
    r.grave<"NUMERO_SERIE_ECF">(col("NUMERO_SERIE_ECF").texto());
}

}  // namespace

ConfigSenhaPainel& configSenhaPainel() {
    static ConfigSenhaPainel c;
    return c;
}

void instalePausaSQLCupom(std::function<void(int)> p) { pausa() = std::move(p); }
void instalePassoLinhasCupom(std::function<void(const char*)> p) { passoLinhas() = std::move(p); }
int32_t CodigoPemuFuncionario(int32_t indice) {
    RegFuncionario r;
    return ReturnFuncionario_ByIndex(r, indice) ? DadosDe(r).CodigoPemu : int32_t(0);
}

bool frmVendas_Main_SaveCupom(const RegCupom& cabecalho, const ContextoCupomSQL& contexto) {
    return graveDocumento(cabecalho, nullptr, contexto);
}

bool GraveVendaSQL(const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens, const ContextoCupomSQL& contexto,
                   Transacao* emCurso) {
    return graveDocumento(cabecalho, &itens, contexto, emCurso);
}

bool GraveVendaSQL(const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens, const ContextoCupomSQL& contexto,
                   Transacao* emCurso, const ComplementoCupomSQL& complemento) {
    return graveDocumento(cabecalho, &itens, contexto, emCurso, &complemento);
}

bool InsiraLinhasVendaNaTransacao(Transacao& transacao, const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens,
                                  QString& falha) {
    if (!insiraCabecalho(transacao, cabecalho, ContextoCupomSQL(), 0, falha)) return false;
    // The connection keeps the item statement for the next sale's items.
    Consulta q(transacao.conexao(), &transacao);
    for (RegCupomProduto r : itens)
        if (!insiraItem(transacao, q, r, falha)) return false;
    return true;
}

namespace {

// The item's insert, kept prepared for the connection from one item to the next instead of
// prepared and released per row; one per thread, as a connection serves one thread at a time. It
// runs in each attempt's own transaction, and a reconnection prepares it again.
Consulta& consultaItem(Transacao& t) {
    thread_local std::unique_ptr<Consulta> q;
    if (!q) q = std::make_unique<Consulta>(t.conexao(), &t);
    q->definaConexao(t.conexao());
    q->definaTransacao(&t);
    return *q;
}

// The write transaction started ahead for the next item, with the attachment it was started on.
struct ItemAdiantado {
    std::unique_ptr<Transacao> transacao;
    uint64_t anexacao = 0;
    qint64 inicioMs = 0;
};
ItemAdiantado& itemAdiantado() {
    static ItemAdiantado a;
    return a;
}

// The one started ahead for the next opening's header, beside the first item's.
ItemAdiantado& aberturaAdiantada() {
    static ItemAdiantado a;
    return a;
}

bool adiantadaValida(const ItemAdiantado& a) {
    return a.transacao && a.transacao->ativa() && a.anexacao != 0 &&
           a.anexacao == NumeroAnexacao(BD().IB_ConnectionSERVER) &&
           relogio().milissegundos() - a.inicioMs < LimiteTransacaoItemAdiantadaMs;
}

// Each attempt starts from the record as given: a retried unit reads the FCP rate again, unless
// the caller gave it. The first attempt runs in the transaction started ahead, when it can.
bool graveItem(RegCupomProduto& item, bool somarFCP, std::optional<Valor> aliquotaFCP = std::nullopt) {
    frmMain().DebugPDVLog(QStringLiteral(
        "*****>frmVendas_Main_SaveCupomProdutos( Registro : CUPOM_PRODUTOS ) : Boolean;"));
    const RegCupomProduto dado = item;
    EscritaItensDocumentoAberto escrita;
    int tentativas = 0;
    const std::unique_ptr<Transacao> adiantada = TomeTransacaoAdiantada();
    const bool ok = rodeUnidade([&](Transacao& t, QString& falha) {
        ++tentativas;
        item = dado;
        // The messages are made only when a step fails.
        if (!t.inicie()) {
            falha = inicioItem(item);
            return false;
        }
        if (!insiraItem(t, consultaItem(t), item, falha, somarFCP, aliquotaFCP)) return false;
        if (!t.confirme()) {
            falha = commitItem(item.chave());
            return false;
        }
        return true;
    }, adiantada.get());
    // A commit that failed may still have gone through: after a retry the rows are read again.
    if (ok && tentativas == 1) escrita.novoItemConfirmado(item);
    frmMain().DebugPDVLog(QStringLiteral(
        "*****<FUNCTION TfrmSQL.frmVendas_Main_SaveCupomProdutos( Registro : CUPOM_PRODUTOS ) : Boolean;"));
    return ok;
}

void adiante(ItemAdiantado& a) {
    if (adiantadaValida(a)) return;
    a = ItemAdiantado();  // a stale one is rolled back
    Conexao& conexao = BD().IB_ConnectionSERVER;
    if (!frmMain().BDServerConectado || NumeroAnexacao(conexao) == 0) return;
    auto t = std::make_unique<Transacao>(&conexao);
    if (!t->inicie()) return;
    a.transacao = std::move(t);
    a.anexacao = NumeroAnexacao(conexao);
    a.inicioMs = relogio().milissegundos();
}

std::unique_ptr<Transacao> tome(ItemAdiantado& lugar) {
    ItemAdiantado a = std::exchange(lugar, ItemAdiantado());
    if (!adiantadaValida(a)) return nullptr;
    return std::move(a.transacao);
}

}  // namespace

bool GraveCabecalhoNoLugarDoAberto(const RegCupom& cabecalho, const ContextoCupomSQL& contexto) {
    const std::unique_ptr<Transacao> adiantada = tome(aberturaAdiantada());
    return graveDocumento(cabecalho, nullptr, contexto, adiantada.get(), nullptr, true);
}

void AdianteTransacaoItem(bool comAbertura) {
    adiante(itemAdiantado());
    if (comAbertura) adiante(aberturaAdiantada());
}

void LibereTransacaoItemVencida() {
    for (ItemAdiantado* a : {&itemAdiantado(), &aberturaAdiantada()})
        if (a->transacao && !adiantadaValida(*a)) *a = ItemAdiantado();
}

bool TransacaoItemAdiantada() { return itemAdiantado().transacao != nullptr; }

Transacao* TransacaoAdiantadaEmEspera() {
    ItemAdiantado& a = itemAdiantado();
    return adiantadaValida(a) ? a.transacao.get() : nullptr;
}

std::unique_ptr<Transacao> TomeTransacaoAdiantada() { return tome(itemAdiantado()); }

bool TransacaoAberturaAdiantada() { return aberturaAdiantada().transacao != nullptr; }

bool frmVendas_Main_SaveCupomProdutos(const RegCupomProduto& item) {
    RegCupomProduto r = item;
    return graveItem(r, false);
}

bool frmVendas_Main_SaveCupomProdutosSomandoFCP(RegCupomProduto& item, std::optional<Valor> aliquotaFCP) {
    return graveItem(item, true, aliquotaFCP);
}

bool frmVendas_Main_AtualizeCupomProdutos(const RegCupomProduto& item) {
    const QString chave = QString::number(item.chave());
    const EscritaItensDocumentoAberto escrita;
    return rodeUnidade([&](Transacao& t, QString& falha) {
        if (!inicie(t, inicioItem(item), falha)) return false;
        Consulta q(t.conexao(), &t);
        q.definaSQL(QStringLiteral(
            "UPDATE CUPOM_ITENS SET CANCELADO = :CANCELADO, CANCELADO_ANDAMENTO = :CANCELADO_ANDAMENTO, "
            "CHECKSUM = :CHECKSUM, TOTAL = :TOTAL, PRECO_VENDA = :PRECO_VENDA, DESCACRES_ITEM = :DESCACRES_ITEM "
            "WHERE INDEXFIELD_CUPOM_MAIN = :K AND NUMERO_ITEM = :NUMERO_ITEM AND TIPOITEM = :TIPOITEM "
            "AND PRODUTO_COD = :PRODUTO_COD"));
        q.parametro("CANCELADO", tf(item.leia<"CANCELADO">()));
        q.parametro("CANCELADO_ANDAMENTO", tf(item.leia<"CANCELADO_ANDAMENTO">() == 1));
        q.parametro("CHECKSUM", QString::number(CupomProduto_CalculeCodigoVerificacao(item)));
        q.parametro("TOTAL", item.leia<"TOTAL">());
        q.parametro("PRECO_VENDA", item.leia<"PRECO_VENDA">());
        q.parametro("DESCACRES_ITEM", item.leia<"DESCACRES_ITEM">());
        q.parametro("K", item.chave());
        q.parametro("NUMERO_ITEM", item.leia<"NUMERO_ITEM">());
        q.parametro("TIPOITEM", QString::number(item.leia<"TIPOITEM">()));
        q.parametro("PRODUTO_COD", item.leia<"PRODUTO_COD">());
        return execute(q,
                       QStringLiteral("Erro SQL/ExecSQL_SQL ao atualizar registro na tabela de produtos dos cupons "
                                      "fiscais (cupom BD ") + chave + QStringLiteral(")!"),
                       QStringLiteral("Erro SQL/RowsAffected ao atualizar registro na tabela de produtos dos cupons "
                                      "fiscais (cupom BD  ") + chave + QStringLiteral(")!"),
                       falha) &&
               confirme(t,
                        QStringLiteral("Erro SQL/Commit ao atualizar no banco de dados de produtos do cupom fiscal! "
                                       "(cupom BD ") + chave + ')',
                        falha);
    });
}

bool frmVendas_Main_SaveCupomCaracteristicas(int32_t chave, const QVector<CaracteristicaItem>& linhas) {
    if (linhas.isEmpty()) return true;
    return rodeUnidade([&](Transacao& t, QString& falha) {
        if (!inicie(t, QStringLiteral("Erro SQL/StartTransaction ao iniciar transação no banco de dados para salvar "
                                      "características dos ítens do cupom fiscal!"),
                    falha))
            return false;
        for (const CaracteristicaItem& l : linhas) {
            Consulta q(t.conexao(), &t);
            q.definaSQL(QStringLiteral("INSERT INTO CUPOM_ITENS_CARPRO (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, "
                                       "CARACTERISTICA) VALUES (:K, :N, :C)"));
            q.parametro("K", chave);
            q.parametro("N", l.linha);
            q.parametro("C", l.caracteristica);
            if (!q.execute() || q.linhasAfetadas() < 1) {
                falha = q.erro().texto();
                return false;
            }
        }
        return confirme(t, commitItem(chave), falha);
    });
}

bool frmVendas_Main_UpdateCupomMain(int32_t chave, const QString& dadosAdicionais, Valor gtInicial, Valor gtFinal) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const Valor agora = BD().FB_DataHoraServidor(*q);
    q->definaSQL(QStringLiteral("UPDATE CUPOM_MAIN SET GT_INICIAL=:GT_INICIAL, GT_FINAL=:GT_FINAL, "
                                "CLIENT_POST=:CLIENT_POST, DADOS_ADICIONAIS=:DADOS_ADICIONAIS WHERE INDEXFIELD=:INDEXFIELD"));
    q->parametro("GT_INICIAL", gtInicial);
    q->parametro("GT_FINAL", gtFinal);
    q->parametro("CLIENT_POST", agora.parteInteira());
    q->parametro("DADOS_ADICIONAIS", dadosAdicionais.trimmed());
    q->parametro("INDEXFIELD", chave);
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t) && q->linhasAfetadas() > 0;
}

bool RenumerarCOO(int32_t chave, int32_t numero) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("UPDATE CUPOM_MAIN SET NUMERO_COO = :N, CANCELADO = 'F', SERVER_FLUSH = 0 "
                                "WHERE INDEXFIELD = :K"));
    q->parametro("N", numero);
    q->parametro("K", chave);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t) && q->linhasAfetadas() == 1;
}

bool frmVendas_Main_RegraveCupomAberto(const RegCupom& cabecalho, const ContextoCupomSQL& contexto) {
    return rodeUnidade([&](Transacao& t, QString& falha) {
        if (!inicie(t, inicioCupom(cabecalho), falha)) return false;
        for (const char* sql : {"DELETE FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = :K",
                                "DELETE FROM CUPOM_MAIN WHERE INDEXFIELD = :K"}) {
            Consulta q(t.conexao(), &t);
            q.definaSQL(QString::fromLatin1(sql));
            q.parametro("K", cabecalho.chave());
            if (!q.execute()) {
                falha = inicioCupom(cabecalho);
                TfrmSQL::GravarErroSQL(q.erro().texto(), false);
                return false;
            }
        }
        return insiraCabecalho(t, cabecalho, contexto, senhaPainel(cabecalho, contexto, t), falha) &&
               confirme(t, commitCupom(cabecalho), falha);
    });
}

bool CupomAbertoExiste() {
    ConsultaPtr q;
    TransacaoPtr t;
    crieLeitura(q, t);
    q->definaSQL(QStringLiteral("SELECT INDEXFIELD FROM CUPOM_MAIN WHERE INDEXFIELD = :K"));
    q->parametro("K", -frmMain().NumeroPDV);
    if (!q->abra()) return true;
    return !q->eof();
}

void ConsultaServidorNaTransacao(Transacao* transacao, std::unique_ptr<Consulta>& consulta,
                                 std::unique_ptr<Transacao>& propria) {
    if (transacao) consulta = std::make_unique<Consulta>(transacao->conexao(), transacao);
    else crieLeitura(consulta, propria);
}

int32_t ProximaSenhaPainel(Transacao* transacao) {
    ConsultaPtr q;
    TransacaoPtr propria;
    ConsultaServidorNaTransacao(transacao, q, propria);
    return SenhaNoPainel(BD().FB_ProximoGenID(*q, QStringLiteral("GEN_SENHA_PAINEL")));
}

int32_t SenhaNoPainel(int32_t v) {
    const int digitos = configSenhaPainel().digitos > 0 ? configSenhaPainel().digitos : 8;
    int64_t maximo = 1;
    for (int i = 0; i < digitos && maximo <= INT32_MAX; ++i) maximo *= 10;
    --maximo;
    if (v <= maximo) return v;
    // Past its digits the number starts again at 1. The generator is every till's, so it is not
    // set back: a reset racing another till's draw gave two orders the number 1. The draw is
    // counted round the panel's width instead, which gives the same numbers.
    return int32_t((int64_t(v) - 1) % maximo + 1);
}

int32_t ChaveCupomGravadoOuNova(const RegCupom& cabecalho, Transacao* transacao, bool& gravado) {
    gravado = false;
    ConsultaPtr q;
    TransacaoPtr t;
    ConsultaServidorNaTransacao(transacao, q, t);
    const QString serie = cabecalho.leia<"NUMERO_SERIE_ECF">();
    // The look of ReturnChaveCupomGravado; only when it finds nothing the generator is drawn, its
    // value negated so the two answers never meet.
    q->definaSQL(QStringLiteral("SELECT COALESCE((SELECT MIN(INDEXFIELD + 0) FROM CUPOM_MAIN WHERE NUMERO_COO = :C "
                                "AND NUMERO_SERIE_ECF = :S AND IDCOPIA = :P AND INDEXFIELD + 0 > 0") +
                 (serie.isEmpty() ? QStringLiteral(" AND NUMERO_CCF = :F") : QString()) +
                 QStringLiteral("), -GEN_ID(CUPOM_G1, 1)) AS CHAVE FROM RDB$DATABASE"));
    q->parametro("S", serie);
    q->parametro("C", cabecalho.leia<"NUMERO_COO">());
    q->parametro("P", cabecalho.leia<"IDCOPIA">());
    if (serie.isEmpty()) q->parametro("F", cabecalho.leia<"NUMERO_CCF">());
    if (!q->abra() || q->eof()) return 0;
    const int64_t v = q->campo("CHAVE").inteiro64();
    q->feche();
    if (v > 0 && v <= INT32_MAX) {
        gravado = true;
        return int32_t(v);
    }
    return v < 0 && -v <= INT32_MAX ? int32_t(-v) : 0;
}

int32_t ReturnChaveCupomGravado(const RegCupom& cabecalho, Transacao* transacao) {
    ConsultaPtr q;
    TransacaoPtr t;
    ConsultaServidorNaTransacao(transacao, q, t);
    const QString serie = cabecalho.leia<"NUMERO_SERIE_ECF">();
    // Found through the number's index. "+ 0" keeps the engine from walking the key's index
    // from its start instead; the least key of the number's few rows is taken without a sort
    // (none found: NULL, so 0).
    // Without a printer the till numbers its coupons, notes and other documents apart: the
    // document counter tells them apart.
    q->definaSQL(QStringLiteral("SELECT MIN(INDEXFIELD + 0) AS INDEXFIELD FROM CUPOM_MAIN WHERE NUMERO_COO = :C "
                                "AND NUMERO_SERIE_ECF = :S AND IDCOPIA = :P AND INDEXFIELD + 0 > 0") +
                 (serie.isEmpty() ? QStringLiteral(" AND NUMERO_CCF = :F") : QString()));
    q->parametro("S", serie);
    q->parametro("C", cabecalho.leia<"NUMERO_COO">());
    q->parametro("P", cabecalho.leia<"IDCOPIA">());
    if (serie.isEmpty()) q->parametro("F", cabecalho.leia<"NUMERO_CCF">());
    if (!q->abra()) return -1;
    return q->eof() ? 0 : q->campo("INDEXFIELD").inteiro();
}

bool LerCupomMain(Consulta& consulta, RegCupom& cabecalho, bool comPagamentos) {
    if (!consulta.ativa() || consulta.eof()) return false;
    RegCupom c;
    leiaCabecalho(consulta, c, QStringLiteral("CUPOM_MAIN"), false);
    if (comPagamentos) {
        ConsultaPtr q;
        TransacaoPtr t;
        crieLeitura(q, t);
        q->definaSQL(QStringLiteral("SELECT * FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = :K ORDER BY SEQ ASC"));
        q->parametro("K", c.chave());
        if (q->abra()) {
            for (int k = 0; k < 4 && !q->eof(); ++k, q->proximo()) {
                c.grave<"FORMAPG_COD">(q->campo("FORMAPG_COD").inteiro(), k);
                c.grave<"VALOR">(q->campo("VALOR").valor(), k);
                const int32_t dia = q->campo("DATA_DEPOSITO").inteiro();
                if (dia > 0) c.grave<"DATA_DEPOSITO">(DiaSerialToData(dia), k);
            }
        }
    }
    cabecalho = c;
    return true;
}

namespace {

// The header of the current row of a join, with the payment slot of that row. The cursor of the
// engine only moves forward, so the walk over the rows of one key is the caller's: it reads the
// header on the key's first row and adds each further row's payment (AdicionePagamentoJuncao).
bool leiaJuncao(Consulta& q, RegCupom& cabecalho, const QString& main, const QString& pgto, const QString& forma,
                bool cancelado) {
    if (!q.ativa() || q.eof()) return false;
    RegCupom c;
    leiaCabecalho(q, c, main, cancelado);
    leiaPagamentoLinha(q, c, pgto, forma);
    cabecalho = c;
    return true;
}

}  // namespace

bool LerCupomMainPgtoJoin(Consulta& consulta, RegCupom& cabecalho) {
    return leiaJuncao(consulta, cabecalho, QStringLiteral("CUPOM_MAIN"), QStringLiteral("CUPOM_PGTO"),
                      QStringLiteral("FORMAPG_COD"), false);
}

bool LerCupomMainTimeout(Consulta& consulta, RegCupom& cabecalho) {
    return leiaJuncao(consulta, cabecalho, QStringLiteral("CUPOM_MAIN_TIMEOUT"), QStringLiteral("CUPOM_PGTO_TIMEOUT"),
                      QStringLiteral("FORMAPG_CODPEMU"), true);
}

void AdicionePagamentoJuncao(Consulta& consulta, RegCupom& cabecalho) {
    leiaPagamentoLinha(consulta, cabecalho, QStringLiteral("CUPOM_PGTO"), QStringLiteral("FORMAPG_COD"));
}

bool LerCupomItem(Consulta& consulta, RegCupomProduto& item) {
    if (!consulta.ativa() || consulta.eof()) return false;
    leiaItem(consulta, item, QStringLiteral("CUPOM_ITENS"), QStringLiteral("INDEXFIELD_CUPOM_MAIN"));
    return true;
}

bool LerCupomItemTimeout(Consulta& consulta, RegCupomProduto& item) {
    if (!consulta.ativa() || consulta.eof()) return false;
    leiaItem(consulta, item, QStringLiteral("CUPOM_ITENS_TIMEOUT"), QStringLiteral("INDEXFIELD_CUPOM_MAIN_TIMEOUT"));
    return true;
}

bool LerCupomMainPorIndexField(int32_t chave, RegCupom& cabecalho) {
    ConsultaPtr q;
    TransacaoPtr t;
    crieLeitura(q, t);
    q->definaSQL(QStringLiteral("SELECT * FROM CUPOM_MAIN WHERE INDEXFIELD = :K"));
    q->parametro("K", chave);
    if (!q->abra() || q->eof()) return false;
    RegCupom c;
    if (!LerCupomMain(*q, c, true)) return false;
    q->proximo();
    if (!q->eof()) return false;
    cabecalho = c;
    return true;
}

bool LerCupomItensPorIndexField(int32_t chave, QVector<RegCupomProduto>& itens) {
    ConsultaPtr q;
    TransacaoPtr t;
    crieLeitura(q, t);
    q->definaSQL(QStringLiteral("SELECT * FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = :K ORDER BY NUMERO_ITEM"));
    q->parametro("K", chave);
    if (!q->abra()) return false;
    itens.clear();
    for (; !q->eof(); q->proximo()) {
        RegCupomProduto r;
        LerCupomItem(*q, r);
        itens.append(r);
    }
    return true;
}

int LerCupomGravado(int32_t chave, RegCupom& cabecalho, QVector<RegCupomProduto>& itens) {
    ConsultaPtr q;
    TransacaoPtr t;
    crieLeitura(q, t);
    q->definaSQL(QStringLiteral("SELECT * FROM CUPOM_MAIN WHERE INDEXFIELD = :K"));
    q->parametro("K", chave);
    if (!q->abra()) return -1;
    if (q->eof()) return 0;
    RegCupom c;
    if (!LerCupomMain(*q, c, true)) return -1;
    for (int k = 0; k < 4; ++k)
        if (c.leia<"FORMAPG_COD">(k) <= 0 && c.leia<"VALOR">(k).zero()) c.grave<"FORMAPG_COD">(-1, k);
    QVector<RegCupomProduto> lidos;
    if (!LerCupomItensPorIndexField(chave, lidos)) return -1;
    cabecalho = c;
    itens = lidos;
    return 1;
}

namespace {

// A cancelled last document, in the food-service modes, stamps its kitchen items; that is not in
// this version, and a station that has it is told so. (The outside systems' export of the
// cancellation is the cancelling's, above this area.)
void aviseCancelamento(const RegCupom& cupom) {
    const EstadoMain& e = frmMain();
    if (cupom.chave() > 0 && (e.ModoComanda || e.ModoPVComanda || e.ModoProducao))
        AviseFuncionalidadeAusente(FuncionalidadeAvisoCancelamento);
}

// The row of the header read marked cancelled with its new check number, only while it is not:
// two stations (or two attempts) cancelling at once cancel it once. 1 marked, 0 it already was,
// -1 refused.
int marqueLinhaCancelada(RegCupom c) {
    c.grave<"CANCELADO">(true);
    c.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(c));
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("UPDATE CUPOM_MAIN SET CANCELADO = 'T', CHECKSUM = :C, DATAHORA_ULTIMA_ALTERACAO = :D "
                                "WHERE INDEXFIELD = :K AND CANCELADO = 'F'"));
    q->parametro("C", QString::number(c.leia<"CHECKSUM">()));
    q->parametro("D", DataHoraToSegundos(ReturnDataAtual(), ReturnHoraAtual()).parteInteira());
    q->parametro("K", c.chave());
    if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t)) return -1;
    return q->linhasAfetadas() == 1 ? 1 : 0;
}

}  // namespace

int MarqueCupomMainCancelado(int32_t chave) {
    RegCupom c;
    if (!LerCupomMainPorIndexField(chave, c)) return -1;
    if (c.leia<"CANCELADO">()) return 0;
    const int r = marqueLinhaCancelada(c);
    if (r == 1) {
        c.grave<"CANCELADO">(true);
        aviseCancelamento(c);
    }
    return r;
}


bool CancelarUltimoCupom(int32_t idCopia, int32_t chave) {
    EstadoMain& m = frmMain();
    RegCupom c;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        if (m.ModoDFe() && chave != 0) {
            q->definaSQL(QStringLiteral("SELECT * FROM CUPOM_MAIN WHERE INDEXFIELD = :K"));
            q->parametro("K", chave);
        } else if (m.ModoDFe()) {
            q->definaSQL(QStringLiteral("SELECT FIRST 1 * FROM CUPOM_MAIN WHERE IDCOPIA = :P ORDER BY INDEXFIELD DESC"));
            q->parametro("P", idCopia);
        } else {
            q->definaSQL(QStringLiteral("SELECT FIRST 1 * FROM CUPOM_MAIN WHERE IDCOPIA = :P AND NUMERO_SERIE_ECF = :S "
                                        "ORDER BY INDEXFIELD DESC"));
            q->parametro("P", idCopia);
            q->parametro("S", m.NumeroSerieECF);
        }
        if (!q->abra()) {
            MostreMensagem(QStringLiteral("Erro SQL ao localizar último cupom fiscal emitido!"));
            return false;
        }
        if (q->eof()) {
            MostreMensagem(QStringLiteral("Nenhum cupom fiscal foi emitido até o momento para o ECF \"") +
                           m.NumeroSerieECF + QStringLiteral("\"!"));
            return false;
        }
        LerCupomMain(*q, c, true);
    }
    if (c.leia<"CANCELADO">()) {
        MostreErro(QStringLiteral("O cupom fiscal nº ") + QString::number(c.leia<"NUMERO_COO">()) +
                   QStringLiteral(" já foi cancelado anteriormente!"));
        return false;
    }
    if (marqueLinhaCancelada(c) != 1) {
        MostreMensagem(QStringLiteral("Erro ao executar comando SQL para cancelamento do cupom fiscal!"));
        return false;
    }
    c.grave<"CANCELADO">(true);
    c.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(c));
    aviseCancelamento(c);
    return true;
}

bool LerUltimoCupomDaCopia(RegCupom& cabecalho, int32_t idCopia) {
    ConsultaPtr q;
    TransacaoPtr t;
    crieLeitura(q, t);
    if (frmMain().ModoDFe()) {
        q->definaSQL(QStringLiteral("SELECT FIRST 1 * FROM CUPOM_MAIN WHERE IDCOPIA = :P ORDER BY INDEXFIELD DESC"));
    } else {
        q->definaSQL(QStringLiteral("SELECT FIRST 1 * FROM CUPOM_MAIN WHERE IDCOPIA = :P AND NUMERO_SERIE_ECF = :S "
                                    "ORDER BY INDEXFIELD DESC"));
        q->parametro("S", frmMain().NumeroSerieECF);
    }
    q->parametro("P", idCopia);
    if (!q->abra() || q->eof()) return false;
    return LerCupomMain(*q, cabecalho, true);
}

bool DFE_SQL_DeleteRegistroCupomTemporarioDoPDV() {
    const EstadoMain& m = frmMain();
    ConsultaPtr q;
    TransacaoPtr t;
    crieLeitura(q, t);
    // The NF-e a till issues for a sale on its screen leaves its temporary coupons beside those of
    // the terminal's own kind.
    q->definaSQL(QStringLiteral("select INDEXFIELD from CUPOM_MAIN where SERVER_FLUSH = :S and NUMERO_COO = -1 "
                                "and NUMERO_CCF in (:F, :NFE) and CANCELADO <> '?' order by INDEXFIELD asc"));
    q->parametro("S", -m.NumeroPDV);
    q->parametro("F", -DFe_ModeloDoTipo(uint8_t(m.TipoDFe)));
    q->parametro("NFE", -DFe_ModeloDoTipo(uint8_t(tdNFe)));
    if (!q->abra()) {
        TfrmSQL::GravarErroSQL(q->erro().texto(), false);
        return false;
    }
    QVector<int32_t> chaves;
    for (; !q->eof(); q->proximo()) chaves << q->campo("INDEXFIELD").inteiro();
    q.reset();
    t.reset();
    const EscritaItensDocumentoAberto escrita;
    for (const int32_t chave : chaves)
        rodeUnidade([chave](Transacao& u, QString& falha) {
            if (!inicie(u, QStringLiteral("Erro SQL/StartTransaction ao apagar o cupom temporário ") +
                               QString::number(chave), falha))
                return false;
            for (const char* sql : {"update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = null where INDEXFIELD_CUPOM_MAIN = :K",
                                    "delete from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN = :K",
                                    "delete from CUPOM_PGTO where INDEXFIELD_CUPOM_MAIN = :K",
                                    "delete from CUPOM_MAIN where INDEXFIELD = :K"}) {
                Consulta d(u.conexao(), &u);
                d.definaSQL(QString::fromLatin1(sql));
                d.parametro("K", chave);
                if (!d.execute()) {
                    falha = d.erro().texto();
                    return false;
                }
            }
            return confirme(u, QStringLiteral("Erro SQL/Commit ao apagar o cupom temporário ") + QString::number(chave),
                            falha);
        });
    return true;
}

int32_t ReturnChaveDocumentoEletronicoEmitido(const RegCupom& cabecalho) {
    ConsultaPtr q;
    TransacaoPtr t;
    crieLeitura(q, t);
    q->definaSQL(QStringLiteral("SELECT FIRST 1 INDEXFIELD FROM CUPOM_MAIN WHERE NUMERO_COO = :C AND NUMERO_CCF = :F "
                                "AND IDCOPIA = :P AND SERVER_FLUSH = 0 AND CANCELADO <> '?' AND INDEXFIELD + 0 > 0 "
                                "ORDER BY INDEXFIELD + 0 DESC"));
    q->parametro("C", cabecalho.leia<"NUMERO_COO">());
    q->parametro("F", cabecalho.leia<"NUMERO_CCF">());
    q->parametro("P", cabecalho.leia<"IDCOPIA">());
    if (!q->abra()) return -1;
    return q->eof() ? 0 : q->campo("INDEXFIELD").inteiro();
}

QStringList CamposTextoCartao(const QString& texto) {
    // The dedicated TEF wraps each field in 0xFE; other texts only separate them with it.
    QStringList cartao;
    if (texto.startsWith(DelimitadorCampos)) SepareCamposMinimo(DelimitadorCampos, texto, cartao, 4);
    else cartao = texto.split(DelimitadorCampos);
    while (cartao.size() < 4) cartao << QString();
    return cartao;
}
