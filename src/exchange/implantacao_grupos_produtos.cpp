#include "exchange/implantacao_grupos_produtos.h"

#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "exchange/linha_exportacao.h"

#include <QByteArray>

#include <vector>

int32_t ChaveGrupoProdutoImplantacao(const QString& codigo, int tipo) {
    if (tipo != 1 && tipo != 2) return TextoToInteiro(codigo);
    const QString prefixo = tipo == 1 ? QStringLiteral("9999") : QStringLiteral("7777");
    return TextoToInteiro(prefixo + QString::number(TextoToInteiro(codigo)).rightJustified(4, u'0').left(4));
}

void ImporteGruposProdutos(const QString& pasta, RelatorioImportacao& relatorio) {
    const QString arquivo = caminho(frmMain().PastaDados, QStringLiteral("PRODUTOS_GRUPOS.DAT"));
    ApagueArquivo(encontreArquivo(arquivo));
    QStringList linhas;
    if (exportacao::LeiaArquivoExportacao(pasta, QStringLiteral("PRODUTOS.PEMU"), linhas) !=
        exportacao::LeituraExportacao::Ok) {
        RelateArquivoAusente(relatorio, QStringLiteral("Arquivo de Produtos Não Encontrado!"));
        return;
    }
    std::unique_ptr<ArquivoRegistros> criado = acessoArquivosRegistro().crieNovo(arquivo, RegProdutoGrupo::Tamanho);
    if (!criado) {
        MostreMensagem(QStringLiteral("Erro em disco ao criar arquivo de produtos \"PRODUTOS_GRUPOS.DAT\"!"));
        return;
    }
    criado.reset();
    std::vector<QByteArray> registros;
    for (const QString& linha : std::as_const(linhas)) {
        // A blank line is no product.
        if (linha.trimmed().isEmpty()) continue;
        const QStringList c = exportacao::CamposLinha(linha, 15);
        const int tipo = TextoToInteiro(c[2]);
        RegProdutoGrupo g;
        g.grave<"INDEXFIELD">(ChaveGrupoProdutoImplantacao(c[0], tipo));
        g.grave<"GRUPO">(TextoToInteiro(c[12]));
        g.grave<"NOMEGRUPO">(tipo == 1 ? QStringLiteral("COMBUSTIVEIS") : c[13].left(20));
        registros.emplace_back(g.dados(), RegProdutoGrupo::Tamanho);
    }
    std::vector<const char*> dados;
    for (const QByteArray& r : registros) dados.push_back(r.constData());
    if (GraveRegistrosOrdenados(arquivo, dados, RegProdutoGrupo::Tamanho, false) != ResultadoGravacao::Ok) {
        ApagueArquivo(arquivo);
        MostreMensagem(QStringLiteral("Erro de gravação em disco no arquivo \"PRODUTOS_GRUPOS.DAT\". Verifique o "
                                      "espaço disponível ou erros na unidade."));
    }
}
