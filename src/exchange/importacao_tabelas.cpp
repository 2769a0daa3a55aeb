#include "exchange/importacao_tabelas.h"

#include "common/arquivo_substituto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/verificacao_constantes.h"
#include "common/valores.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_cheques_troco.h"
#include "data/records/layouts_movimentos.h"
#include "data/records/layouts_produtos.h"
#include "exchange/motor_importacao.h"
#include "registry/kits/kits.h"
#include "exchange/tabelas_servidor.h"
#include "registry/nozzles/tanques.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// A table replaced whole: written in one rename, removed when it has nothing.
template <class R>
bool graveTabela(const QString& nome, const std::vector<R>& registros) {
    const QString arquivo = CaminhoDados(nome);
    if (registros.empty()) return !QFile::exists(arquivo) || QFile::remove(arquivo);
    QByteArray bytes;
    for (const R& r : registros) bytes += QByteArray(r.dados(), R::Tamanho);
    return SubstituaArquivo(arquivo, bytes);
}

// The expense and the revenue types share their layout and their import.
ResultadoTabela importeCodigoDescricao(const QString& pasta, RelatorioImportacao& relatorio, const QString& exportado,
                                       const QString& registros, const QString& ausente, const QString& substantivo,
                                       const QString& log, bool fip = false) {
    TabelaImportacao<LayoutDespesa> t;
    t.fip = fip;
    t.arquivoExportacao = exportado;
    t.arquivoRegistros = CaminhoDados(registros);
    t.nomeRegistros = registros;
    t.textoAusente = ausente;
    t.substantivo = substantivo;
    t.campos = 2;
    t.chave = [](const RegDespesa& d) { return motor::ChaveCodigo(d.leia<"CODIGOPEMU">()); };
    t.monte = [&](const QStringList& c, RegDespesa& d, QString& chave, QString& mensagem) {
        const int32_t codigo = TextoToInteiro(c[0]);
        if (codigo <= 0) {
            mensagem = log.arg(c[0], c[1]);
            return DecisaoLinha::Descartar;
        }
        d.grave<"CODIGOPEMU">(codigo);
        d.grave<"DESCRICAO">(c[1].left(30));
        chave = QString::number(codigo);
        return DecisaoLinha::Importar;
    };
    return ImporteTabela(t, pasta, relatorio);
}

}  // namespace

ResultadoTabela ImporteDespesas(const QString& pasta, RelatorioImportacao& relatorio) {
    const ResultadoTabela r = importeCodigoDescricao(
        pasta, relatorio, QStringLiteral("DESPESAS.PEMU"), QStringLiteral("DESPESAS.DAT"),
        QStringLiteral("Arquivo de despesas não encontrado!"), QStringLiteral(" despesa(s)"),
        QStringLiteral("DESPESAS.PEMU - Código PEMU inválido (%1) descrição: %2"));
    if (r.encontrado)
        RelateResultado(relatorio, r,
                        QStringLiteral("%1 despesa(s) atualizada(s) %2 nova(s) despesa(s) adicionada(s)!")
                            .arg(r.atualizados)
                            .arg(r.novos),
                        QStringLiteral("DESPESAS"));
    return r;
}

ResultadoTabela ImporteDespesasFIP(const QString& pasta, RelatorioImportacao& relatorio) {
    const ResultadoTabela r = importeCodigoDescricao(
        pasta, relatorio, QStringLiteral("DESPESAS.FIP"), QStringLiteral("DESPESAS.DAT"),
        QStringLiteral("Arquivo de despesas não encontrado!"), QStringLiteral(" despesa(s)"),
        QStringLiteral("DESPESAS.FIP - Código BD inválido (%1) descrição: %2"), true);
    if (r.encontrado)
        RelateResultado(relatorio, r,
                        QStringLiteral("%1 despesa(s) atualizada(s) %2 nova(s) despesa(s) adicionada(s)!")
                            .arg(r.atualizados)
                            .arg(r.novos),
                        QStringLiteral("DESPESAS"));
    return r;
}

