#include "exchange/atualizacao_dados.h"

#include "data/bd.h"
#include "data/estatisticas_indices.h"

#include "cash/exportacao/historico_caixas.h"
#include "cash/fechamento/exclusividade_fechamento.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "coupon/opn.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/wallet/config_carteira.h"
#include "pumps/cache_bicos.h"
#include "common/copia_arquivo.h"
#include "common/estado.h"
#include "common/lista_arquivos.h"
#include "common/mensagens.h"
#include "common/system_ini.h"
#include "common/calendario.h"
#include "common/config_ini.h"
#include "exchange/carga_opcoes.h"
#include "exchange/empresa_exportacao.h"
#include "exchange/importacao_bd.h"
#include "exchange/importacao_bicos.h"
#include "exchange/importacao_clientes.h"
#include "exchange/importacao_formas_caixas.h"
#include "exchange/importacao_listas_controle.h"
#include "exchange/importacao_produtos.h"
#include "exchange/importacao_referencias.h"
#include "exchange/importacao_tabelas.h"
#include "exchange/listas_retaguarda.h"
#include "exchange/manifesto_exportacao.h"
#include "exchange/tabelas_listas.h"
#include "exchange/tabelas_servidor.h"
#include "exchange/precos_app.h"
#include "exchange/servicos_atualizacao.h"
#include "registry/produtos/tabela_precos_terminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <span>

QString ArquivoSystemIni() { return caminho(frmMain().PastaPrograma, QStringLiteral("SYSTEM.INI")); }

bool UtilizarImportacaoFormato_FIP() {
    QStringList config;
    if (!CarregueConfigINI(config)) return false;
    const QString valor = LeiaINI(QStringLiteral("Sistema - Configuracoes Gerais"),
                                  QStringLiteral("UtilizarImportacaoFormato_FIP"), config)
                              .trimmed();
    return !valor.isEmpty() && valor.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
}

bool UnidadePronta(const QString& pasta, const QString& unidadeAusente, const QString& semDisco) {
    if (pasta.size() < 2 || pasta[1] != QLatin1Char(':') || UnidadeDisponivel(pasta[0])) return true;
    const QChar letra = pasta[0].toUpper();
    MostreInformacao(letra > QLatin1Char('B') ? unidadeAusente : semDisco.arg(letra));
    return false;
}

QString PastaShareNuvem() {
    const QString pasta = PastaSincronizacaoCaixas();
    if (!pasta.isEmpty()) CriePastas(pasta);
    return pasta;
}

bool ConfiraCopiasManifesto(const QString& origem, const QString& copias, QStringList& recusados) {
    const QString arquivo = encontreArquivo(origem, QStringLiteral("ATUALIZA.CAD"));
    if (!QFile::exists(arquivo)) return true;
    const ManifestoLido manifesto = LeiaManifesto(origem, QStringLiteral("ATUALIZA.CAD"));
    if (manifesto.nome.isEmpty()) return false;
    for (auto i = manifesto.digestos.cbegin(); i != manifesto.digestos.cend(); ++i) {
        const QString copia = encontreArquivo(copias, i.key());
        if (!QFile::exists(copia) || DigestoArquivo(copia) == i.value()) continue;
        // Gone from the copies, its table is left as it was, as for a file the export lacks.
        if (!ApagueArquivo(copia)) return false;
        recusados << QFileInfo(copia).fileName();
    }
    return true;
}

AtualizacaoDados::AtualizacaoDados() {
    pasta_ = LeiaConfigArquivo(ArquivoSystemIni(), QStringLiteral("ATUALIZACAOPATH"));
    if (pasta_.isEmpty()) pasta_ = frmMain().PastaShare;
}

QString AtualizacaoDados::titulo() const {
    const QString ultima = LeiaConfigArquivo(ArquivoSystemIni(), QStringLiteral("DATAULTIMAATUALIZACAO"));
    if (ultima.isEmpty()) return QStringLiteral("Atualização de Dados");
    return QStringLiteral("Atualização de Dados (última atualização realizada em %1)").arg(ultima);
}

