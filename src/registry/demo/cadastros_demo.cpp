#include "registry/demo/cadastros_demo.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codigos_barras.h"
#include "common/estado.h"
#include "common/pastas_estacao.h"
#include "common/valores.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/kits/kits.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"
#include "registry/ponto/ponto.h"
#include "registry/produtos/codigos_anp.h"
#include "registry/produtos/indices_produtos.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

Valor v3(const char* texto) { return TextoToValor3Dec(QString::fromLatin1(texto)); }

struct Combustivel {
    const char* descricao;
    const char* sigla;
    const char* preco;
    int64_t anp;
    const char* descricaoANP;  // as the ANP's product table (SIMP) names the code, UTF-8
    int64_t ncm;
    int cst;  // CST of a fuel with ICMS paid by substitution
    const char* cest;  // which that situation requires on an electronic document (segment 06, fuels)
};
constexpr std::array<Combustivel, 4> Combustiveis = {{
    {"GASOLINA COMUM", "GC", "5,899", 320102001, "GASOLINA C COMUM", 27101259, 60, "0600201"},
    {"GASOLINA ADITIVADA", "GA", "6,199", 320102002, "GASOLINA C ADITIVADA", 27101259, 60, "0600201"},
    {"ETANOL HIDRATADO", "ET", "4,199", 810101001, "ETANOL HIDRATADO COMUM", 22071090, 60, "0600100"},
    {"OLEO DIESEL S10", "DS", "6,099", 820101034, "ÓLEO DIESEL B S10 - COMUM", 27101921, 60, "0600600"},
}};

// Fuel k (1 to 4) is sold by nozzles k on pumps 1 and 2 (fuels 1 and 3) or 3 and 4 (2 and 4).
constexpr std::array<int, 8> CombustivelDoBico = {1, 3, 1, 3, 2, 4, 2, 4};

struct GrupoLoja {
    int32_t codigo;
    const char* nome;
    int64_t ncm;
    const char* precoBase;
    std::array<const char*, 5> produtos;
    std::array<const char*, 4> variantes;
};
// 10 groups × 5 products × 4 variants: the 200 shop products.
const std::array<GrupoLoja, 10> Grupos = {{
    {10, "BEBIDAS", 22021000, "3,50",
     {"REFRIGERANTE COLA", "REFRIGERANTE GUARANA", "REFRIGERANTE LARANJA", "AGUA MINERAL", "AGUA COM GAS"},
     {"350ML", "600ML", "1L", "2L"}},
    {11, "SUCOS E CHAS", 20098990, "4,20",
     {"SUCO DE UVA", "SUCO DE LARANJA", "SUCO DE PESSEGO", "CHA GELADO LIMAO", "CHA GELADO PESSEGO"},
     {"200ML", "300ML", "1L", "1,5L"}},
    {12, "ENERGETICOS", 22029900, "7,90",
     {"ENERGETICO TRADICIONAL", "ENERGETICO SEM ACUCAR", "ENERGETICO TROPICAL", "ISOTONICO LIMAO", "ISOTONICO LARANJA"},
     {"250ML", "355ML", "473ML", "500ML"}},
    {13, "CERVEJAS", 22030000, "4,50",
     {"CERVEJA PILSEN", "CERVEJA PURO MALTE", "CERVEJA LAGER", "CERVEJA SEM ALCOOL", "CERVEJA IPA"},
     {"LATA 269ML", "LATA 350ML", "LONG NECK 355ML", "GARRAFA 600ML"}},
    {14, "SALGADINHOS", 19059090, "5,90",
     {"BATATA FRITA", "SALGADINHO MILHO", "AMENDOIM TORRADO", "PIPOCA MICROONDAS", "BISCOITO POLVILHO"},
     {"45G", "90G", "120G", "200G"}},
    {15, "DOCES", 17049020, "2,50",
     {"CHOCOLATE AO LEITE", "CHOCOLATE MEIO AMARGO", "BALA DE MENTA", "GOMA DE MASCAR", "BARRA DE CEREAL"},
     {"UNIDADE", "PACOTE 3UN", "PACOTE 6UN", "CAIXA 12UN"}},
    {16, "BISCOITOS", 19053100, "3,20",
     {"BISCOITO RECHEADO CHOCOLATE", "BISCOITO RECHEADO MORANGO", "BISCOITO CREAM CRACKER", "BISCOITO MAISENA",
      "BISCOITO WAFER"},
     {"100G", "140G", "200G", "400G"}},
    {17, "LUBRIFICANTES", 27101932, "32,00",
     {"OLEO MOTOR 5W30 SINTETICO", "OLEO MOTOR 15W40 MINERAL", "OLEO MOTOR 20W50", "FLUIDO DE FREIO DOT4",
      "ADITIVO RADIADOR"},
     {"500ML", "1L", "3L", "4L"}},
    {18, "AUTOMOTIVOS", 34059000, "12,00",
     {"LIMPA PARABRISA", "CERA AUTOMOTIVA", "PANO DE MICROFIBRA", "AROMATIZANTE", "SILICONE PAINEL"},
     {"PEQUENO", "MEDIO", "GRANDE", "KIT"}},
    {19, "CONVENIENCIA", 96032100, "6,50",
     {"ESCOVA DE DENTES", "PILHA ALCALINA AA", "CARREGADOR USB", "GUARDA CHUVA", "GELO EM CUBOS"},
     {"UNIDADE", "PAR", "PACOTE", "CAIXA"}},
}};

