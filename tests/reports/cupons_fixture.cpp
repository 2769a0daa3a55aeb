#include "reports/cupons_fixture.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QDir>
#include <QFile>
#include <QMap>

Valor V(const char* texto) { return TextoToValor4Dec(QString::fromLatin1(texto)); }

void CuponsFixture::SetUp() {
    estacao = std::make_unique<EstacaoTemporaria>();
    operadorPadrao = std::make_unique<OperadorRoteirizado>();
    relogio = std::make_unique<RelogioFixo>(QDateTime(QDate(2026, 3, 20), QTime(15, 30)));
    instaleRelogio(relogio.get());
    frmMain().NumeroPDV = 1;
    frmMain().ModeloECF = 1;
    frmMain().ColunasECF = 48;
    frmMain().PortaECF = 0;
    QDir().mkpath(frmMain().PastaTemp);
}

void CuponsFixture::TearDown() {
    instaleRelogio(nullptr);
    operadorPadrao.reset();
    estacao.reset();
}

void CuponsFixture::graveCupons(const QList<CupomTeste>& cupons) {
    // The products the items name, by key, with their descriptions.
    QMap<int32_t, const ItemTeste*> produtos;
    for (const CupomTeste& c : cupons)
        for (const ItemTeste& i : c.itens)
            if (!produtos.contains(i.produto)) produtos.insert(i.produto, &i);
    const QString arquivoProdutos = caminho(frmMain().PastaDados, QStringLiteral("PRODUTOS.DAT"));
    for (auto it = produtos.constBegin(); it != produtos.constEnd(); ++it) {
        RegProduto p;
        if (auto a = abraArquivoRegistros(arquivoProdutos, RegProduto::Tamanho, ModoAbertura::Leitura))
            if (BusqueRegistroPorChave(*a, it.key(), p) >= 0) continue;
        p = RegProduto();
        p.grave<"INDEXFIELD">(it.key());
        p.grave<"TIPO">(uint16_t(it.value()->tipo));
        p.grave<"DESCRICAO">(it.value()->descricao.toUpper());
        p.grave<"CODIGOBARRA">(Valor::deInteiro(7890000000000LL + it.key()));
        ASSERT_EQ(GraveRegistroOrdenado(arquivoProdutos, p, true), 0);
    }
    for (const CupomTeste& c : cupons) {
        RegCupom r;
        r.grave<"INDEXFIELD">(c.chave);
        r.grave<"DATA">(c.data);
        r.grave<"HORA">(QStringLiteral("10:%1").arg(c.coo % 60, 2, 10, QLatin1Char('0')));
        r.grave<"CANCELADO">(c.cancelado);
        r.grave<"NUMERO_COO">(c.coo);
        r.grave<"NUMERO_CCF">(c.coo);
        r.grave<"IDCOPIA">(c.ecf);
        r.grave<"COD_CAIXA">(c.caixa);
        r.grave<"VENDEDOR_COD">(c.vendedor);
        r.grave<"CLIENTE_NOME">(c.cliente);
        r.grave<"CLIENTE_COD">(c.clienteCod);
        r.grave<"DESCACRES">(V(c.descAcres));
        Valor total;
        for (const ItemTeste& i : c.itens)
            if (!i.cancelado) total += i.total ? V(i.total) : V(i.quantidade).vezes(V(i.preco));
        total += V(c.descAcres);
        if (c.total) total = V(c.total);
        r.grave<"TOTAL">(total);
        r.grave<"FORMAPG_COD">(c.formaPagamento, 0);
        r.grave<"VALOR">(total, 0);
        if (c.denegado) r.grave<"OUTROS_DADOS_ADICIONAIS">(Valor::deInteiro(StatusDocumentoDenegado));
        r.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(c.data)));
        r.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(r));
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDAT(), r, true), 0);
        int numero = 0;
        for (const ItemTeste& i : c.itens) {
            RegCupomProduto p;
            p.grave<"INDEXFIELD_CUPOM_MAIN">(c.chave);
            p.grave<"NUMERO_ITEM">(++numero);
            p.grave<"CANCELADO">(i.cancelado);
            p.grave<"TIPOITEM">(uint16_t(i.tipo));
            p.grave<"PRODUTO_COD">(i.produto);
            p.grave<"PRODUTO_CODPEMU">(i.produtoPemu);
            p.grave<"PRODUTO_CODBARRAS">(Valor::deInteiro(7890000000000LL + i.produto));
            p.grave<"QUANTIDADE">(V(i.quantidade));
            p.grave<"ALIQUOTA_ICMS">(V(i.aliquota));
            p.grave<"ICMSST">(i.substituicao);
            p.grave<"PRECO_VENDA">(V(i.preco));
            p.grave<"TOTAL">(i.total ? V(i.total) : V(i.quantidade).vezes(V(i.preco)));
            p.grave<"DESCACRES_ITEM">(V(i.descAcres));
            p.grave<"PRODUTO_DESC">(i.descricao);
            p.grave<"PRODUTO_FIGURACAO">(i.descricao);
            p.grave<"VENDEDOR_CODPEMU">(i.vendedorPemu);
            p.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(p));
            ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomProdutosDAT(), p, true), 0);
        }
        RegCupomIDX e;
        e.grave<"DIA">(DataToDiaSerial(c.data));
        e.grave<"INDEXFIELD">(c.chave);
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomIDX(), e, true), 0);
    }
}

