#include "registry/produtos/produtos_fiscais.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/arquivo_texto.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/caches_cadastros.h"
#include "registry/produtos/produtos.h"

#include <cstring>
#include <optional>

namespace {

// The kind a group entry gives the product: 1 fuel, 2 service, 0 any other.
int tipoGrupo(int tipoProduto) {
    return tipoProduto == TipoProduto::Combustivel || tipoProduto == TipoProduto::Servico ? tipoProduto : 0;
}

bool mantemEstoque(const RegProduto& p) {
    return p.leia<"TIPO">() == TipoProduto::Produto && p.leia<"TIPODEPRODUTO">() != 2;
}

}  // namespace

uint8_t GraveProdutoGrupo(const RegProdutoGrupo& entrada) {
    return GraveRegistroOrdenado(ArquivoDados(ArquivoProdutosGrupos), entrada, true);
}

uint8_t GraveGrupo(const RegGrupo& grupo) {
    return GraveRegistroOrdenado(ArquivoDados(ArquivoGrupos), grupo, true);
}

SubgrupoFamiliaProduto ReturnSubgrupoFamiliaProduto(int32_t codigoPemu) {
    // The import writes these files in the order of its lines: they are read from the start.
    SubgrupoFamiliaProduto r;
    const auto nome = [](const QString& arquivo, int32_t codigo) {
        QString descricao;
        VarraArquivo<LayoutCodigoNome>(ArquivoDados(arquivo), [&](const RegCodigoNome& n, int64_t) {
            if (n.chave() != codigo) return false;
            descricao = n.leia<"DESCRICAO">();
            return true;
        });
        return descricao;
    };
    if (VarraArquivo<LayoutProdutoSubgrupoFamilia>(
            ArquivoDados(QStringLiteral("W6169004SGF.DAT")), [&](const RegProdutoSubgrupoFamilia& e, int64_t) {
                if (e.chave() != codigoPemu) return false;
                r.Subgrupo = e.leia<"SUBGRUPO">();
                r.Familia = e.leia<"FAMILIA">();
                return true;
            }) != FimVarredura::Encontrado)
        return r;
    r.DescricaoSubgrupo = nome(QStringLiteral("W6169004SG.DAT"), r.Subgrupo);
    r.DescricaoFamilia = nome(QStringLiteral("W6169004F.DAT"), r.Familia);
    return r;
}

int32_t ReturnProdutoGrupo(const RegProduto& produto) {
    const int tipo = tipoGrupo(produto.leia<"TIPO">());
    std::unique_ptr<ArquivoRegistros> a =
        AbraCadastro(CaminhoDados(ArquivoProdutosGrupos), RegProdutoGrupo::Tamanho);
    RegProdutoGrupo e;
    if (a && BusqueRegistroPorChave(*a, produto.chave(), e) >= 0) {
        const int64_t n = a->quantidade();
        // The run of the product's entries, read on from the first one.
        for (int64_t i = a->posicao(); e.chave() == produto.chave(); ++i) {
            if (e.leia<"TIPO">() == tipo) return e.leia<"GRUPO">();
            if (i >= n || !a->leia(e.dados())) break;
        }
    }
    return produto.leia<"CODIGOPEMUGRUPO">() > 0 ? produto.leia<"CODIGOPEMUGRUPO">() : 0;
}

Valor ReturnEstoqueDisponivelProduto(const RegProduto& produto) { return LeituraEstoqueDisponivel().leia(produto); }

LeituraEstoqueDisponivel::LeituraEstoqueDisponivel() = default;
LeituraEstoqueDisponivel::~LeituraEstoqueDisponivel() = default;