constexpr int32_t PrimeiroProdutoLoja = 5;       // keys 1 to 4 are the fuels
constexpr int32_t CodigoPemuLoja = 1000;          // back-office codes 1001 onward

QString ean13(int64_t corpo) {
    const QString doze = QStringLiteral("789") + IntToStrZeros(9, corpo);
    return doze + ReturnDigitoEAN(doze);
}

template <class L>
bool ausente(const QString& arquivo, int32_t chave) {
    Registro<L> r;
    return LeiaPorChave(arquivo, chave, r) == LeituraChave::Ausente || !QFileInfo::exists(arquivo);
}

bool estampe(const QString& arquivoBD, bool (*salve)()) { return QFileInfo::exists(arquivoBD) || salve(); }

bool crieCombustiveisETanques() {
    for (int k = 1; k <= 4; ++k) {
        const Combustivel& c = Combustiveis[k - 1];
        if (ausente<LayoutCombustivel>(ArquivoDados(ArquivoCombustiveis), k)) {
            RegCombustivel r;
            r.grave<"INDEXFIELD">(k);
            r.grave<"TipoCombustivel">(k);
            r.grave<"Descricao">(QString::fromLatin1(c.descricao));
            r.grave<"Sigla">(QString::fromLatin1(c.sigla));
            r.grave<"CodigoCombustivel">(Valor::deInteiro(int64_t(k) * 10000000));
            r.grave<"PrecoReferencia">(v3(c.preco));
            r.grave<"PrecoUnitario">(v3(c.preco));
            r.grave<"AliquotaICMS">(Valor::deInteiro(25));
            if (GraveCombustivel(r) != ResultadoGravacao::Ok) return false;
        }
        if (ausente<LayoutTanque>(ArquivoDados(ArquivoTanques), k)) {
            RegTanque t;
            t.grave<"INDEXFIELD">(k);
            t.grave<"Descricao">(QStringLiteral("TANQUE %1 - ").arg(k) + QString::fromLatin1(c.descricao));
            t.grave<"IndexCombustivel">(k);
            t.grave<"TanqueLMC">(k);
            t.grave<"Capacidade">(Valor::deInteiro(15000));
            t.grave<"ValidoDe">(QStringLiteral("01/01/2000"));
            t.grave<"ValidoAte">(QStringLiteral("31/12/2099"));
            t.grave<"Estoque">(Valor::deInteiro(10000));
            if (GraveTanque(t) != ResultadoGravacao::Ok) return false;
        }
    }
    return true;
}