ResultadoTabela ImporteReceitas(const QString& pasta, RelatorioImportacao& relatorio) {
    const ResultadoTabela r = importeCodigoDescricao(
        pasta, relatorio, QStringLiteral("RECEITAS.PEMU"), QStringLiteral("W6169193.DAT"),
        QStringLiteral("Arquivo de receitas não encontrado!"), QStringLiteral(" receitas(s)"),
        QStringLiteral("RECEITAS.PEMU - Código PEMU inválido (%1) cliente: %2"));
    if (r.encontrado)
        RelateResultado(relatorio, r,
                        QStringLiteral("%1 receita(s) atualizada(s) %2 nova(s) receita(s) adicionada(s)!")
                            .arg(r.atualizados)
                            .arg(r.novos),
                        QStringLiteral("RECEITAS"));
    return r;
}

// The initial load reads the groups' products only when a group came: with none, both files stay
// absent.
static ResultadoTabela importeGruposPrecos(const QString& pasta, RelatorioImportacao& relatorio, bool implantacao) {
    ResultadoTabela r;
    QStringList grupos, regras;
    if (!motor::LeiaExportacao(pasta, QStringLiteral("PRECOS.PEMU"),
                               QStringLiteral("Arquivo de grupos de preços não encontrado!"), false, relatorio, grupos))
        return r;
    if (relatorio.manual()) relatorio.acrescenteAtual(QStringLiteral(" - %1 grupo(s)").arg(grupos.size()));
    // The rules are read before anything is written: both files change together or not at all.
    const exportacao::LeituraExportacao leitura =
        exportacao::LeiaArquivoExportacao(pasta, QStringLiteral("IDPRECOS.PEMU"), regras);
    if (leitura != exportacao::LeituraExportacao::Ok && leitura != exportacao::LeituraExportacao::Ausente) {
        RelateArquivoAusente(relatorio, QStringLiteral("Erro de leitura em disco no arquivo exportado! Tecle ENTER para "
                                                       "continuar."));
        return r;
    }
    std::map<int32_t, RegGrupoPreco> porCodigo;
    for (const QString& linha : std::as_const(grupos)) {
        const QStringList c = exportacao::CamposLinha(linha, 4);
        const int32_t codigo = TextoToInteiro(c[0]);
        if (codigo <= 0) continue;
        RegGrupoPreco g;
        g.grave<"INDEXFIELD">(codigo);
        g.grave<"NOME">(c[1].left(30));
        g.grave<"SENHA">(TextoToInteiro(c[2]));
        g.grave<"RESTRITIVA">(c[3] == QLatin1String("T"));
        porCodigo[codigo] = g;
    }
    std::vector<RegGrupoPreco> registrosGrupos;
    for (const auto& [k, g] : porCodigo) registrosGrupos.push_back(g);
    if (implantacao && registrosGrupos.empty()) {
        r.encontrado = graveTabela(QStringLiteral("GRUPOS_PRECOS.DAT"), registrosGrupos) &&
                       graveTabela(QStringLiteral("GRUPOS_PRECOS_PRODUTOS.DAT"), std::vector<RegGrupoPrecoProduto>{});
        return r;
    }
    // By group, kind (as text) and code, as the back office's readers search them.
    std::multimap<std::tuple<int32_t, QString, int32_t>, RegGrupoPrecoProduto> porGrupo;
    for (const QString& linha : std::as_const(regras)) {
        const QStringList c = exportacao::CamposLinha(linha, 5);
        const int32_t grupo = TextoToInteiro(c[0]), codigo = TextoToInteiro(c[2]);
        if (grupo <= 0 || codigo <= 0) continue;
        RegGrupoPrecoProduto p;
        p.grave<"GRUPO">(grupo);
        p.grave<"TIPO">(TextoToInteiro(c[1]));
        p.grave<"CODIGO">(codigo);
        p.grave<"REGRA">(c[3].left(2));
        p.grave<"VALOR">(TextoToValor3Dec(c[4]));
        porGrupo.emplace(std::tuple{grupo, c[1], codigo}, p);
    }
    std::vector<RegGrupoPrecoProduto> registrosRegras;
    for (const auto& [k, p] : porGrupo) registrosRegras.push_back(p);
    const bool ok = graveTabela(QStringLiteral("GRUPOS_PRECOS.DAT"), registrosGrupos) &&
                    (leitura == exportacao::LeituraExportacao::Ausente ||
                     graveTabela(QStringLiteral("GRUPOS_PRECOS_PRODUTOS.DAT"), registrosRegras));
    r.encontrado = ok;
    r.novos = int(registrosGrupos.size());
    if (!ok) ++r.erros;
    if (leitura == exportacao::LeituraExportacao::Ausente)
        RelateArquivoAusente(relatorio, QStringLiteral("Arquivo de produtos dos grupos de preços não encontrado!"));
    return r;
}

