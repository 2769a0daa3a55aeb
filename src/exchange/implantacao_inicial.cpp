#include "exchange/implantacao_inicial.h"

#include "cash/exportacao/historico_caixas.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/copia_arquivo.h"
#include "common/estado.h"
#include "common/lista_arquivos.h"
#include "common/mensagens.h"
#include "common/system_ini.h"
#include "exchange/atualizacao_dados.h"
#include "exchange/carga_opcoes.h"
#include "exchange/empresa_exportacao.h"
#include "exchange/importacao_bd.h"
#include "exchange/implantacao_grupos_produtos.h"
#include "exchange/importacao_bicos.h"
#include "exchange/importacao_clientes.h"
#include "exchange/importacao_formas_caixas.h"
#include "exchange/importacao_produtos.h"
#include "exchange/importacao_tabelas.h"
#include "exchange/linha_exportacao.h"
#include "exchange/manifesto_exportacao.h"
#include "common/valores.h"
#include "data/records/versoes_arquivos.h"
#include "pumps/cache_bicos.h"
#include "pumps/precos_bombas.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// What the step label and the summary tell of a table: its file's lines (not the records
// written) with the step's nouns.
struct Contagem {
    const char* arquivo = nullptr;
    const char* nome = nullptr;     // " cliente(s)": after the count in the step label
    const char* resumo = nullptr;   // " clientes importados!": after the count in the summary
};

struct Passo {
    const char* titulo;
    QStringList arquivos;       // the export files the step reads, each needed whole
    QStringList tabelas;        // the station's files it writes anew
    std::function<void(const QString&, RelatorioImportacao&)> importe;
    int total;                  // the overall gauge after it; 0 leaves it
    Contagem contagem = {};     // without a file: the importer tells its own counts
    QStringList opcionais = {}; // files the step reads when they are there, whole
};