bool crieGrupo(int32_t codigo, int tipo, const QString& nome) {
    if (!ausente<LayoutGrupo>(ArquivoDados(ArquivoGrupos), codigo)) return true;
    RegGrupo g;
    g.grave<"INDEXFIELD">(codigo);
    g.grave<"TIPO">(tipo);
    g.grave<"DESCRICAO">(nome);
    return GraveGrupo(g) == ResultadoGravacao::Ok;
}

// The product's record only: its indexes are made once for all of them (crieProdutos), rather
// than each insert moving half an index under a journal.
bool crieProduto(RegProduto p, const QString& nomeGrupo, bool& novo) {
    if (ausente<LayoutProduto>(ArquivoDados(ArquivoProdutos), p.chave())) {
        p.grave<"CHECKSUM">(CalculeCheckSumProduto(p));
        if (GraveRegistroOrdenado(ArquivoDados(ArquivoProdutos), p, true) != ResultadoGravacao::Ok) return false;
        novo = true;
    }
    if (!ausente<LayoutProdutoGrupo>(ArquivoDados(ArquivoProdutosGrupos), p.chave())) return true;
    RegProdutoGrupo e;
    e.grave<"INDEXFIELD">(p.chave());
    e.grave<"TIPO">(p.leia<"TIPO">() == TipoProduto::Combustivel ? 1 : 0);
    e.grave<"GRUPO">(p.leia<"CODIGOPEMUGRUPO">());
    e.grave<"NOMEGRUPO">(nomeGrupo);
    return GraveProdutoGrupo(e) == ResultadoGravacao::Ok;
}

// The PIS and COFINS of the products (Simples Nacional: situation 49, no rate), which a till
// selling with electronic documents requires of each item, and the fuels' CEST.
bool crieDadosAuxiliares(const QList<RegProduto>& produtos) {
    const QString arquivo = ArquivoDados(ArquivoDadosAuxiliares);
    if (QFileInfo::exists(arquivo)) return true;
    QStringList linhas;
    for (const RegProduto& p : produtos) {
        const int32_t codigo = p.leia<"CODIGOPEMU">();
        const bool combustivel = p.leia<"TIPO">() == TipoProduto::Combustivel && codigo >= 1 &&
                                 codigo <= int32_t(Combustiveis.size());
        const QString cest = combustivel ? QString::fromLatin1(Combustiveis[size_t(codigo - 1)].cest) : QString();
        linhas << JunteCamposDelimitadosLista(DelimitadorCampos,
                                              {QString::number(codigo), QString::number(p.leia<"TIPO">()),
                                               QStringLiteral("49"), QStringLiteral("0,00"), QStringLiteral("49"),
                                               QStringLiteral("0,00"), cest, QString(), QString(), QString()});
    }
    return SaveFileFromStringList(arquivo, linhas) && CarregueDadosAuxiliaresProdutos();
}