ResultadoTabela ImporteGruposPrecos(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeGruposPrecos(pasta, relatorio, false);
}

ResultadoTabela ImporteGruposPrecosImplantacao(const QString& pasta, RelatorioImportacao& relatorio) {
    return importeGruposPrecos(pasta, relatorio, true);
}

ResultadoTabela ImportePrecosBico(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    QStringList linhas;
    if (!motor::LeiaExportacao(pasta, QStringLiteral("PPBICO.PEMU"), QStringLiteral("Arquivo de preços por bico não encontrado!"),
                               false, relatorio, linhas))
        return r;
    if (relatorio.manual()) relatorio.acrescenteAtual(QStringLiteral(" - %1 registro(s)").arg(linhas.size()));
    std::vector<RegPrecoBico> registros;
    for (int i = 0; i < linhas.size(); ++i) {
        const QStringList c = exportacao::CamposLinha(linhas[i], 3);
        const int32_t bico = TextoToInteiro(c[0]);
        const Valor preco = TextoToValor3Dec(c[1]);
        if (bico <= 0 || preco <= Valor()) {
            frmMain().SystemLog(bico <= 0 ? QStringLiteral("PPBICO.PEMU - Código PEMU do bico inválido (%1) descrição: %2")
                                                .arg(c[0], c[2])
                                          : QStringLiteral("PPBICO.PEMU - Preço de venda especial inválido (%1) "
                                                           "descrição: %2")
                                                .arg(c[1], c[2]));
            ++r.descartados;
            continue;
        }
        RegPrecoBico p;
        p.grave<"CodigoPemuBico">(bico);
        p.grave<"Preco">(preco);
        p.grave<"Descricao">(c[2].left(50));
        registros.push_back(p);
        relatorio.progresso((i + 1) * 100 / linhas.size());
    }
    r.encontrado = graveTabela(QStringLiteral("PPBICO.DAT"), registros);
    r.novos = int(registros.size());
    if (!r.encontrado) ++r.erros;
    RelateResultado(relatorio, r, QStringLiteral("%1 preço(s) diferenciado(s) por bico registrado(s)!").arg(r.novos),
                    QStringLiteral("PPBICO"));
    return r;
}

ResultadoTabela ImporteChequesTroco(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    QStringList linhas;
    if (relatorio.manual()) relatorio.definaAtual(QStringLiteral("Lendo cheques-troco, aguarde..."));
    // Without the file the station keeps the cheques it has.
    const exportacao::LeituraExportacao leitura =
        exportacao::LeiaArquivoExportacao(pasta, QStringLiteral("CHQTROCO.PEMU"), linhas);
    if (leitura != exportacao::LeituraExportacao::Ok) return r;
    if (relatorio.manual()) relatorio.definaAtual(QStringLiteral("%1 registro(s) de cheques-troco.").arg(linhas.size()));
    std::map<int32_t, RegChequeTroco> cheques;
    std::vector<std::pair<int32_t, int32_t>> indice;
    for (int i = 0; i < linhas.size(); ++i) {
        const QStringList c = exportacao::CamposLinha(linhas[i], 7);
        const int32_t codigo = TextoToInteiro(c[0]);
        if (c[5].isEmpty() || codigo <= 0) {
            frmMain().SystemLog(c[5].isEmpty()
                                    ? QStringLiteral("Linha %1 do arquivo CHQTROCO.PEMU inválida!").arg(i + 1)
                                    : QStringLiteral("Campo 0 da linha %1 do arquivo CHQTROCO.PEMU inválido!").arg(i + 1));
            ++r.descartados;
            continue;
        }
        RegChequeTroco x;
        x.grave<"INDEXFIELD">(codigo);
        x.grave<"NUMERO_CHEQUE">(TextoToInteiro(c[1]));
        x.grave<"VALOR">(TextoToValor(c[2]));
        x.grave<"NOMEBANCO">(c[3].left(30));
        x.grave<"BANCO">(TextoToInteiro(c[4]));
        x.grave<"EMISSAO">(TextoToInteiro(c[5]));
        cheques[codigo] = x;
        relatorio.progresso((i + 1) * 100 / linhas.size());
    }
    std::vector<RegChequeTroco> registros;
    for (const auto& [k, x] : cheques) {
        registros.push_back(x);
        indice.emplace_back(x.leia<"NUMERO_CHEQUE">(), k);
    }
    std::sort(indice.begin(), indice.end());
    std::vector<RegIndiceChequeTroco> entradas;
    for (const auto& [numero, codigo] : indice) {
        RegIndiceChequeTroco e;
        e.grave<"NUMERO_CHEQUE">(numero);
        e.grave<"INDEXFIELD">(codigo);
        entradas.push_back(e);
    }
    r.encontrado = graveTabela(QStringLiteral("W6169124.DAT"), registros) &&
                   graveTabela(QStringLiteral("W6169124.IDX"), entradas);
    r.novos = int(registros.size());
    if (relatorio.manual()) relatorio.adicioneResumo(QStringLiteral("%1 cheques-troco registrados.").arg(r.novos));
    return r;
}