std::vector<Passo> Passos(bool fip) {
    if (fip)
        return {
            {"Cadastro de clientes", {"CLIENTES.FIP"}, {"CLIENTES.DAT", "CLIENTES.IDX", "CLIENTES.COD", "CLIENTES_GRUPO_PRECOS.DAT"},
             [](const QString& o, RelatorioImportacao& r) { ImporteClientesFIP(o, r); }, 20,
             {"CLIENTES.FIP", " cliente(s)", " clientes importados!"}},
            {"Cadastro de produtos", {"PRODUTOS.FIP"}, {"PRODUTOS.DAT", "PRODUTOS.IDX", "PRODUTOS.COD"},
             [](const QString& o, RelatorioImportacao& r) { ImporteProdutosFIP(o, r); }, 40,
             {"PRODUTOS.FIP", " produto(s)", " produtos importados!"}},
            {"Bicos de abastecimento", {"Bicos.FIP"}, {"BICOS.DAT", "BICO_LEITURA.TAB"},
             [](const QString& o, RelatorioImportacao& r) { ImporteBicosFIP(o, r); }, 55,
             {"Bicos.FIP", " bico(s)", " bicos de abastecimento importados!"}},
            {"Cadastro de funcionários", {"FUNC.FIP"}, {"FUNCIONARIOS.DAT"},
             [](const QString& o, RelatorioImportacao& r) { ImporteFuncionariosFIP(o, r); }, 65,
             {"FUNC.FIP", " funcionário(s)", " funcionários importados!"}},
            {"Formas de pagamento", {"FORMASPG.FIP"}, {"FORMASPG.DAT"},
             [](const QString& o, RelatorioImportacao& r) { ImporteFormasPagamentoFIP(o, r); }, 70,
             {"FORMASPG.FIP", " forma(s)", " formas de pagamento importadas!"}},
            {"Caixas", {"CAIXAS.FIP"}, {"CAIXAS.DAT"},
             [](const QString& o, RelatorioImportacao& r) { ImporteCaixasFIP(o, r); }, 80,
             {"CAIXAS.FIP", " caixa(s)", " caixas importados!"}},
            {"Despesas", {"DESPESAS.FIP"}, {"DESPESAS.DAT"},
             [](const QString& o, RelatorioImportacao& r) { ImporteDespesasFIP(o, r); }, 90,
             {"DESPESAS.FIP", " despesa(s)", " despesas importadas!"}},
            {"Receitas", {}, {}, {}, 0},
            {"Grupos de preços", {}, {}, {}, 0},
            {"Placas de veículos", {"PLACAS.FIP"}, {"CLIENTES_PLACAS.DAT", "CLIENTES_PLACAS.IDX"},
             [](const QString& o, RelatorioImportacao& r) { ImportePlacasFIP(o, r); }, 100},
        };
    std::vector<Passo> passos = {
        {"Cadastro de clientes", {"CLIENTES.PEMU"}, {"CLIENTES.DAT", "CLIENTES.IDX", "CLIENTES.COD", "CLIENTES_GRUPO_PRECOS.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteClientesImplantacao(o, r); }, 20,
         {"CLIENTES.PEMU", " cliente(s)", " clientes importados!"}},
        {"Cadastro de produtos", {"PRODUTOS.PEMU"}, {"PRODUTOS.DAT", "PRODUTOS.IDX", "PRODUTOS.COD"},
         [](const QString& o, RelatorioImportacao& r) {
             if (ImporteProdutosImplantacao(o, r).encontrado) ImporteAliquotasUF(o, r);
         },
         40, {"PRODUTOS.PEMU", " Produto(s)", " Produtos Importados!"}},
        {"Grupos de produtos", {"PRODUTOS.PEMU"}, {"PRODUTOS_GRUPOS.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteGruposProdutos(o, r); }, 45},
        {"Bicos de abastecimento", {"BICOS.PEMU"}, {"BICOS.DAT", "BICO_LEITURA.TAB"},
         [](const QString& o, RelatorioImportacao& r) { ImporteBicos(o, r); }, 55,
         {"BICOS.PEMU", " Bico(s)", " Bicos de Abastecimento Importados!"}},
    };
    if (opcoesPrecosBombas().VariosPrecosPorBico)
        passos.push_back({"Preços diferenciados por bico de abastecimento", {}, {},
                          [](const QString& o, RelatorioImportacao& r) { ImportePrecosBico(o, r); }, 60, {},
                          {"PPBICO.PEMU"}});
    passos.insert(passos.end(), {
        {"Cadastro de funcionários", {"FUNC.PEMU"}, {"FUNCIONARIOS.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteFuncionariosPEMU(o, r); }, 65,
         {"FUNC.PEMU", " Funcionário(s)", " Funcionários Importados!"}},
        {"Formas de pagamento", {"FORMASPG.PEMU"}, {"FORMASPG.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteFormasPagamento(o, r); }, 70,
         {"FORMASPG.PEMU", " Forma(s)", " Formas de Pagamento Importadas!"}},
        {"Caixas", {"CAIXAS.PEMU"}, {"CAIXAS.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteCaixas(o, r); }, 80,
         {"CAIXAS.PEMU", " Caixa(s)", " Caixas Importados!"}},
        {"Despesas", {"DESPESAS.PEMU"}, {"DESPESAS.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteDespesas(o, r); }, 90,
         {"DESPESAS.PEMU", " Despesa(s)", " Despesas Importadas!"}},
        {"Receitas", {"RECEITAS.PEMU"}, {"W6169193.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteReceitas(o, r); }, 95,
         {"RECEITAS.PEMU", " Receitas(s)", " Receitas Importadas!"}},
        {"Grupos de preços", {"PRECOS.PEMU", "IDPRECOS.PEMU"}, {"GRUPOS_PRECOS.DAT", "GRUPOS_PRECOS_PRODUTOS.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteGruposPrecosImplantacao(o, r); }, 0,
         {"PRECOS.PEMU", " grupo(s)", " grupos importados!"}},
        {"Placas de veículos", {"PLACAS.PEMU"}, {"CLIENTES_PLACAS.DAT", "CLIENTES_PLACAS.IDX"},
         [](const QString& o, RelatorioImportacao& r) { ImportePlacas(o, r); }, 100},
    });
    return passos;
}

// Every field of a line, however many it holds.
int QuantidadeCampos(const QString& linha) { return int(linha.count(QChar(0xFE)) / 2); }

// The lines of an export file as the load counts them: an empty file counts one.
QStringList LinhasExportacao(const QString& origem, const QString& arquivo) {
    QStringList linhas;
    exportacao::LeiaArquivoExportacao(origem, arquivo, linhas);
    return linhas;
}

// A table's importer telling the load's screen only what the load itself does not: its captions
// and gauge go through, its counts in the update's words stay behind.
class RelatorioTabela final : public RelatorioImportacao {
public:
    explicit RelatorioTabela(RelatorioImportacao& tela) : tela_(tela) {}
    void definaAtual(const QString& texto) override { tela_.definaAtual(texto); }
    void acrescenteAtual(const QString&) override {}
    void adicioneResumo(const QString&) override {}
    void progresso(int percentual) override { tela_.progresso(percentual); }
    void pausa(int milissegundos) override { tela_.pausa(milissegundos); }

private:
    RelatorioImportacao& tela_;
};

// The record-size stamps of the files the load wrote and of those whose readers look at theirs.
const char* const EstampasImplantacao[] = {"FORMASPG.BD",   "CLIENTES.BD",    "PRODUTOS.BD",
                                           "GRUPOS_PRECOS.BD", "CUPOM_PRODUTOS.BD", "W6169069.BD",
                                           "W6169069REC.BD", "W6169069D.BD",   "W6169069P.BD"};

}  // namespace

bool EstacaoTemDados() {
    const EstadoMain& e = frmMain();
    for (const char* nome : {"CLIENTES.DAT", "PRODUTOS.DAT", "BICOS.DAT"})
        if (QFile::exists(encontreArquivo(e.PastaDados, QString::fromLatin1(nome)))) return true;
    for (const char* nome : {"CUPOM.DAT", "CUPOM_PRODUTOS.DAT"})
        if (QFile::exists(encontreArquivo(e.PastaPDV, QString::fromLatin1(nome)))) return true;
    return false;
}

ImplantacaoInicial::ImplantacaoInicial() {
    pasta_ = LeiaConfigArquivo(ArquivoSystemIni(), QStringLiteral("EXPORTPATH"));
    if (pasta_.isEmpty()) pasta_ = frmMain().PastaShare;
}

QString ImplantacaoInicial::titulo() const {
    const QString ultima = LeiaConfigArquivo(ArquivoSystemIni(), QStringLiteral("DATAULTIMAIMPORTACAO"));
    if (ultima.isEmpty()) return QStringLiteral("Importação");
    return QStringLiteral("Importação  (última importação realizada em %1)").arg(ultima);
}

bool ImplantacaoInicial::verifiqueArquivos(const QString& origem, QString& motivo) const {
    for (const Passo& p : Passos(fip_)) {
        for (const QString& arquivo : p.arquivos + p.opcionais) {
            QStringList linhas;
            const exportacao::LeituraExportacao leitura = exportacao::LeiaArquivoExportacao(origem, arquivo, linhas);
            if (leitura == exportacao::LeituraExportacao::Ausente && p.opcionais.contains(arquivo)) continue;
            if (leitura == exportacao::LeituraExportacao::Ausente) {
                motivo = QStringLiteral("Arquivo \"%1\" não encontrado em %2!").arg(arquivo, origem);
                return false;
            }
            if (leitura != exportacao::LeituraExportacao::Ok) {
                motivo = QStringLiteral("Arquivo \"%1\" incompleto ou ilegível em %2!").arg(arquivo, origem);
                return false;
            }
            if (!fip_) continue;
            for (const QString& linha : std::as_const(linhas)) {
                if (linha.trimmed().isEmpty()) continue;
                QStringList campos = exportacao::CamposLinha(linha, QuantidadeCampos(linha));
                const QString verificacao = campos.isEmpty() ? QString() : campos.takeLast();
                if (campos.isEmpty() || !exportacao::VerificacaoConfere(campos, verificacao)) {
                    motivo = QStringLiteral("Arquivo \"%1\" com linha inválida em %2!").arg(arquivo, origem);
                    return false;
                }
            }
        }
    }
    return true;
}

bool ImplantacaoInicial::inicie() {
    if (!podeIniciar()) return false;
    EstadoMain& e = frmMain();
    QDir().mkpath(e.PastaTemp);
    QDir().mkpath(e.PastaDados);
    if (!confiraPasta(QStringLiteral("Erro de leitura no drive e/ou drive inexistente!"),
                      QStringLiteral("Nenhum disco foi encontrado no drive %1:!"),
                      QStringLiteral("Os arquivos de exportação não foram encontrados em %1"),
                      QStringLiteral("Os arquivos de exportação do PEMU Norvale - Módulo Gerencial não foram "
                                     "encontrados em %1")))
        return false;
    const QString origem = pasta_;
    executando_ = true;
    mudou();
    const bool fip = fip_;
    if (!copieParaTemporaria([fip](const QString& pasta, const QString& arquivo) {
            return QStringLiteral("ERRO DE LEITURA EM \"%1\" NO ARQUIVO \"%2\"!\r\rO processo de importação será "
                                  "interrompido! Faça nova exportação dos dados%3 ou substitua a mídia utilizada!")
                .arg(pasta.toUpper(), arquivo.toUpper(), fip ? QString() : QStringLiteral(" no PEMU Norvale"));
        }))
        return false;
    GraveConfigArquivo(ArquivoSystemIni(), QStringLiteral("Path de Exportacao dos Arquivos PEMU Norvale"),
                       QStringLiteral("EXPORTPATH"), origem);
    const QString share = e.PastaShare;
    const ManifestoLido manifesto = ValideManifestoExportacao(share, QStringLiteral("ATUALIZA.CAD"))
                                        ? LeiaManifesto(share, QStringLiteral("ATUALIZA.CAD"))
                                        : ManifestoLido{};
    e.PastaShare = e.PastaTemp;
    const bool passou = execute(e.PastaTemp);
    e.PastaShare = share;
    // ATUALIZA.CHQ stays for the returned-cheque import, which consumes it.
    if (passou) ApagueArquivosMascara(caminho(share, QStringLiteral("ATUALIZA.CAD")));
    GraveConfigArquivo(ArquivoSystemIni(), QStringLiteral("Data da Última Importação de dados do PEMU Norvale"),
                       QStringLiteral("DATAULTIMAIMPORTACAO"), DiaSerialToData(ReturnDiaSerialHoje()));
    if (configExportacaoCaixa().SincronizarPastaNuvem || !manifesto.nome.isEmpty())
        SincronizeDadosExportados(execucaoSincronia, manifesto);
    else
        e.SystemLog(QStringLiteral("Implantação inicial: a pasta %1 não tem manifesto completo; nada foi "
                                   "sincronizado").arg(share));
    encerre();
    return passou;
}

bool ImplantacaoInicial::execute(const QString& origem) {
    barra_ = barraTotal_ = 0;
    tituloPainel_ = QStringLiteral("Aguarde enquanto as informações do PEMU Norvale são lidas e arquivadas para "
                                   "utilização na pista");
    // Nothing is written, let alone deleted, unless every table can be made anew from its file.
    QString motivo;
    if (!verifiqueArquivos(origem, motivo)) {
        adicioneResumo(motivo);
        MostreMensagem(motivo + QStringLiteral("\r\rNenhum dado foi excluído. Verifique os arquivos ou gere uma nova "
                                               "\"exportação\"."));
        return false;
    }
    definaAtual(QStringLiteral("Dados da Empresa"));
    const bool empresa = fip_ ? ImporteEmpresaFIP(origem, *this) : ImporteEmpresaImplantacao(origem, *this);
    if (!empresa) {
        MostreMensagem(QStringLiteral("Dados da Empresa não foram encontrados no diretório especificado ou não "
                                      "conferem! Verifique os arquivos ou gere uma nova \"exportação\" %1.")
                           .arg(fip_ ? QStringLiteral("na retaguarda") : QStringLiteral("no PEMU Norvale")));
        return false;
    }
    definaAtual(QStringLiteral("Excluíndo dados anteriores..."));
    const QString dados = frmMain().PastaDados;
    // Without the setting of several prices per nozzle the station keeps none of them.
    if (!fip_ && !opcoesPrecosBombas().VariosPrecosPorBico) ApagueArquivo(encontreArquivo(dados, QStringLiteral("PPBICO.DAT")));
    std::vector<Etapa> etapas;
    for (const Passo& p : Passos(fip_)) {
        Etapa etapa{QString::fromUtf8(p.titulo), {}, p.total};
        if (p.importe)
            etapa.importe = [this, p, origem, dados] {
                // The importer merges into what it finds: an empty table makes it the export's alone.
                for (const QString& tabela : p.tabelas) ApagueArquivo(encontreArquivo(dados, tabela));
                if (!p.contagem.arquivo) {
                    p.importe(origem, *this);
                    return;
                }
                const QStringList linhas = LinhasExportacao(origem, QString::fromLatin1(p.contagem.arquivo));
                const qsizetype n = std::max<qsizetype>(1, linhas.size());
                acrescenteAtual(QStringLiteral(" - %1").arg(n) + QString::fromUtf8(p.contagem.nome));
                adicioneResumo(QString::number(n) + QString::fromUtf8(p.contagem.resumo));
                RelatorioTabela tabela(*this);
                p.importe(origem, tabela);
                if (p.tabelas.contains(QLatin1String("GRUPOS_PRECOS.DAT"))) {
                    // The groups' products, read only when a group came.
                    const bool algum = std::any_of(linhas.cbegin(), linhas.cend(), [](const QString& l) {
                        return TextoToInteiro(exportacao::CamposLinha(l, 1).value(0)) > 0;
                    });
                    if (!algum) return;
                    const qsizetype produtos =
                        std::max<qsizetype>(1, LinhasExportacao(origem, QStringLiteral("IDPRECOS.PEMU")).size());
                    acrescenteAtual(QStringLiteral(" - %1 produto(s) do(s) grupo(s)").arg(produtos));
                    adicioneResumo(QStringLiteral("%1 produto(s) do(s) grupo(s) importado(s)!").arg(produtos));
                }
            };
        etapas.push_back(std::move(etapa));
    }
    rodeEtapas(etapas);
    // The stamps tell the start-up's check that each file has the running record size.
    for (const char* estampa : EstampasImplantacao) GraveEstampaAtual(QString::fromLatin1(estampa));
    cacheBicos().BICOS_CarregueListas();
    CarregueOpcoesAtualizacao();
    barraTotal_ = 100;
    tituloPainel_ = QStringLiteral("FIM DO PROCESSO DE IMPORTAÇÃO DOS DADOS!");
    mudou();
    return true;
}