void CuponsFixture::graveFormasPagamento() {
    const QString arquivo = caminho(frmMain().PastaDados, QStringLiteral("FORMASPG.DAT"));
    const char* const nomes[] = {"DINHEIRO", "CHEQUE", "CARTAO DEBITO"};
    for (int i = 0; i < 3; ++i) {
        RegFormaPagamento f;
        f.grave<"INDEXFIELD">(i + 1);
        f.grave<"DESCRICAO">(QString::fromLatin1(nomes[i]));
        ASSERT_EQ(GraveRegistroOrdenado(arquivo, f, true), 0);
    }
}

void CuponsFixture::graveGrupos(const QList<QPair<int32_t, QString>>& grupos) {
    for (const auto& [produto, nome] : grupos) {
        RegProdutoGrupo g;
        g.grave<"INDEXFIELD">(produto);
        g.grave<"NOMEGRUPO">(nome);
        ASSERT_EQ(GraveProdutoGrupo(g), 0);
    }
}

void CuponsFixture::graveCuponsPadrao() {
    const QString d1 = QStringLiteral("18/03/2026"), d2 = QStringLiteral("19/03/2026");
    graveCupons({
        {101, d1, 500, {{0, "REFRIGERANTE COLA 2L", "2", "7,99", nullptr, "18", false, "0", 11},
                        {0, "SALGADINHO 100G", "1", "4,50", nullptr, "25", false, "0", 12},
                        {1, "GASOLINA COMUM", "20,005", "5,899", "118,01", "25", false, "0", 21}},
         "-10"},
        {102, d1, 501, {{0, "REFRIGERANTE COLA 2L", "1", "7,99", "7,19", "18", false, "-0,80", 11},
                        {2, "LAVAGEM SIMPLES", "1", "30", nullptr, "999", false, "0", 31},
                        {0, "AGUA MINERAL 500ML", "3", "2,50", nullptr, "0", true, "0", 13}},
         "1,50", false, 1, false, 2},
        {103, d1, 502, {{0, "SALGADINHO 100G", "2", "4,50", "8", "25", false, "-1", 12}}, "0", true},
        {104, d2, 503, {{1, "GASOLINA COMUM", "10", "5,899", "58,99", "25", false, "0", 21},
                        {4, "TAXA DE ENTREGA", "1", "3", nullptr, "0", false, "0", 41},
                        {0, "refrigerante cola 2l", "1", "7,99", nullptr, "18", false, "0", 11}},
         "0", false, 1, false, 3},
        {105, d2, 504, {{0, "CHOCOLATE 90G", "1", "6", nullptr, "18", false, "0", 14}}, "0", false, 1, true},
        {106, d2, 77, {{0, "CHOCOLATE 90G", "5", "6", nullptr, "18", false, "0", 14}}, "0", false, 2},
        {107, d2, 505, {{2, "TROCA DE OLEO", "1", "45", nullptr, "0", false, "0", 32},
                        {0, "OLEO 1L", "1", "32,90", nullptr, "18", false, "0", 15}},
         "-7,79"},
    });
}

QStringList CuponsFixture::leiaGabarito(const QString& nome) {
    QFile f(QStringLiteral(PDV_PASTA_GABARITOS_RELATORIOS) + u'/' + nome);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

void CuponsFixture::guardeAtual(const QString& nome, const QStringList& linhas) {
    QDir().mkpath(QStringLiteral("test-results/reports"));
    QFile f(QStringLiteral("test-results/reports/") + nome + QStringLiteral(".atual.txt"));
    if (f.open(QIODevice::WriteOnly)) f.write((linhas.join(u'\n') + u'\n').toUtf8());
}

QStringList CuponsFixture::leiaTexto(const QString& arquivo) {
    return ArquivoToLista(arquivo);
}