ResultadoTabela ImporteTanques(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    QStringList linhas;
    if (exportacao::LeiaArquivoExportacao(pasta, QStringLiteral("W6169002.PEMU"), linhas) !=
            exportacao::LeituraExportacao::Ok ||
        linhas.isEmpty())
        return r;
    std::vector<RegTanque> registros;
    for (const QString& linha : std::as_const(linhas)) {
        const QStringList c = exportacao::CamposLinha(linha, 11);
        if (TextoToInteiro(c[0]) <= 0) continue;
        RegTanque t;
        t.grave<"INDEXFIELD">(TextoToInteiro(c[0]));
        t.grave<"DELETED">(c[1] == QLatin1String("T"));
        t.grave<"Situacao">(uint16_t(TextoToInteiro(c[2])));
        t.grave<"Descricao">(c[3].left(35));
        t.grave<"ValorInteiro">(Valor::deInteiro(TextoToInteiro(c[4])));
        t.grave<"IndexCombustivel">(TextoToInteiro(c[5]));
        t.grave<"TanqueLMC">(TextoToInteiro(c[6]));
        t.grave<"Capacidade">(TextoToValor4Dec(c[7]));
        // Day 0 is no date.
        const int32_t de = TextoToInteiro(c[8]), ate = TextoToInteiro(c[9]);
        t.grave<"ValidoDe">(de > 0 ? DiaSerialToData(de) : QString());
        t.grave<"ValidoAte">(ate > 0 ? DiaSerialToData(ate) : QString());
        t.grave<"Estoque">(TextoToValor4Dec(c[10]));
        t.grave<"CheckSum">(CalculeCheckSumTanque(t));
        registros.push_back(t);
    }
    {
        // A fueling at another till moves a tank's stock in place: never into a file about to be replaced.
        TravaCadastro trava(QString::fromLatin1(TravaTanques));
        r.encontrado = trava.obtida() && graveTabela(QStringLiteral("W6169002.DAT"), registros);
    }
    if (r.encontrado) QFile::remove(CaminhoDados(QStringLiteral("W6169002.IDX")));
    r.novos = int(registros.size());
    relatorio.progresso(100);
    CarregueTanquesLMC();
    return r;
}