bool crieProdutos() {
    bool novos = false;
    QList<RegProduto> produtos;
    if (!crieGrupo(1, 1, QStringLiteral("COMBUSTIVEIS"))) return false;
    for (int k = 1; k <= 4; ++k) {
        const Combustivel& c = Combustiveis[k - 1];
        RegProduto p;
        p.grave<"INDEXFIELD">(k);
        p.grave<"CODIGOPEMU">(k);
        p.grave<"CODIGOBARRA">(Valor::deInteiro(int64_t(k) * 10000000));
        p.grave<"TIPO">(TipoProduto::Combustivel);
        p.grave<"DESCRICAO">(QString::fromLatin1(c.descricao));
        p.grave<"FIGURACAO">(QString::fromLatin1(c.descricao));
        p.grave<"UNIDADE">(1);
        p.grave<"VENDA">(v3(c.preco));
        p.grave<"VENDAFINAL">(v3(c.preco));
        p.grave<"PRECOCUSTO">(v3(c.preco).vezes(v3("0,85")).corte(3));
        p.grave<"CODIGOPEMUGRUPO">(1);
        p.grave<"ALIQUOTAICMS">(Valor::deInteiro(25));
        p.grave<"SUBST_TRIBUTARIA">(true);
        p.grave<"CODIGOCOMBUSTIVEL">(k);
        p.grave<"CST_CFOP_SAIDA">(5656 * 1000 + c.cst);
        p.grave<"CODIGOANP">(Valor::deInteiro(c.anp));
        p.grave<"CODIGONCM">(Valor::deInteiro(c.ncm));
        if (!crieProduto(p, QStringLiteral("COMBUSTIVEIS"), novos)) return false;
        produtos << p;
    }
    int32_t n = 0;
    for (const GrupoLoja& g : Grupos) {
        if (!crieGrupo(g.codigo, 0, QString::fromLatin1(g.nome))) return false;
        for (size_t i = 0; i < g.produtos.size(); ++i) {
            for (size_t j = 0; j < g.variantes.size(); ++j, ++n) {
                const QString descricao = QString::fromLatin1(g.produtos[i]) + ' ' + QString::fromLatin1(g.variantes[j]);
                const Valor preco = v3(g.precoBase) + Valor::deBruto(int64_t(i) * 2500 + int64_t(j) * 15000);
                RegProduto p;
                p.grave<"INDEXFIELD">(PrimeiroProdutoLoja + n);
                p.grave<"CODIGOPEMU">(CodigoPemuLoja + 1 + n);
                p.grave<"CODIGOBARRA">(TextoInteiroToValor(ean13(100000 + n)));
                p.grave<"TIPO">(TipoProduto::Produto);
                p.grave<"DESCRICAO">(descricao);
                p.grave<"FIGURACAO">(descricao);
                p.grave<"UNIDADE">(0);
                p.grave<"VENDA">(preco);
                p.grave<"VENDAFINAL">(preco);
                p.grave<"PRECOCUSTO">(preco.vezes(v3("0,6")).corte(2));
                p.grave<"ESTOQUEATUAL">(Valor::deInteiro(100));
                p.grave<"CODIGOPEMUGRUPO">(g.codigo);
                p.grave<"ALIQUOTAICMS">(Valor::deInteiro(18));
                p.grave<"CST_CFOP_SAIDA">(5102 * 1000);
                p.grave<"CODIGONCM">(Valor::deInteiro(g.ncm));
                // The first colas take an item discount of up to 10% from one unit on, so Ctrl+D
                // can be tried.
                if (n < 4) {
                    p.grave<"DESCONTO_QUANTIDADEMININA">(Valor::deInteiro(1));
                    p.grave<"DESCONTO_PERCENTUALMAXIMO">(Valor::deInteiro(10));
                }
                if (!crieProduto(p, QString::fromLatin1(g.nome), novos)) return false;
                produtos << p;
            }
        }
    }
    return (!novos || RecrieIndicesProdutosComProgresso()) && crieDadosAuxiliares(produtos);
}

bool crieBicos() {
    for (int b = 1; b <= 8; ++b) {
        if (!ausente<LayoutBico>(ArquivoDados(ArquivoBicos), b)) continue;
        const int k = CombustivelDoBico[b - 1];
        const Combustivel& c = Combustiveis[k - 1];
        RegBico r;
        r.grave<"INDEXFIELD">(b);
        r.grave<"CodigoVenda">(b);
        r.grave<"CodigoPemu">(b);
        r.grave<"CodProduto">(k);
        r.grave<"Identificacao">(QStringLiteral("BICO %1 - ").arg(b, 2, 10, QChar('0')) + QString::fromLatin1(c.descricao));
        const Valor encerrante = Valor::deInteiro(100000 * b);
        r.grave<"EncerranteInicial">(encerrante);
        r.grave<"EncerranteAtual">(encerrante);
        r.grave<"EncerranteAnterior">(encerrante);
        r.grave<"EncerranteMaximo">(v3("999999,999"));
        r.grave<"CapacidadeTanque">(Valor::deInteiro(15000));
        r.grave<"TanqueLMC">(k);
        r.grave<"CombustivelTanque">(QString::fromLatin1(c.descricao));
        r.grave<"SiglaTanque">(QString::fromLatin1(c.sigla));
        r.grave<"IDBomba">(IntToStrZeros(2, (b + 1) / 2));
        r.grave<"Hexa">(IntToStrZeros(2, b));
        r.grave<"ValorExportado1">(Valor::deInteiro(-10000));
        if (GraveBico(r) != ResultadoGravacao::Ok) return false;
    }
    return true;
}

