#include "exchange/implantacao_inicial.h"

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
#include "exchange/importacao_bicos.h"
#include "exchange/importacao_clientes.h"
#include "exchange/importacao_formas_caixas.h"
#include "exchange/importacao_produtos.h"
#include "exchange/importacao_tabelas.h"
#include "exchange/linha_exportacao.h"
#include "pumps/cache_bicos.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <vector>

namespace {

struct Passo {
    const char* titulo;
    QStringList arquivos;       // the export files the step reads
    QStringList tabelas;        // the station's files it writes anew
    std::function<void(const QString&, RelatorioImportacao&)> importe;
    int total;                  // the overall gauge after it; 0 leaves it
};

std::vector<Passo> Passos(bool fip) {
    if (fip)
        return {
            {"Cadastro de clientes", {"CLIENTES.FIP"}, {"CLIENTES.DAT", "CLIENTES.IDX", "CLIENTES.COD", "CLIENTES_GRUPO_PRECOS.DAT"},
             [](const QString& o, RelatorioImportacao& r) { ImporteClientesFIP(o, r); }, 20},
            {"Cadastro de produtos", {"PRODUTOS.FIP"}, {"PRODUTOS.DAT", "PRODUTOS.IDX", "PRODUTOS.COD"},
             [](const QString& o, RelatorioImportacao& r) { ImporteProdutosFIP(o, r); }, 40},
            {"Bicos de abastecimento", {"Bicos.FIP"}, {"BICOS.DAT", "BICO_LEITURA.TAB"},
             [](const QString& o, RelatorioImportacao& r) { ImporteBicosFIP(o, r); }, 55},
            {"Cadastro de funcionários", {"FUNC.FIP"}, {"FUNCIONARIOS.DAT"},
             [](const QString& o, RelatorioImportacao& r) { ImporteFuncionariosFIP(o, r); }, 65},
            {"Formas de pagamento", {"FORMASPG.FIP"}, {"FORMASPG.DAT"},
             [](const QString& o, RelatorioImportacao& r) { ImporteFormasPagamentoFIP(o, r); }, 70},
            {"Caixas", {"CAIXAS.FIP"}, {"CAIXAS.DAT"},
             [](const QString& o, RelatorioImportacao& r) { ImporteCaixasFIP(o, r); }, 80},
            {"Despesas", {"DESPESAS.FIP"}, {"DESPESAS.DAT"},
             [](const QString& o, RelatorioImportacao& r) { ImporteDespesasFIP(o, r); }, 90},
            {"Receitas", {}, {}, {}, 0},
            {"Grupos de preços", {}, {}, {}, 0},
            {"Placas de veículos", {"PLACAS.FIP"}, {"CLIENTES_PLACAS.DAT", "CLIENTES_PLACAS.IDX"},
             [](const QString& o, RelatorioImportacao& r) { ImportePlacasFIP(o, r); }, 100},
        };
    return {
        {"Cadastro de clientes", {"CLIENTES.PEMU"}, {"CLIENTES.DAT", "CLIENTES.IDX", "CLIENTES.COD", "CLIENTES_GRUPO_PRECOS.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteClientes(o, r); }, 20},
        // The product-group links come with the products.
        {"Cadastro de produtos", {"PRODUTOS.PEMU"}, {"PRODUTOS.DAT", "PRODUTOS.IDX", "PRODUTOS.COD", "PRODUTOS_GRUPOS.DAT"},
         [](const QString& o, RelatorioImportacao& r) {
             if (ImporteProdutos(o, r).encontrado) ImporteAliquotasUF(o, r);
         },
         45},
        {"Bicos de abastecimento", {"BICOS.PEMU"}, {"BICOS.DAT", "BICO_LEITURA.TAB"},
         [](const QString& o, RelatorioImportacao& r) { ImporteBicos(o, r); }, 55},
        {"Cadastro de funcionários", {"FUNC.PEMU"}, {"FUNCIONARIOS.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteFuncionariosPEMU(o, r); }, 65},
        {"Formas de pagamento", {"FORMASPG.PEMU"}, {"FORMASPG.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteFormasPagamento(o, r); }, 70},
        {"Caixas", {"CAIXAS.PEMU"}, {"CAIXAS.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteCaixas(o, r); }, 80},
        {"Despesas", {"DESPESAS.PEMU"}, {"DESPESAS.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteDespesas(o, r); }, 90},
        {"Receitas", {"RECEITAS.PEMU"}, {"W6169193.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteReceitas(o, r); }, 95},
        {"Grupos de preços", {"PRECOS.PEMU", "IDPRECOS.PEMU"}, {"GRUPOS_PRECOS.DAT", "GRUPOS_PRECOS_PRODUTOS.DAT"},
         [](const QString& o, RelatorioImportacao& r) { ImporteGruposPrecos(o, r); }, 0},
        {"Placas de veículos", {"PLACAS.PEMU"}, {"CLIENTES_PLACAS.DAT", "CLIENTES_PLACAS.IDX"},
         [](const QString& o, RelatorioImportacao& r) { ImportePlacas(o, r); }, 100},
    };
}

// Every field of a line, however many it holds.
int QuantidadeCampos(const QString& linha) { return int(linha.count(QChar(0xFE)) / 2); }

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

void ImplantacaoInicial::definaPasta(const QString& pasta) {
    pasta_ = pasta;
    mudou();
}

void ImplantacaoInicial::definaAtual(const QString& texto) {
    RelatorioImportacao::definaAtual(texto);
    mudou();
}

void ImplantacaoInicial::acrescenteAtual(const QString& texto) {
    RelatorioImportacao::acrescenteAtual(texto);
    mudou();
}

void ImplantacaoInicial::progresso(int percentual) {
    barra_ = percentual;
    mudou();
}

void ImplantacaoInicial::cancele() {
    if (executando_) return;
    fim_ = Fim::Cancelado;
    mudou();
}

bool ImplantacaoInicial::verifiqueArquivos(const QString& origem, QString& motivo) const {
    for (const Passo& p : Passos(fip_)) {
        for (const QString& arquivo : p.arquivos) {
            QStringList linhas;
            const exportacao::LeituraExportacao leitura = exportacao::LeiaArquivoExportacao(origem, arquivo, linhas);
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
    QString origem = pasta_.trimmed();
    if (!origem.endsWith(QLatin1Char('/')) && !origem.endsWith(QLatin1Char('\\'))) origem += QLatin1Char('/');
    pasta_ = origem;
    if (!UnidadePronta(origem, QStringLiteral("Erro de leitura no drive e/ou drive inexistente!"),
                       QStringLiteral("Nenhum disco foi encontrado no drive %1:!"))) {
        mudou();
        return false;
    }
    fip_ = UtilizarImportacaoFormato_FIP();
    const QString extensao = fip_ ? QStringLiteral("FIP") : QStringLiteral("PEMU");
    if (!QFile::exists(encontreArquivo(origem, QStringLiteral("CLIENTES.") + extensao))) {
        MostreInformacao(fip_ ? QStringLiteral("Os arquivos de exportação não foram encontrados em %1").arg(origem)
                              : QStringLiteral("Os arquivos de exportação do PEMU Norvale - Módulo Gerencial não foram "
                                               "encontrados em %1")
                                    .arg(origem));
        mudou();
        return false;
    }
    executando_ = true;
    mudou();
    ApagueArquivosMascara(caminho(e.PastaTemp, QStringLiteral("*.") + extensao));
    for (const QString& nome : ListaArquivosMascara(caminho(origem, QStringLiteral("*.") + extensao))) {
        if (!CopieArquivo(caminho(origem, nome), caminho(e.PastaTemp, nome))) {
            MostreErro(QStringLiteral("ERRO DE LEITURA EM \"%1\" NO ARQUIVO \"%2\"!\r\rO processo de importação será "
                                      "interrompido! Faça nova exportação dos dados%3 ou substitua a mídia utilizada!")
                           .arg(origem.toUpper(), nome.toUpper(), fip_ ? QString() : QStringLiteral(" no PEMU Norvale")));
            executando_ = false;
            fim_ = Fim::Ok;
            mudou();
            return false;
        }
    }
    GraveConfigArquivo(ArquivoSystemIni(), QStringLiteral("Path de Exportacao dos Arquivos PEMU Norvale"),
                       QStringLiteral("EXPORTPATH"), origem);
    const QString share = e.PastaShare;
    e.PastaShare = e.PastaTemp;
    const bool passou = execute(e.PastaTemp);
    e.PastaShare = share;
    if (passou) {
        ApagueArquivosMascara(caminho(share, QStringLiteral("ATUALIZA.CAD")));
        ApagueArquivosMascara(caminho(share, QStringLiteral("ATUALIZA.CHQ")));
    }
    GraveConfigArquivo(ArquivoSystemIni(), QStringLiteral("Data da Última Importação de dados do PEMU Norvale"),
                       QStringLiteral("DATAULTIMAIMPORTACAO"), DiaSerialToData(ReturnDiaSerialHoje()));
    executando_ = false;
    fim_ = Fim::Ok;
    mudou();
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
    const bool empresa = fip_ ? ImporteEmpresaFIP(origem, *this) : ImporteEmpresa(origem);
    if (!empresa) {
        MostreMensagem(QStringLiteral("Dados da Empresa não foram encontrados no diretório especificado ou não "
                                      "conferem! Verifique os arquivos ou gere uma nova \"exportação\" %1.")
                           .arg(fip_ ? QStringLiteral("na retaguarda") : QStringLiteral("no PEMU Norvale")));
        return false;
    }
    definaAtual(QStringLiteral("Excluíndo dados anteriores..."));
    const QString dados = frmMain().PastaDados;
    for (const Passo& p : Passos(fip_)) {
        barra_ = 0;
        definaAtual(QString::fromUtf8(p.titulo));
        if (p.importe) {
            // The importer merges into what it finds: an empty table makes it the export's alone.
            for (const QString& tabela : p.tabelas) ApagueArquivo(encontreArquivo(dados, tabela));
            p.importe(origem, *this);
        }
        if (p.total > 0) barraTotal_ = p.total;
        mudou();
    }
    cacheBicos().BICOS_CarregueListas();
    CarregueOpcoesAtualizacao();
    barraTotal_ = 100;
    tituloPainel_ = QStringLiteral("FIM DO PROCESSO DE IMPORTAÇÃO DOS DADOS!");
    mudou();
    return true;
}