ResultadoTabela ImporteCombustiveis(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    QStringList linhas;
    if (exportacao::LeiaArquivoExportacao(pasta, QStringLiteral("W6169001.PEMU"), linhas) !=
            exportacao::LeituraExportacao::Ok ||
        linhas.isEmpty())
        return r;
    std::vector<RegCombustivel> registros;
    for (const QString& linha : std::as_const(linhas)) {
        const QStringList c = exportacao::CamposLinha(linha, 20);
        if (TextoToInteiro(c[0]) <= 0) continue;
        RegCombustivel f;
        f.grave<"INDEXFIELD">(TextoToInteiro(c[0]));
        f.grave<"DELETED">(c[1] == QLatin1String("T"));
        f.grave<"TipoCombustivel">(TextoToInteiro(c[2]));
        f.grave<"Descricao">(c[3].left(35));
        f.grave<"Sigla">(c[4].left(3));
        f.grave<"CodigoContaContabil">(Valor::deInteiro(TextoToInteiro(c[5])));
        f.grave<"CodigoCombustivel">(TextoInteiroToValor(c[6]));
        f.grave<"PrecoReferencia">(TextoToValor4Dec(c[7]));
        f.grave<"PrecoUnitario">(TextoToValor3Dec(c[8]));
        f.grave<"Valor3Dec">(TextoToValor3Dec(c[9]));
        f.grave<"AliquotaICMS">(TextoToValor(c[10]));
        f.grave<"AliquotaICMSST">(TextoToValor(c[11]));
        f.grave<"Valor2DecB">(TextoToValor(c[12]));
        f.grave<"Texto4">(c[13].left(4));
        f.grave<"BaseUnitariaICMSST">(TextoToValor(c[14]));
        f.grave<"ValorInteiro2">(Valor::deInteiro(TextoToInteiro(c[15])));
        f.grave<"Texto12">(c[18].left(12));
        f.grave<"QuantidadeMinimaDesconto">(TextoToValor3Dec(c[16]));
        f.grave<"PercentualMaximoDesconto">(TextoToValor(c[17]));
        f.grave<"Inteiro">(TextoToInteiro(c[19]));
        f.grave<"CheckSum">(CalculeCheckSumCombustivel(f));
        registros.push_back(f);
    }
    r.encontrado = graveTabela(QStringLiteral("W6169001.DAT"), registros);
    r.novos = int(registros.size());
    relatorio.progresso(100);
    return r;
}

ResultadoTabela ImporteKitsProdutos(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    const QString arquivo = encontreArquivo(pasta, QStringLiteral("KITPRODUTOS.PEMU"));
    // Without the file the station keeps its kits.
    if (!QFile::exists(arquivo)) return r;
    QStringList linhas;
    if (!CarregueListaComControle(arquivo, linhas, ConstantesVerificacao::ListaKitsP1, ConstantesVerificacao::ListaKitsP2)) {
        MostreInformacao(QStringLiteral("ATENÇÃO\rArquivo com IMPORTANTES informações NÃO validado (KITPRODUTOS.PEMU)! "
                                        "Avise ao gerente com URGÊNCIA!"));
        return r;
    }
    relatorio.progresso(50);
    // Kits as the station holds them already are not written again (the check lines would differ).
    QStringList atuais;
    const bool iguais =
        CarregueListaComControle(CaminhoDados(QStringLiteral("W6169144.DAT")), atuais, ConstantesVerificacao::ListaKitsP1,
                                 ConstantesVerificacao::ListaKitsP2) &&
        atuais == linhas;
    if (!iguais && !SalveKitsProdutos(linhas)) {
        MostreInformacao(QStringLiteral("ATENÇÃO\rErro em disco ao salvar informações de KIT de produtos! Avise ao "
                                        "gerente com URGÊNCIA!"));
        ++r.erros;
        return r;
    }
    CarregueKitsProdutos();
    r.encontrado = true;
    r.novos = int(linhas.size());
    // The windows come in a file of their own; without it the kits keep the windows they had.
    const QString vigencia = encontreArquivo(pasta, QStringLiteral("KITPRODUTOSVIGENCIA.PEMU"));
    if (QFile::exists(vigencia)) {
        QStringList janelas;
        if (!CarregueListaComControle(vigencia, janelas, ConstantesVerificacao::ListaKitsP1,
                                      ConstantesVerificacao::ListaKitsP2)) {
            MostreInformacao(QStringLiteral("ATENÇÃO\rArquivo com IMPORTANTES informações NÃO validado "
                                            "(KITPRODUTOSVIGENCIA.PEMU)! Avise ao gerente com URGÊNCIA!"));
            return r;
        }
        relatorio.progresso(75);
        if (!GraveVigenciaKits(janelas)) {
            ++r.erros;
            return r;
        }
    }
    relatorio.progresso(100);
    return r;
}