bool crieFormasPagamento() {
    struct Forma {
        int32_t codigoPemu;
        const char* descricao;
        int tipo;
        int operacao;
    };
    const std::array<Forma, 5> formas = {{
        {1, "DINHEIRO", 1, 0},
        {2, "CHEQUE", 2, 0},
        {3, "CARTAO DEBITO", 4, 2},
        {4, "CARTAO CREDITO", 4, 1},
        {CodigoFormaPemu::ValeCliente, "VALE CLIENTE", 7, 0},
    }};
    for (int i = 1; i <= int(formas.size()); ++i) {
        if (!ausente<LayoutFormaPagamento>(ArquivoDados(ArquivoFormasPagamento), i)) continue;
        const Forma& f = formas[i - 1];
        RegFormaPagamento r;
        r.grave<"INDEXFIELD">(i);
        r.grave<"CODIGOPEMU">(f.codigoPemu);
        r.grave<"CODIGOID">(i);
        r.grave<"DESCRICAO">(QString::fromLatin1(f.descricao));
        r.grave<"DESCRICAOFISCAL">(QString::fromLatin1(f.descricao));
        r.grave<"TIPO">(f.tipo);
        r.grave<"OPERACAO">(f.operacao);
        r.grave<"PRAZO">(f.tipo == 4 && f.operacao == 1 ? 30 : 0);
        r.grave<"NAOACEITATROCO">(f.tipo != 1);
        r.grave<"MULTIPLICADORFIDELIDADE">(Valor::deInteiro(1));
        if (GraveFormaPagamento(r) != ResultadoGravacao::Ok) return false;
    }
    // The digital wallet (paid through the simulated wallet service), the purchase voucher (the
    // change given as vouchers) and the freight voucher (its change given by the exchange).
    struct FormaExtra {
        int32_t indice, codigoPemu;
        const char* descricao;
        int tipo, comunicacao;
    };
    const FormaExtra extras[] = {
        {FormaDemoCarteiraDigital, FormaDemoCarteiraDigital, "CARTEIRA DIGITAL", 10, 5},
        {FormaDemoValeCompra, CodigoFormaPemu::ValeCompra, "VALE-COMPRA", 7, 0},
        {FormaDemoValeFrete, CodigoFormaPemu::ValeFrete, "VALE-FRETE", 7, 0},
    };
    for (const FormaExtra& f : extras) {
        if (!ausente<LayoutFormaPagamento>(ArquivoDados(ArquivoFormasPagamento), f.indice)) continue;
        RegFormaPagamento r;
        r.grave<"INDEXFIELD">(f.indice);
        r.grave<"CODIGOPEMU">(f.codigoPemu);
        r.grave<"CODIGOID">(f.indice);
        r.grave<"DESCRICAO">(QString::fromLatin1(f.descricao));
        r.grave<"DESCRICAOFISCAL">(QString::fromLatin1(f.descricao));
        r.grave<"TIPO">(f.tipo);
        r.grave<"COMUNICACAO">(f.comunicacao);
        // Vouchers worth more than the sale give the rest as change.
        r.grave<"NAOACEITATROCO">(f.codigoPemu != CodigoFormaPemu::ValeCompra && f.codigoPemu != CodigoFormaPemu::ValeFrete);
        r.grave<"MULTIPLICADORFIDELIDADE">(Valor::deInteiro(1));
        if (GraveFormaPagamento(r) != ResultadoGravacao::Ok) return false;
    }
    return true;
}