bool AtualizacaoDados::prepare() {
    nuvem_ = configExportacaoCaixa().SincronizarPastaNuvem;
    if (!nuvem_) return true;
    const QString share = PastaShareNuvem();
    if (share.isEmpty()) {
        MostreErro(QStringLiteral("ATENÇÃO\r\rO sistema está configurado para utilizar o DropBox como recurso de "
                                  "transferência de dados porém a pasta de instalação deste aplicado na máquina LOCAL "
                                  "NÃO foi encontrada! Por favor, verifique as configurações e, em caso de dúvidas, "
                                  "entre em contato com a PEMU Sistemas para maiores informações"));
        fim_ = Fim::Cancelado;
        mudou();
        return false;
    }
    frmMain().PastaShare = share;
    definaPasta(share);
    return true;
}

bool AtualizacaoDados::inicie() {
    if (!podeIniciar()) return false;
    EstadoMain& e = frmMain();
    if (e.ModoStandAlone) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("ATENÇÃO - MODO STAND ALONE"));
        return false;
    }
    // The cloud's packages are taken by the unattended update alone, whole and once.
    if (nuvem_) {
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("ATUALIZAÇÃO DE DADOS MANUAL"),
            QStringLiteral("ATENÇÃO!\r\rO sistema está configurado para realizar a integração de dados com o sistema "
                           "gerencial via DROPBOX e não será possível realizar a atualização manual dos dados do PDV. "
                           "Você deve aguardar que o sincronismo de informações seja realizado automaticamente."),
            bdOk, mrOk, 0, 0, 0);
        return false;
    }
    QDir().mkpath(e.PastaTemp);
    if (!confiraPasta(QStringLiteral("Erro de Leitura no Drive e/ou Drive Inexistente!"),
                      QStringLiteral("Nenhum Disco Foi Encontrado no Drive %1:!"),
                      QStringLiteral("Os arquivos de atualização não foram encontrados em %1"),
                      QStringLiteral("Os arquivos de atualização do PEMU Norvale não foram encontrados em %1")))
        return false;
    const QString origem = pasta_;
    executando_ = true;
    mudou();
    if (!copieParaTemporaria([](const QString& pasta, const QString& arquivo) {
            return QStringLiteral("ERRO DE LEITURA EM \"%1\" AO LER ARQUIVO \"%2\"!\r\rO processo de atualização "
                                  "será interrompido! Faça nova exportação dos dados ou substitua a mídia utilizada!")
                .arg(pasta, arquivo);
        }))
        return false;
    // A file cut or changed after the back office vouched for it is not read.
    QStringList recusados;
    if (!ConfiraCopiasManifesto(origem, e.PastaTemp, recusados)) {
        MostreErro(QStringLiteral("O manifesto ATUALIZA.CAD da exportação em \"%1\" está incompleto ou ilegível!\r\r"
                                  "Nenhum dado foi atualizado. Faça nova exportação dos dados.")
                       .arg(origem));
        encerre();
        return false;
    }
    for (const QString& nome : std::as_const(recusados)) {
        const QString linha = QStringLiteral("Arquivo %1 difere do manifesto da exportação e não foi importado!").arg(nome);
        e.SystemLog(linha);
        adicioneResumo(linha);
    }
    GraveConfigArquivo(ArquivoSystemIni(), QStringLiteral("Path de Atualizacao dos Arquivos de Pista Via PEMU Norvale"),
                       QStringLiteral("ATUALIZACAOPATH"), origem);
    if (!tomeExclusividade()) return false;
    const QString share = e.PastaShare;
    e.PastaShare = e.PastaTemp;
    const bool passou = execute(e.PastaTemp);
    e.PastaShare = share;
    libereExclusividade();
    // Only a run that passed the company step leaves the station marked up to date.
    if (passou)
        GraveConfigArquivo(ArquivoSystemIni(),
                           QStringLiteral("Data da última atualização de dados da pista via RAZI vor station"),
                           QStringLiteral("DATAULTIMAATUALIZACAO"), DiaSerialToData(ReturnDiaSerialHoje()));
    encerre();
    return passou;
}

QStringList TabelasServidorDaAtualizacao() {
    return {QStringLiteral("TAB_ALIQUOTA_ICMS_GCPS"), QStringLiteral("VIGENCIA_ALIQUOTA_FCP"), QStringLiteral("LISTA_NEGRA"),
            QStringLiteral("MESA_COMANDA_RESTRICAO"), QStringLiteral("PRECOESPECIAL_RFID"), QStringLiteral("KITPRODUTOS_VIGENCIA"),
            QStringLiteral("FORNECEDORES_MAIN"), QStringLiteral("CLIENTES_MAIN"), QStringLiteral("BIO_ASSOCIADOS"),
            QStringLiteral("CATEGORIAS_MAIN"), QStringLiteral("CATEGORIA_CARACTERISTICAS"),
            QStringLiteral("CARACTERISTICAS_MAIN"), QStringLiteral("FOOD_TABPE_DETALHES")};
}