namespace {

// The FCP rate's lookup as a column beside the reservation: the same row ConsulteAliquotaFCP opens.
const QString ColunaFCP = QStringLiteral(
    "(SELECT FIRST 1 ALIQUOTA FROM VIGENCIA_ALIQUOTA_FCP WHERE TIPO_ORIGEM_ID = :TIPO AND ORIGEM_ID = :ORIGEM "
    "AND VIGENCIA_DE <= :HOJE AND VIGENCIA_ATE >= :HOJE ORDER BY VIGENCIA_DE DESC) AS FCP");

// The reservation of the CUPOM_ITENS rows the filter takes (nothing when no row), read on the
// server connection's shared read transaction: a read-only transaction started and ended per item
// would make the item's own commit write the transaction page twice. Empty when the read failed.
// With fcp the statement also reads the rate in force, so the item asks the engine once; the
// aggregate gives its one row even over no rows, so the rate needs no table of its own to ride on.
template <class Parametros>
std::optional<Valor> reservaLida(std::unique_ptr<Consulta>& consulta, const QString& filtro,
                                 const Parametros& parametros, PedidoAliquotaFCP* fcp) {
    if (!consulta) {
        Conexao& conexao = BD().IB_ConnectionSERVER;
        consulta = std::make_unique<Consulta>(&conexao, &conexao.transacaoLeitura());
        consulta->definaSQL(QStringLiteral("SELECT SUM(QUANTIDADE) AS RESERVADO") +
                            (fcp ? QStringLiteral(", ") + ColunaFCP : QString()) +
                            QStringLiteral(" FROM CUPOM_ITENS WHERE ") + filtro);
    }
    parametros(*consulta);
    if (fcp) {
        consulta->parametro("TIPO", fcp->tipoOrigem);
        consulta->parametro("ORIGEM", fcp->origem);
        consulta->parametro("HOJE", ReturnDiaSerialHoje());
        fcp->aliquota.reset();
    }
    std::optional<Valor> reserva;
    if (consulta->abra()) {
        reserva = consulta->eof() ? Valor() : consulta->campo(QStringLiteral("RESERVADO")).valor();
        if (fcp && !consulta->eof()) fcp->aliquota = consulta->campo(QStringLiteral("FCP")).valor();
    }
    // The cursor goes, the shared transaction stays.
    consulta->feche();
    return reserva;
}

}  // namespace

Valor LeituraEstoqueDisponivel::leia(const RegProduto& produto, PedidoAliquotaFCP* fcp) {
    Valor estoque = produto.leia<"ESTOQUEATUAL">();
    if (!frmMain().BDServerConectado) return estoque;
    // Open documents are kept under the negative terminal number until they are stored.
    const std::optional<Valor> reserva = reservaLida(
        fcp ? consultaFCP_ : consulta_,
        QStringLiteral("INDEXFIELD_CUPOM_MAIN < 0 AND PRODUTO_COD = :PRODUTO AND CANCELADO <> 'T'"),
        [&](Consulta& q) { q.parametro("PRODUTO", produto.chave()); }, fcp);
    if (reserva) estoque -= *reserva;
    return estoque;
}

Valor LeituraEstoqueDisponivel::leia(const RegProduto& produto, int32_t chavePropria, Valor reservaPropria,
                                     PedidoAliquotaFCP* fcp) {
    Valor estoque = produto.leia<"ESTOQUEATUAL">();
    if (!frmMain().BDServerConectado) return estoque;
    // Two ranges of the key's index: the rows of the own open document are never fetched. The
    // upper range starts at the next key: an open lower bound would walk the index over every
    // entry of the own key to find its start.
    const std::optional<Valor> outros = reservaLida(
        fcp ? outrosFCP_ : outros_,
        QStringLiteral("(INDEXFIELD_CUPOM_MAIN < :PROPRIA OR "
                       "(INDEXFIELD_CUPOM_MAIN >= :PROPRIA + 1 AND INDEXFIELD_CUPOM_MAIN < 0)) "
                       "AND PRODUTO_COD = :PRODUTO AND CANCELADO <> 'T'"),
        [&](Consulta& q) {
            q.parametro("PROPRIA", chavePropria);
            q.parametro("PRODUTO", produto.chave());
        },
        fcp);
    // As the reading of every row: nothing subtracted when it fails.
    if (outros) estoque -= reservaPropria + *outros;
    return estoque;
}

