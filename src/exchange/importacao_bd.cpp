#include "exchange/importacao_bd.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "exchange/linha_exportacao.h"
#include "registry/produtos/produtos.h"

#include <QFile>

#include <functional>
#include <vector>

namespace {

using Linha = std::vector<std::pair<QString, ValorSQL>>;

// The statements of one table in one transaction on the server database: the preparation (when
// any), then the statement once per row with the row's values bound. False, everything undone,
// at the first failure.
bool grave(const QString& preparacao, const QString& sql, const std::vector<Linha>& linhas, const QString& tabela) {
    Conexao& conexao = BD().IB_ConnectionSERVER;
    Transacao t(&conexao);
    Consulta q(&conexao, &t);
    const auto falhe = [&] {
        frmMain().BDLog(QStringLiteral("Erro ao gravar %1: %2").arg(tabela, q.erro().texto()), false);
        t.desfaca();
        return false;
    };
    if (!t.inicie()) return falhe();
    if (!preparacao.isEmpty()) {
        q.definaSQL(preparacao);
        if (!q.execute()) return falhe();
    }
    q.definaSQL(sql);
    for (const Linha& l : linhas) {
        for (const auto& [nome, valor] : l) q.parametro(nome, valor);
        if (!q.execute()) return falhe();
    }
    return t.confirme() || falhe();
}

// A check-lined list of the share folder; empty and false when it is missing or fails its check.
bool carregueLista(const QString& pasta, const QString& nome, QStringList& linhas) {
    linhas.clear();
    if (!QFile::exists(encontreArquivo(pasta, nome))) return false;
    if (CarregueListaComControle(encontreArquivo(pasta, nome), linhas, ParametroListaTavolex1, ParametroListaTavolex2))
        return true;
    linhas.clear();
    frmMain().SystemLog(QStringLiteral("Arquivo com IMPORTANTES informações NÃO validado (%1)!").arg(nome));
    return false;
}

ResultadoTabela importeLista(const QString& pasta, RelatorioImportacao& relatorio, const QString& nome,
                             const QString& preparacao, const QString& sql, int campos,
                             const std::function<Linha(const QStringList&)>& valores, const QString& resumo,
                             const QString& erro, const QString& depois = {}) {
    ResultadoTabela r;
    QStringList linhas;
    if (!carregueLista(pasta, nome, linhas) || linhas.isEmpty() || !BD().FB_ConexaoSERVERAtiva(true)) return r;
    r.encontrado = true;
    std::vector<Linha> valoresLinhas;
    for (const QString& l : std::as_const(linhas)) valoresLinhas.push_back(valores(exportacao::CamposLinha(l, campos)));
    if (grave(preparacao, sql, valoresLinhas, nome)) r.atualizados = int(valoresLinhas.size());
    else ++r.erros;
    if (!depois.isEmpty() && r.erros == 0 && !grave(depois, {}, {}, nome)) ++r.erros;
    relatorio.progresso(100);
    if (relatorio.manual()) {
        relatorio.adicioneResumo(resumo.arg(r.atualizados));
        if (r.erros > 0) relatorio.adicioneResumo(QStringLiteral("    ") + erro.arg(r.erros));
    }
    return r;
}

}  // namespace

ResultadoTabela ImporteAliquotasUF(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    QStringList linhas;
    const exportacao::LeituraExportacao leitura =
        exportacao::LeiaArquivoExportacao(pasta, QStringLiteral("ALIQS_UF_ICMS_PRODUTOS.PEMU"), linhas);
    if (leitura != exportacao::LeituraExportacao::Ok || linhas.isEmpty()) {
        RelateArquivoAusente(relatorio, QStringLiteral("Arquivo de alíquotas de produtos não encontrado!"));
        return r;
    }
    if (relatorio.manual()) relatorio.acrescenteAtual(QStringLiteral(" - %1 produto(s)").arg(linhas.size()));
    if (!BD().FB_ConexaoSERVERAtiva(true)) return r;
    struct Aliquota {
        QString tipo, chave, aliquotas;
    };
    std::vector<Aliquota> validas;
    for (const QString& l : std::as_const(linhas)) {
        const QStringList c = exportacao::CamposLinha(l, 3);
        const QString digitos = ReturnSoDigitos(c[1]);
        RegProduto p;
        if (TextoInteiroToValor(digitos) == Valor() || !ReturnProdutoMain_ByCodBarra(TextoInteiroToValor(digitos), p)) {
            ++r.descartados;
            continue;
        }
        validas.push_back({c[0].left(1), digitos, c[2]});
    }
    // The keys of the block reserved at once; the table is replaced in the same transaction.
    std::vector<Linha> valores;
    {
        Consulta g(&BD().IB_ConnectionSERVER);
        const int32_t primeiro = validas.empty() ? 0 : BD().FB_ReservarGenIDs(g, QStringLiteral("TAB_ALIQUOTA_ICMS_GCPS_G1"),
                                                                              int32_t(validas.size()));
        if (!validas.empty() && primeiro <= 0) ++r.erros;
        for (size_t i = 0; primeiro > 0 && i < validas.size(); ++i)
            valores.push_back({{QStringLiteral("INDEXFIELD"), int64_t(primeiro) + int64_t(i)},
                               {QStringLiteral("TIPO"), validas[i].tipo},
                               {QStringLiteral("CHAVE"), validas[i].chave},
                               {QStringLiteral("ALIQUOTA_UFS"), validas[i].aliquotas}});
    }
    if (r.erros == 0) {
        if (grave(QStringLiteral("Delete from TAB_ALIQUOTA_ICMS_GCPS"),
                  QStringLiteral("Insert into TAB_ALIQUOTA_ICMS_GCPS(INDEXFIELD, TIPO, CHAVE, ALIQUOTA_UFS)"
                                 "Values(:INDEXFIELD, :TIPO, :CHAVE, :ALIQUOTA_UFS)"),
                  valores, QStringLiteral("TAB_ALIQUOTA_ICMS_GCPS")))
            r.atualizados = int(valores.size());
        else
            ++r.erros;
    }
    r.encontrado = r.erros == 0;
    relatorio.progresso(100);
    if (relatorio.manual()) {
        relatorio.adicioneResumo(QStringLiteral("%1 Alíquota(s) de produto(s) atualizada(s)!").arg(r.atualizados));
        if (r.erros > 0)
            relatorio.adicioneResumo(
                QStringLiteral("    %1 Erros ocorridos ao gravar alíquotas no banco de dados!").arg(r.erros));
        if (r.descartados > 0)
            relatorio.adicioneResumo(
                QStringLiteral("    %1 registro(s) descartado(s) contendo valores inválidos!").arg(r.descartados));
    } else {
        ResultadoTabela so;
        so.descartados = r.descartados;
        RelateResultado(relatorio, so, {}, QStringLiteral("ALÍQUOTAS PRODUTOS"));
    }
    return r;
}