bool AtualizacaoDados::execute(const QString& origem) {
    barra_ = barraTotal_ = 0;
    tituloPainel_ = QStringLiteral("Aguarde enquanto as informações do PEMU Norvale são lidas e arquivadas para "
                                   "utilização na pista");
    const EstadoMain& e = frmMain();
    QStringList locaisImpressao;
    definaAtual(QStringLiteral("Dados da Empresa"));
    if (fip_) {
        if (!ImporteEmpresaFIP(origem, *this)) {
            MostreMensagem(QStringLiteral("Dados da Empresa não foram encontrados no diretório especificado ou não "
                                          "conferem! Verifique os arquivos ou gere uma nova \"exportação\" na "
                                          "retaguarda."));
            return false;
        }
    } else if (!ImporteEmpresa(origem)) {
        return false;
    }
    // The option files' tables of the server database, in the order of their files; the
    // unattended run takes the blocked documents later, with the scheduled price changes.
    const auto tabelasConfiguracao = [&] {
        if (manual()) ImporteListaNegra(origem, *this);
        ImporteRestricoesMesaComanda(origem, *this);
        ImportePrecosEspeciaisRFID(origem, *this);
    };
    // The steps of the .PEMU form only are left out of a .FIP run.
    const Etapa passosFIP[] = {
        {"Cadastro de Clientes", [&] { ImporteClientesFIP(origem, *this); }, 20},
        {"Cadastro de Produtos", [&] { ImporteProdutosFIP(origem, *this); }, 40},
        {"Bicos de Abastecimento", [&] { ImporteBicosFIP(origem, *this); }, 50},
        {"Tanques", [&] { ImporteTanques(origem, *this); }, 52},
        {"Combustíveis", [&] { ImporteCombustiveis(origem, *this); }, 53},
        {"Cadastro de Funcionários", [&] { ImporteFuncionariosFIP(origem, *this); }, 60},
        {"Formas de Pagamento", [&] { ImporteFormasPagamentoFIP(origem, *this); }, 70},
        {"Caixas", [&] { ImporteCaixasFIP(origem, *this); }, 80},
        {"Despesas", [&] { ImporteDespesasFIP(origem, *this); }, 90},
        {"Configurações", tabelasConfiguracao, 97},
        {"Placas de veículos", [&] { ImportePlacasFIP(origem, *this); }, 98},
    };
    const Etapa passosPEMU[] = {
        {"Cadastro de Clientes", [&] { ImporteClientes(origem, *this); }, 20},
        {"Cadastro de Produtos",
         [&] {
             if (ImporteProdutos(origem, *this).encontrado) ImporteAliquotasUF(origem, *this);
         },
         40},
        {"Bicos de Abastecimento", [&] { ImporteBicos(origem, *this); }, 50},
        {"Tanques", [&] { ImporteTanques(origem, *this); }, 52},
        {"Combustíveis", [&] { ImporteCombustiveis(origem, *this); }, 53},
        {"Preços diferenciados por bico de abastecimento", [&] { ImportePrecosBico(origem, *this); }, 55},
        {"Cadastro de Funcionários", [&] { ImporteFuncionariosPEMU(origem, *this); }, 60},
        {"Formas de Pagamento", [&] { ImporteFormasPagamento(origem, *this); }, 70},
        {"Caixas", [&] { ImporteCaixas(origem, *this); }, 80},
        {"Despesas", [&] { ImporteDespesas(origem, *this); }, 90},
        {"Receitas", [&] { ImporteReceitas(origem, *this); }, 95},
        {"Grupos de preços", [&] { ImporteGruposPrecos(origem, *this); }, 96},
        {"Cheques-troco", [&] { ImporteChequesTroco(origem, *this); }, 97},
        {"Fechamento de caixa", [&] { ImporteFechamentoInventario(origem, *this); }, 97},
        {"Programa de fidelidade", [&] { ImporteFidelidade(origem, *this); }, 97},
        {"Faturas pendentes", [&] { ImporteFaturasPendentes(origem, *this); }, 97},
        {"Kits de produtos", [&] { ImporteKitsProdutos(origem, *this); }, 97},
        {"Cartões convênio", [&] { AtualizeConvenios(origem, *this); }, 97},
        {"Configurações", tabelasConfiguracao, 97},
        {"Placas de veículos", [&] { ImportePlacas(origem, *this); }, 98},
    };
    // Both forms end with the same steps.
    const Etapa passosFinais[] = {
        {"Exportando produtos para Inforlub", [] { ExporteTabelaPrecosTerminal(); }, 98,
         manual() && ExportacaoProdutosInforlub()},
        {"Identificações biométricas", [&] { ImporteBioAssociados(origem, *this); }, 98},
        {"Local de impressão/requisição", [&] { CarregueTabelaWC6169004LI(origem, locaisImpressao); }, 98},
        {"Dados GLP", [&] { CarregueDadosGLP(origem, DadosGLP()); }, 98},
        {"Categorias de produtos", [&] { ImporteCategoriasProdutos(origem, *this); }, 99},
        {"CPF/CNPJ bloqueados", [&] { ImporteListaNegra(origem, *this); }, 99, !manual()},
        {"Sincronização de dados POYNT", [&] { SincronizeDadosPoynt(*this); }, 99, e.IntegracaoPoynt},
        {"Caracteristicas dos produtos (TAVOLEX)", [&] { ImporteCaracteristicasProducao(origem, *this); }, 99},
        {"Categoria Caracteristicas (TAVOLEX)", [&] { ImporteCategoriaCaracteristicas(origem, *this); }, 100},
        {"Sincronizacao de dados HABILIS", [&] { SincronizeDadosHabilis(*this); }, 100, e.IntegracaoHabilis},
        {"Carteira digital",
         [&] {
             QString erro;
             if (!AtualizeConfiguracaoCarteiraDigital(origem, erro)) frmMain().SystemLog(erro);
         },
         100, QFileInfo::exists(encontreArquivo(origem, QString::fromLatin1(TfrmConfig_OP101::NomeOpcoes)))},
        {"Cashback BeBlue",
         [&] {
             if (!AtualizeOpcoesBeBlue(origem))
                 frmMain().SystemLog(QStringLiteral("Cashback: ") + QString::fromLatin1(ArquivoOpcoesBeBlue) +
                                     QStringLiteral(" recusado na verificação; opções mantidas"));
         },
         100, QFileInfo::exists(encontreArquivo(origem, QString::fromLatin1(ArquivoOpcoesBeBlue)))},
    };
    rodeEtapas(fip_ ? std::span<const Etapa>(passosFIP) : std::span<const Etapa>(passosPEMU));
    rodeEtapas(passosFinais);
    // The app and the database's special-price procedure read the groups' prices from a table.
    if (frmMain().ModoFood || frmMain().IntegracaoPoynt) {
        barra_ = 0;
        definaAtual(QStringLiteral("Sincronização de dados APP"));
        SincronizeTabelaPrecosApp(*this);
        mudou();
    }
    // The sales screen's nozzle lists follow the nozzles just imported.
    cacheBicos().BICOS_CarregueListas();
    barra_ = 0;
    ImporteTabelasReferencia(origem, *this);
    // The option files the export brought, taken over for every till of the station.
    CarregueOpcoesAtualizacao();
    // The tables of the server database the export filled: their indexes' figures worked out
    // again, so the next queries plan by what they hold now.
    if (e.BDServerConectado) {
        const ResultadoEstatisticas r = RecalculeEstatisticasIndices(BD().IB_ConnectionSERVER, AlcanceEstatisticas::Todas,
                                                                     TabelasServidorDaAtualizacao());
        if (!r.ok()) frmMain().SystemLog(QStringLiteral("Estatísticas dos índices: ") + r.falhas.join(QStringLiteral("; ")));
    }
    barraTotal_ = 100;
    // ATUALIZA.CHQ stays: the returned-cheque base is not in this export, and its own import
    // consumes the marker.
    ApagueArquivosMascara(caminho(frmMain().PastaShare, QStringLiteral("ATUALIZA.CAD")));
    tituloPainel_ = QStringLiteral("FIM DO PROCESSO DE ATUALIZAÇÃO DOS DADOS!");
    // The unattended update ends with its own steps (ConcluaAtualizacaoAutomatica).
    if (manual() && servicosAtualizacao().AplicarPadroesVarnel) servicosAtualizacao().AplicarPadroesVarnel();
    mudou();
    return true;
}