QString ReturnTextoEstoqueProduto(Valor codigoBarra) {
    RegProduto p;
    if (!ReturnProdutoMain_ByCodBarraIndexado(codigoBarra, p) || !mantemEstoque(p)) return QString();
    return ValorToTexto3Dec(p.leia<"ESTOQUEATUAL">()) + ' ' + ReturnSiglaUnidade(p.leia<"UNIDADE">()).trimmed();
}

int32_t ReturnCFOPProduto(const RegProduto& produto) {
    const int32_t cfop = produto.leia<"CST_CFOP_SAIDA">() / 1000;
    return cfop > 0 ? cfop : cadastros().Opcoes.CFOPPadrao;
}

int32_t ReturnCSTProduto(const RegProduto& produto) { return produto.leia<"CST_CFOP_SAIDA">() % 1000; }

bool CFOPPermitidoCupomEletronico(int32_t cfop) {
    // The sale CFOPs that an NFC-e or a SAT coupon accepts.
    static const QList<int32_t> permitidos = {5101, 5102, 5103, 5104, 5115, 5405, 5656, 5667, 5933};
    if (permitidos.contains(cfop)) return true;
    TfrmMyTimerDialog::MostreAtencao("ATENÇÃO\r\rO CFOP " + QString::number(cfop) +
                                     " não é permitido em cupom fiscal eletrônico!");
    return false;
}

bool ConsulteAliquotaFCP(Consulta& consulta, int32_t tipoOrigem, int32_t origem) {
    consulta.feche();
    consulta.definaSQL(QStringLiteral(
        "SELECT FIRST 1 ALIQUOTA FROM VIGENCIA_ALIQUOTA_FCP WHERE TIPO_ORIGEM_ID = :TIPO AND ORIGEM_ID = :ORIGEM "
        "AND VIGENCIA_DE <= :HOJE AND VIGENCIA_ATE >= :HOJE ORDER BY VIGENCIA_DE DESC"));
    consulta.parametro("TIPO", tipoOrigem);
    consulta.parametro("ORIGEM", origem);
    consulta.parametro("HOJE", ReturnDiaSerialHoje());
    return consulta.abra() && !consulta.eof();
}

Valor AliquotaFCPEmVigor(Transacao& transacao, int32_t tipoOrigem, int32_t origem) {
    // One per thread (a connection serves one thread at a time); it follows the caller's
    // transaction and is prepared again only when the connection changes or attaches anew.
    thread_local std::unique_ptr<Consulta> consulta;
    if (!consulta) consulta = std::make_unique<Consulta>(transacao.conexao(), &transacao);
    consulta->definaConexao(transacao.conexao());
    consulta->definaTransacao(&transacao);
    const bool lida = ConsulteAliquotaFCP(*consulta, tipoOrigem, origem);
    const Valor aliquota = lida ? consulta->campo("ALIQUOTA").valor() : Valor();
    consulta->feche();
    return aliquota;
}

void TabelaDadosAuxiliares::limpe() {
    texto_.clear();
    linhas_.clear();
    extras_.clear();
}

void TabelaDadosAuxiliares::carregue(QByteArray texto) {
    limpe();
    texto_ = std::move(texto);
    const char* b = texto_.constData();
    const qsizetype n = texto_.size();
    const char delimitador = char(0xFE);  // DelimitadorCampos in Windows-1252
    qsizetype inicio = 0;
    QStringList campos;
    while (inicio < n) {
        const char* fimLinha = static_cast<const char*>(std::memchr(b + inicio, '\n', size_t(n - inicio)));
        const qsizetype fim = fimLinha ? fimLinha - b : n;
        qsizetype corte = fim;
        if (corte > inicio && b[corte - 1] == '\r') --corte;
        // The code and the kind are the first two fields: the text up to the fourth delimiter
        // splits into them as the whole line does.
        qsizetype prefixo = inicio;
        for (int d = 0; prefixo < corte && d < 4; ++prefixo)
            if (b[prefixo] == delimitador) ++d;
        SepareCamposQuantidade(DelimitadorCampos, Codec::deWin1252(QByteArrayView(b + inicio, prefixo - inicio)), campos, 2);
        const int32_t codigo = TextoToInteiro(campos[0]);
        if (codigo > 0) linhas_.insert(chave(codigo, TextoToInteiro(campos[1])), {inicio, corte - inicio});
        inicio = fim + 1;
    }
}

