#include "sales/demo_vendas.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/pastas_estacao.h"
#include "common/valor.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/arquivos_cadastros.h"
#include "registry/produtos/produtos.h"

#include <QFile>

namespace {

// The back office's approximate-tax table (the consumer-transparency law's), one line per product
// of the station by its own key: kind, code, total, federal, state and municipal rates, source.
bool crieTabelaTributosDemo() {
    const QString arquivo = caminho(frmMain().PastaDados, QStringLiteral("W61694TTP.PEMU"));
    if (QFile::exists(arquivo)) return true;
    QStringList linhas;
    VarraArquivo<LayoutProduto>(ArquivoDados(ArquivoProdutos), [&](const RegProduto& p, int64_t) {
        if (p.leia<"DELETED">()) return false;
        const int tipo = p.leia<"TIPO">();
        const QString classe = tipo == TipoProduto::Combustivel ? QStringLiteral("0")
                               : tipo == TipoProduto::Servico   ? QStringLiteral("2")
                                                                : QStringLiteral("1");
        const bool combustivel = tipo == TipoProduto::Combustivel, servico = tipo == TipoProduto::Servico;
        linhas << JunteCamposDelimitados(
            DelimitadorCampos,
            {classe, QString::number(p.leia<"CODIGOBARRA">().parteInteira()),
             combustivel ? QStringLiteral("29,25") : servico ? QStringLiteral("15,45") : QStringLiteral("31,45"),
             combustivel ? QStringLiteral("11,25") : QStringLiteral("13,45"),
             servico ? QStringLiteral("0,00") : QStringLiteral("18,00"), servico ? QStringLiteral("2,00") : QStringLiteral("0,00"),
             QStringLiteral("IBPT")});
        return false;
    });
    return !linhas.isEmpty() && GraveArquivoOpcoes(QStringLiteral("W61694TTP.PEMU"), arquivo, linhas);
}

}  // namespace

bool CrieVendasDemo(const QString& pasta) {
    PastasDaEstacao pastas(pasta);
    ECFSimulado ecf(PastaECFSimulado());
    bool ok = true;
    if (ecf.dados().Aliquotas.isEmpty())
        for (const auto& [taxa, iss] : {std::pair{18, false}, {12, false}, {25, false}, {5, true}})
            ok = ecf.programaAliquota(Valor::deInteiro(taxa), iss).executado() && ok;
    // A cheese sold by the kilogram, weighed on the checkout scale.
    RegProduto kg;
    if (ReturnIndexProduto_ByCodBarra(Valor::deInteiro(CodigoQueijoDemo)) <= 0) {
        kg.grave<"INDEXFIELD">(9001);
        kg.grave<"CODIGOPEMU">(99001);
        kg.grave<"CODIGOBARRA">(Valor::deInteiro(CodigoQueijoDemo));
        kg.grave<"DESCRICAO">(QStringLiteral("QUEIJO PRATO KG"));
        kg.grave<"FIGURACAO">(QStringLiteral("QUEIJO PRATO KG"));
        kg.grave<"UNIDADE">(2);
        kg.grave<"VENDA">(Valor::deInteiro(45));
        kg.grave<"VENDAFINAL">(Valor::deInteiro(45));
        kg.grave<"ESTOQUEATUAL">(Valor::deInteiro(100));
        kg.grave<"ALIQUOTAICMS">(Valor::deInteiro(18));
        // The tax data an electronic document takes: a taxed sale (CFOP 5102, CST 00) of a cheese
        // of medium moisture (NCM 0406.90.20).
        kg.grave<"CST_CFOP_SAIDA">(5102 * 1000);
        kg.grave<"CODIGONCM">(Valor::deInteiro(4069020));
        kg.grave<"PRODUTOPESADOBALANCA">(true);
        ok = SaveProdutoComIndices(kg) == 0 && ok;
    }
    ok = crieTabelaTributosDemo() && ok;
    return ok;
}