// A kit's line: the header (fields 0 to 11) then one field per component, each at 90 % of its
// price; the kit's price is what its components come to, as the sale registers them.
QString linhaKit(int32_t id, const QString& descricao, int64_t corpo,
                 const QList<std::pair<int32_t, const char*>>& componentes) {
    QStringList itens;
    Valor total;
    for (const auto& [produto, quantidade] : componentes) {
        RegProduto p;
        ReturnProdutoMain_ByIndex(produto, p);
        const Valor preco = p.leia<"VENDAFINAL">().vezes(v3("0,9")).corte(2);
        total += ArredondeValor(2, preco.vezes(v3(quantidade)));
        itens << QString::number(p.leia<"CODIGOPEMU">()) + '|' + p.leia<"DESCRICAO">() + '|' + ValorToTexto3Dec(preco) + '|' +
                     QString::fromLatin1(quantidade) + "|0";
    }
    QStringList campos = {QString::number(id), descricao, ean13(corpo), ValorToTexto(total), "0"};
    while (campos.size() < PrimeiroComponenteKit) campos << QString();
    campos << itens;
    QString linha;
    for (const QString& c : campos) linha += QChar(u'\u00FE') + c + QChar(u'\u00FE');
    return linha;
}

bool crieKits() {
    if (QFileInfo::exists(ArquivoDados(ArquivoKits))) return true;
    // Components by product key: drinks, snacks and car care of the groups above.
    return SalveKitsProdutos({
        linhaKit(1, QStringLiteral("COMBO LANCHE"), 900001, {{PrimeiroProdutoLoja + 1, "1,000"}, {PrimeiroProdutoLoja + 80, "1,000"}}),
        linhaKit(2, QStringLiteral("KIT CERVEJA 6 LATAS"), 900002, {{PrimeiroProdutoLoja + 61, "6,000"}}),
        linhaKit(3, QStringLiteral("KIT TROCA DE OLEO"), 900003,
                 {{PrimeiroProdutoLoja + 143, "1,000"}, {PrimeiroProdutoLoja + 160, "1,000"}}),
        // The bottle's own barcode on the pack: the sale asks which of the two is sold.
        linhaKit(4, QStringLiteral("FARDO AGUA MINERAL 2L 6UN"), 100015, {{PrimeiroProdutoLoja + 15, "6,000"}}),
    });
}

}  // namespace

// The ANP table as the back office leaves it: the start-up takes it into the server database,
// where the fuel group of an electronic document finds each fuel's ANP description.
bool crieTabelaANP() {
    const QString arquivo = caminho(frmMain().PastaPrograma, QString::fromLatin1(ArquivoTabelaANP));
    if (QFileInfo::exists(arquivo) || QFileInfo::exists(arquivo + QStringLiteral(".OK"))) return true;
    QStringList linhas;
    for (const Combustivel& c : Combustiveis)
        linhas << JunteCamposDelimitadosLista(DelimitadorCampos,
                                              {QString::number(c.anp), QString::fromUtf8(c.descricaoANP)});
    return SaveFileFromStringList(arquivo, linhas);
}

bool CrieCadastrosDemo(const QString& pasta) {
    PastasDaEstacao pastas(pasta);
    const EstadoMain& e = frmMain();
    if (!QDir().mkpath(e.PastaDados) || !QDir().mkpath(e.PastaPDV)) return false;
    return crieCombustiveisETanques() && crieProdutos() && crieTabelaANP() && crieBicos() && crieFormasPagamento() && crieKits() &&
           estampe(ArquivoDados("PRODUTOS.BD"), SalveVersaoProdutos) &&
           estampe(ArquivoDados("BICOS.BD"), SalveVersaoBicos) &&
           estampe(ArquivoDados("W6169001.BD"), SalveVersaoCombustiveis) &&
           estampe(ArquivoDados("W6169002.BD"), SalveVersaoTanques) &&
           estampe(ArquivoDados("FORMASPG.BD"), SalveVersaoFormasPagamento) &&
           estampe(ArquivoPDV("W6169164.BD"), SalveVersaoPonto);
}