void TabelaDadosAuxiliares::insira(int32_t codigo, int tipo, const QStringList& campos) {
    QStringList c = campos;
    while (c.size() < 10) c << QString();
    extras_.insert(chave(codigo, tipo), c);
}

bool TabelaDadosAuxiliares::campos(int32_t codigo, int tipo, QStringList& campos) const {
    const quint64 k = chave(codigo, tipo);
    if (const auto e = extras_.constFind(k); e != extras_.constEnd()) {
        campos = *e;
        return true;
    }
    const auto l = linhas_.constFind(k);
    if (l == linhas_.constEnd()) return false;
    SepareCamposMinimo(DelimitadorCampos, Codec::deWin1252(QByteArrayView(texto_.constData() + l->inicio, l->tamanho)),
                       campos, 10);
    return true;
}

bool CarregueDadosAuxiliaresProdutos() {
    TabelaDadosAuxiliares& dados = cadastros().DadosAuxiliaresProdutos;
    dados.limpe();
    QByteArray texto;
    if (LeiaBytesArquivoTexto(ArquivoDados(ArquivoDadosAuxiliares), texto) != LeituraArquivo::Ok) return false;
    dados.carregue(std::move(texto));
    return true;
}

bool ReturnDadosFiscaisProduto(int32_t codigoPemu, int tipo, DadosFiscaisProduto& dados) {
    dados = DadosFiscaisProduto();
    QStringList c;
    if (!cadastros().DadosAuxiliaresProdutos.campos(codigoPemu, tipo, c)) return false;
    // The line: code, kind, PIS CST and rate, COFINS CST and rate, CEST, fiscal benefit code,
    // ICMS relief reason and kept-base percentage.
    if (!c[2].trimmed().isEmpty()) dados.CSTPIS = c[2].trimmed();
    dados.AliquotaPIS = TextoToValor(c[3]);
    if (!c[4].trimmed().isEmpty()) dados.CSTCOFINS = c[4].trimmed();
    dados.AliquotaCOFINS = TextoToValor(c[5]);
    dados.CEST = c[6].trimmed();
    dados.CodigoBeneficioFiscal = c[7].trimmed().left(10);
    dados.MotivoDesoneracaoICMS = c[8].trimmed();
    dados.PercentualBaseMantida = TextoToValor(c[9]);
    return true;
}

bool ReturnDadosAuxiliaresProduto(const RegProduto& produto, DadosFiscaisProduto& dados) {
    return ReturnDadosFiscaisProduto(produto.leia<"CODIGOPEMU">(), produto.leia<"TIPO">(), dados);
}

bool ListeTabelaANP() {
    CachesCadastros& c = cadastros();
    c.CodigosANP.clear();
    c.DescricoesANP.clear();
    if (!frmMain().BDServerConectado) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT CODIGO, DESCRICAO FROM TABELA_AUXILIAR_MAIN WHERE TIPO = 'ANP' ORDER BY CODIGO"));
    if (!q->abra()) return false;
    for (; !q->eof(); q->proximo()) {
        c.CodigosANP << q->campo("CODIGO").texto().trimmed();
        c.DescricoesANP << q->campo("DESCRICAO").texto().trimmed();
    }
    return true;
}

QString ReturnDescricaoANP(const QString& codigoANP) {
    const CachesCadastros& c = cadastros();
    const qsizetype i = c.CodigosANP.indexOf(codigoANP.trimmed());
    return i < 0 ? QString() : c.DescricoesANP.value(i);
}

bool ProdutoExisteNoBD(Consulta& consulta, int32_t index) {
    consulta.feche();
    consulta.definaSQL(QStringLiteral("SELECT * FROM PRODUTOS_MAIN WHERE INDEXFIELD = :INDEXFIELD AND TIPO <> 4"));
    consulta.parametro("INDEXFIELD", index);
    return consulta.abra() && !consulta.eof();
}