ResultadoTabela ImporteCaracteristicasProducao(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeLista(
        pasta, relatorio, QStringLiteral("CARACTERISTICASPRODTAVOLEX.PEMU"), {},
        QStringLiteral("update or insert into CARACTERISTICAS_MAIN (INDEXFIELD, DESCRICAO)values (:INDEXFIELD, "
                       ":DESCRICAO) matching(INDEXFIELD)"),
        2,
        [](const QStringList& c) {
            return Linha{{QStringLiteral("INDEXFIELD"), int64_t(TextoToInteiro(c[0]))},
                         {QStringLiteral("DESCRICAO"), UpperCaseAcentuado(c[1])}};
        },
        QStringLiteral("%1 caracteristica(s) de produto(s) atualizada(s)!"),
        QStringLiteral("%1 erros ocorridos ao gravar caracteristicas no banco de dados!"),
        QStringLiteral("update FOOD_PRODUTOS_CARACTERISTICAS F set CARACTERISTICAS_MAIN_ID = (select first 1 "
                       "C.INDEXFIELD from CARACTERISTICAS_MAIN C where C.DESCRICAO = F.DESCRICAO) where exists "
                       "(select 1 from CARACTERISTICAS_MAIN C where C.DESCRICAO = F.DESCRICAO)"));
}

ResultadoTabela ImporteCategoriaCaracteristicas(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeLista(
        pasta, relatorio, QStringLiteral("CATEGORIA_CARACTERISTICAS.PEMU"),
        QStringLiteral("delete from CATEGORIA_CARACTERISTICAS"),
        QStringLiteral("update or insert into CATEGORIA_CARACTERISTICAS (CATEGORIA_MAIN_ID, CARACTERISTICA_MAIN_ID)"
                       "values (:CATEGORIA, :CARACTERISTICA) matching (CATEGORIA_MAIN_ID, CARACTERISTICA_MAIN_ID)"),
        2,
        [](const QStringList& c) {
            return Linha{{QStringLiteral("CATEGORIA"), int64_t(TextoToInteiro(c[0]))},
                         {QStringLiteral("CARACTERISTICA"), int64_t(TextoToInteiro(c[1]))}};
        },
        QStringLiteral("%1 categoria(s) caracteristica(s) de produto(s) atualizada(s)!"),
        QStringLiteral("%1 erros ocorridos ao gravar categoria(s) caracteristica(s) no banco de dados!"));
}

ResultadoTabela ImporteCategoriasProdutos(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeLista(
        pasta, relatorio, QStringLiteral("CATEGORIAS.PEMU"), QStringLiteral("update CATEGORIAS_MAIN set DELETED = 'T'"),
        QStringLiteral("update or insert into CATEGORIAS_MAIN (INDEXFIELD, EMP, DESCRICAO, ICONE, DELETED)values "
                       "(:INDEXFIELD, :EMP, :DESCRICAO, :ICONE, 'F') matching(INDEXFIELD, EMP)"),
        4,
        [](const QStringList& c) {
            return Linha{{QStringLiteral("INDEXFIELD"), int64_t(TextoToInteiro(c[0]))},
                         {QStringLiteral("EMP"), int64_t(TextoToInteiro(c[1]))},
                         {QStringLiteral("DESCRICAO"), c[2]},
                         {QStringLiteral("ICONE"), c[3].toLower()}};
        },
        QStringLiteral("%1 categoria(s) de produto(s) atualizada(s)!"),
        QStringLiteral("%1 erros ocorridos ao gravar categorias no banco de dados!"));
}
