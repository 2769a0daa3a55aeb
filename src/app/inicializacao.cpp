// one-shot modes; and the orderly end.
// The start of the till: switches, start record, marker files, the start-up sequence and the
#include "app/atualizacao_programa.h"
#include "app/cartoes_parceiros_programa.h"
#include "app/carteira_programa.h"
#include "app/tanques_programa.h"
#include "app/aberturas_funcionarios.h"
#include "app/caches.h"
#include "app/caixa_programa.h"
#include "app/fiscal_programa.h"
#include "app/frota_programa.h"
#include "food/food_cfg.h"
#include "food/consulta_comanda.h"
#include "fiscal/comandos/reducaoz_guardada.h"
#include "fiscal/integracao/exportacao_terceiros_z.h"
#include "app/instalacao_costuras.h"
#include "app/vendas_programa.h"
#include "app/configuracoes.h"
#include "app/frmconfig_main.h"
#include "app/dados_empresa.h"
#include "app/frmmain.h"
#include "app/vendas_programa.h"
#include "customers/frota/forms/frmvendas_clientefrota.h"
#include "cash/config_caixa.h"
#include "closing/exportacao/exportacoes_pendentes.h"
#include "cash/exportacao/historico_caixas.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/servicos_caixa.h"
#include "cash/versoes_caixa.h"
#include "registry/cheques/arquivo_cheques.h"
#include "cheques/demo_cheques.h"
#include "cheques/simulador/servico_consulta_estacao.h"
#include "cheques/impressao_cheque.h"
#include "cheques/recebimento_devolvidos.h"
#include "cheques/relacionamento_cheques.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/parada.h"
#include "common/relogio.h"
#include "common/trava_rede.h"
#include "common/verificacao.h"
#include "customers/fichas/requisicoes_fichas.h"
#include "app/producao_programa.h"
#include "registry/clientes/clientes.h"
#include "customers/valefrete/modelo_cheque.h"
#include "data/banco_novo.h"
#include "data/bd.h"
#include "data/config_bd.h"
#include "data/frmsql.h"
#include "data/records/frmbdversion_main.h"
#include "data/records/indice_data_cupons.h"
#include "data/regs_flags.h"
#include "data/posses_estacao.h"
#include "app/posses_programa.h"
#include "reports/forms/frmmix_main.h"
#include "common/opcoes_retaguarda.h"
#include "data/schema/bdversion.h"
#include "data/sem_conexao_bd.h"
#include "exchange/copia_standalone.h"
#include "exchange/carga_opcoes.h"
#include "exchange/listas_retaguarda.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/clubpetro/clubpetro.h"
#include "partners/dotz/dotz.h"
#include "partners/exports/exportacao_terceiros.h"
#include "partners/exchange/troca_auxiliar.h"
#include "partners/wallet/demo_carteira.h"
#include "partners/wallet/itau_main.h"
#include "partners/fidelidade/lumbrex.h"
#include "partners/scanntech/scanntech.h"
#include "payment/config_pagamento.h"
#include "payment/convenio/cartao_convenio.h"
#include "payment/vales/emissao_vales.h"
#include "payment/tef/caminho_cartao_tef.h"
#include "payment/tef/cartao_tef.h"
#include "printers/balanca_demo.h"
#include "printers/impressora_nf_demo.h"
#include "printers/ecf_demo.h"
#include "fiscal/versoes_fiscal.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "coupon/arquivos_cupom_rasgados.h"
#include "coupon/programacao_ecf.h"
#include "coupon/opn.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/agenda_importacao.h"
#include "pumps/aviso_falta_bd_automacao.h"
#include "pumps/forms/frmmultiplopreco_bico.h"
#include "pumps/area_abastecimentos.h"
#include "pumps/comandos_automacao.h"
#include "pumps/emissao_automatica_bicos.h"
#include "pumps/manutencao_bomba.h"
#include "pumps/encerrantes_reducao_z.h"
#include "pumps/forms/frmcombustiveis_alteracaodepreco.h"
#include "pumps/forms/frmvendas_cartoesrfid_pemuaut.h"
#include "pumps/modulo_simulado.h"
#include "sales/servicos_vendas.h"
#include "sales/seried/frmnotafiscal_vendaconsumidor.h"
#include "server/links/frmclient_server.h"
#include "registry/versoes_cadastros.h"
#include "server/links/frmserverimp_spooler.h"
#include "server/links/requisicao_tcp.h"
#include "server/links/tcpgas/link_retaguarda.h"
#include "data/servidor_arquivo/cliente_arquivo.h"
#include "pdvserver/arquivo/frmbde_main.h"
#include "data/servidor_arquivo/requisicao_arquivo.h"
#include "pdvserver/tcp/servidor_tcp.h"
#include "coupon/abertura_cupom.h"
#include "closing/fechamento_caixa.h"
#include "venda/etapas_tela_vendas.h"
#include "venda/recuperacao_venda.h"
#include "coupon/comprovantes_venda.h"
#include "coupon/rodape_cupom.h"
#include "coupon/fidelidade_cupom.h"
#include "coupon/relatorios_impressora.h"
#include "coupon/estado_cupom.h"
#include "coupon/cupom_registros.h"
#include "coupon/versoes_cupom.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <cstdio>

namespace {

constexpr const char* MarcadorTerminar = "TERMINATE.PDV";

bool existe(const QString& pasta, const char* nome) {
    return QFileInfo::exists(encontreArquivo(pasta, QString::fromLatin1(nome)));
}

// The marker of a running till: written with the start record, removed with the stop record.
QString marcadorExecucao() {
    const EstadoMain& e = frmMain();
    return caminho(e.PastaTemp, QStringLiteral("SYSTEM") + e.IdentificacaoPDV + QStringLiteral(".ON"));
}

QString textoArquivoParametros(const QString& pasta) {
    QFile f(encontreArquivo(pasta, QString::fromLatin1(ArquivoParametros)));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Codec::deWin1252(f.readAll());
}

// Waits the start delay in steps, so that a stop of the program still ends it at once.
void aguardeInicio(int segundos) {
    for (int i = 0; i < segundos * 10 && !ParadaSolicitada(); ++i) AguardeMilissegundos(100);
}

}  // namespace

ResultadoInicio TfrmMain::Inicie(const QString& pastaPrograma, const QStringList& switchesLinhaComando) {
    EstadoMain& e = frmMain();
    parametros_ = LeiaParametros(SwitchesDoArquivo(textoArquivoParametros(pastaPrograma)) + switchesLinhaComando);
    ApliqueParametros(parametros_, e);
    servicosVendas().RegistroNFe = parametros_.registroNFe && parametros_.dfe && parametros_.modo == ModoOperacao::DFe;
    servicosVendas().RegistroSerieD = parametros_.registroSerieD;
    e.definaPastas(pastaPrograma);
    QDir().mkpath(e.PastaLog);
    QDir().mkpath(e.PastaTemp);
    e.IdentificacaoPDV = e.NomeMaquina.isEmpty() ? QStringLiteral("1") : e.NomeMaquina;
    RegistrarInicioFimSistema(true);
    for (const QString& ignorado : parametros_.ignorados)
        e.SystemLog(QStringLiteral("Parametro desconhecido ignorado: ") + ignorado);

    if (!parametros_.erro.isEmpty()) {
        e.SystemLog(parametros_.erro.simplified());
        MostreMensagem(parametros_.erro);
        return {false, 1};
    }
    for (const QString& aviso : parametros_.avisos) MostreMensagem(aviso);
    if (existe(e.PastaPrograma, MarcadorTerminar)) {
        e.SystemLog(QStringLiteral("Arquivo TERMINATE.PDV encontrado: o sistema não será iniciado"));
        // Whoever started it from a terminal hears why nothing opened.
        std::fprintf(stderr, "pdv: %s found: %s does not start until it is removed.\n",
                     qPrintable(QDir::toNativeSeparators(encontreArquivo(e.PastaPrograma, QString::fromLatin1(MarcadorTerminar)))),
                     NomeProgramaDoModo(parametros_.modo));
        return {false, 0};
    }
    aguardeInicio(parametros_.segundosEspera);
    if (ParadaSolicitada()) return {false, 0};
    if (!InicializarSistema(pastaPrograma)) return {false, ParadaSolicitada() ? 0 : 1};
    if (ParadaSolicitada()) return {false, 0};
    return executeModo();
}

ResultadoInicio TfrmMain::executeModo() {
    EstadoMain& e = frmMain();
    identificacao_->setText(QStringLiteral("PDV %1 - %2").arg(e.NumeroPDV).arg(NomeModoTela(parametros_)));
    switch (parametros_.modo) {
    case ModoOperacao::Configuracao:
        TfrmConfig_Main::Exiba(*this);
        return {false, 0};
    case ModoOperacao::Producao:
        menuBar()->hide();
        menuPanel_->hide();
        HabiliteTeclasAtalho(false);
        MostreMonitorProducao(*this);
        return {};
    case ModoOperacao::Mix:
        // The board alone: its close box ends the program, whose stop record the shutdown writes.
        menuBar()->hide();
        menuPanel_->hide();
        HabiliteTeclasAtalho(false);
        TfrmMix_Main::Execute(true);
        return {false, 0};
    case ModoOperacao::ConsumoComanda:
        // The query window alone: closing it ends the program, whose stop record the shutdown writes.
        menuBar()->hide();
        menuPanel_->hide();
        HabiliteTeclasAtalho(false);
        ExecuteConsultaComanda(true);
        return {false, 0};
    case ModoOperacao::ServidorImpressao:
        // An unattended station: no box waits for anybody; the status line tells.
        menuBar()->hide();
        menuPanel_->hide();
        HabiliteTeclasAtalho(false);
        TfrmServerImp_Spooler::Inicie(*this);
        InicieRequisicoesServidorImpressao(*this);
        e.MostrarStatus(QStringLiteral("SERVIDOR DE IMPRESSÃO"));
        return {};
    case ModoOperacao::ServidorPDV: {
        // The file-based server does nothing else: its window takes the place of the menus.
        TfrmBDE_Main* servidor = TfrmBDE_Main::InicieServidor(areaModulos());
        if (!servidor) {
            MostreMensagem(QStringLiteral("Não foi possível iniciar o servidor de atendimento do servidor!\rCertifique-se "
                                          "que este serviço NÃO está sendo executado em nenhuma máquina da rede"));
            return {false, 1};
        }
        menuBar()->hide();
        menuPanel_->hide();
        HabiliteTeclasAtalho(false);
        setWindowTitle(QStringLiteral("PEMUPDV Server"));
        QApplication::setApplicationDisplayName(QStringLiteral("PEMUPDV Server"));
        MostreModuloAtivo(QStringLiteral("Servidor dos PDVs"));
        connect(servidor, &TfrmBDE_Main::desligamentoPedido, this, &QWidget::close);
        return {};
    }
    case ModoOperacao::ServidorSQL:
        // The program goes on in the server's window (pdvserver/servidor_programa.h).
        e.MostrarStatus(NomeModo(parametros_.modo));
        return {};
    default: break;
    }
    // An electronic-document till issues through the PDV server: without it there is no sale.
    if (parametros_.modo == ModoOperacao::DFe) {
        TfrmClient_Server::CrieFormulario();
        if (!TfrmClient_Server::ServidorOnLine()) {
            e.SystemLog(QStringLiteral("Servidor dos PDVs nao respondeu ao RUTHERE: o sistema sera encerrado"));
            MostreErro(QStringLiteral("ATENÇÃO - SERVIDOR DOS PDVs NÃO RESPONDEU!\r\rEste PDV emite documentos "
                                      "eletrônicos através do servidor dos PDVs, que deve estar em execução "
                                      "(PEMUPDV /SQLSERVER).\r\rO sistema será encerrado."));
            return {false, 1};
        }
    }
    if (!e.BDLocalConectado)
        e.MostrarStatus(QStringLiteral("ATENÇÃO: sem conexão com o banco de dados local PEMUPDV.FDB. "
                                       "Verifique BDCONFIG.SET e o log BD do mês."));
    else
        e.MostrarStatus(QStringLiteral("Escolha uma opção do menu ou tecle o atalho indicado ao lado dela."));
    return {};
}

bool TfrmMain::InicializarSistema(const QString& pastaPrograma) {
    EstadoMain& e = frmMain();
    e.BDLocalConectado = e.BDServerConectado = e.BDCommConectado = e.BDAutConectado = false;
    e.definaPastas(pastaPrograma);
    for (const QString& pasta : {e.PastaDados, e.PastaPDV, caminho(e.PastaDados, "BD"), e.PastaLog, e.PastaTemp}) {
        if (QDir().mkpath(pasta)) continue;
        MostreErro(QStringLiteral("Não foi possível criar a pasta ") + pasta + QStringLiteral(". O sistema será encerrado."));
        return false;
    }
    if (e.IdentificacaoPDV.isEmpty()) e.IdentificacaoPDV = e.NomeMaquina.isEmpty() ? QStringLiteral("1") : e.NomeMaquina;
    RegistreSistemaArquivosDados();
    // A CUPOM.DAT there at start is never created again by the store.
    estadoCupom().CupomDATExistia = QFile::exists(ArquivoCupomDAT());
    leiaMarcadores();
    TfrmClient_Server::InstaleJanelaEspera();
    // The record files at the running version's layouts before anything reads them; each owner
    // gives its files' sizes, stamps and check values.
    RegistreVersoesCadastros();
    RegistreVersoesCupom();
    RegistreVersoesCaixa();
    RegistreVersoesFiscal();
    // A change of the Z register or of the coupons' ECF numbers a crash left midway, finished.
    ConcluaMudancaReducaoZ();
    ConcluaAlteracaoECFPendente();
    RegistreVersaoArquivoCheques();
    RegistreVersaoClientes();
    // Master data that is not what it should be stops the start before anything writes to it (the
    // version check rewrites check values): the files stay as they are for the support to look at.
    if (const QStringList problemas = ProblemasArquivosCadastros(); !problemas.isEmpty()) {
        for (const QString& problema : problemas) e.SystemLog(problema);
        MostreErro(problemas.join(QStringLiteral("\r")) +
                   QStringLiteral("\r\rOs arquivos foram mantidos como estão: restaure uma cópia ou importe os "
                                  "cadastros novamente. O sistema será encerrado."));
        return false;
    }
    if (!TfrmBDVersion_Main::VerificarVersoesArquivos() || !AtualizacaoAutomaticaIndiceDataCupons())
        return false;
    // A stand-alone food till runs, from the first setting read, with the settings of a till
    // without its server.
    if (e.ModoStandAlone) {
        InicieModoFood();
        if (e.ModoFood) ApliqueConfiguracoesStandAlone();
    }
    if (!carregueConfiguracoes()) return false;
    // The promotions partner before the schema: its table is kept only while it is on.
    e.IntegracaoScannTechAtiva =
        IntegracaoScannTechConfigurada(e.PastaPrograma, LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU")));
    // Dotz before the schema too: its tables are made only for a station in the programme.
    e.IntegracaoDotzAtiva = CarregueOpcoesDotz();
    CarregueOpcoesClubPetro();
    // The cashback partner stays off for a stand-alone run.
    CarregueOpcoesBeBlue(e.ModoStandAlone);
    // The change cheques' template, written whole when missing.
    if (!QFile::exists(caminho(e.PastaDados, QString::fromLatin1(ArquivoModeloCheque))))
        CrieModeloChequePadrao(caminho(e.PastaDados, QString::fromLatin1(ArquivoModeloCheque)));

    // The databases, and the schema brought to the current layout before anything else uses them.
    CarregueBDConfig(e);
    TBD& bd = BD();
    bd.GravarErroSQL = &TfrmSQL::GravarErroSQL;
    bd.InstaleTratadoresErro();
    bd.FB_IniciarBancoLocal();
    bd.FB_IniciarBancoSERVER();
    // A new database a crash left half-made is made again from nothing for the upgrade to fill;
    // once filled, it writes synchronously from then on.
    if (RecrieBancoIncompleto(bd.IB_Connection)) bd.FB_IniciarBancoLocal();
    if (RecrieBancoIncompleto(bd.IB_ConnectionSERVER)) bd.FB_IniciarBancoSERVER();
    if (ParadaSolicitada()) return false;
    if (bd.FB_ConexaoValida(&bd.IB_Connection) && !TBDVersion::AtualizarEstruturaBD()) return false;
    for (const Conexao* c : {&bd.IB_Connection, &bd.IB_ConnectionSERVER})
        if (c->conectada() && !ConcluaBancoNovo(*c))
            e.BDLog(QStringLiteral("Falha ao ligar a gravação síncrona do banco de dados novo ") + c->BancoDados, false);
    // What the station has one of: this till's terminal number, or the station's PDV server.
    if (!TomePossesDaPartida(parametros_, pastaPrograma)) return false;
    // Flags this machine left behind when it last stopped are free again; not while another run
    // on this machine lives, whose flags (a shift being closed) they are.
    if (e.BDServerConectado && !PossesEstacao::instancia().outraExecucaoVivaNestaMaquina())
        FLAGS_LiberarTodos(e.NomeMaquina);
    // Coupon files a power cut tore, mended from the database before anything sells or reads them.
    RefacaArquivosCupomRasgados();
    // The tills' requests to the file-based PDV server, and its folders.
    CriePastasServidorArquivo();
    InstaleDialogoSaqueFrota();
    InstaleExibicoesFrota();
    ConecteServidorArquivo();
    InicieCaixaPrograma(*this);
    InicieVendasPrograma(*this);
    InstaleCosturasFiscal(*this);
    InstaleAbastecimentosNaTelaVendas();
    // A pump maintenance wants nothing pending: the panel sells every pending fueling first.
    ManutencaoBomba::emissaoPendentes() = &EmitaCuponsAbastecimentosPendentes;
    TfrmSQL::EnviarHistoricoConfiguracoes();
    if (ParadaSolicitada()) return false;

    // A food till leaves the pumps to the station's other tills.
    InstaleCosturasFood();
    InicieModoFood();
    if (e.Config.LeituraBombasAtiva && !bd.FB_IniciarBancoAUT(true)) ExibaAvisoFaltaBDAutomacao();
    // A till that reads the pumps does not start without the module that reads them; the
    // settings mode starts anyway, so that the automation can be switched off.
    if (e.Config.LeituraBombasAtiva && parametros_.modo != ModoOperacao::Configuracao) {
        if (!IniciarModuloAutomacaoSimulado())
            e.SystemLog(QStringLiteral("Falha ao iniciar o módulo de automação simulado"));
        if (!InicieModuloAutomacao()) return false;
    }
    if (e.Config.OleoAtivo && !bd.FB_IniciarBancoOLEO())
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Erro ao conectar PEMU OLEO via banco de dados!"));
    if (!e.ModoServidor && existe(e.PastaPrograma, "FB_PEMUCOMM.ON")) bd.FB_IniciarBancoCOMM();
    else pinteLuz(int(LuzConexao::Comm), EstadoLuz::NaoUtilizado);
    if (ParadaSolicitada()) return false;
    bd.AtiveChecagemConexao();
    // The back office's link, when its option file switches it on.
    CarregueOpcoesConexaoTCP();
    InicieConexaoTCPGas();
    // The models' drivers before the first word to the printer: the start-up programming speaks
    // through them.
    InstaleCosturasImpressoras();
    // A station whose fiscal printer is the simulated serial one starts it before talking to it.
    if (!IniciarECFSimulado()) e.SystemLog(QStringLiteral("Falha ao iniciar a impressora fiscal simulada"));
    if (!e.ModoServidor && !ProgrameImpressoraFiscalInicio()) return false;
    // The records of a Z a stop left unfinished, before anything sells on the new day. The server
    // database and the automation are up by now, so its totalizer history takes the station's
    // sources: without the last coupon the next reading would count the sales from coupon 0.
    if (!e.ModoServidor && !e.ModoDFe()) ConcluaReducaoZPendente(FontesEncerrantesZDaEstacao());
    if (!IniciarBalancaSimulada()) e.SystemLog(QStringLiteral("Falha ao iniciar a balança simulada"));
    // The receipt printer belongs to the till that prints on it, never to the PDV server.
    if (!e.ModoServidor && !IniciarImpressoraNFSimulada())
        e.SystemLog(QStringLiteral("Falha ao iniciar a impressora não fiscal simulada"));
    InstaleRelatoriosNaImpressoraFiscal();
    if (!IniciarGerenciadorTEFSimulado()) e.SystemLog(QStringLiteral("Falha ao iniciar o gerenciador TEF simulado"));

    if (!CarregueCaches()) return false;
    // The station's outside management system takes the last Z reductions again, and every
    // closing prints its sales summary for it.
    if (TfrmExportacaoDeDadosSistemaTerceiro::CarregueConfiguracaoIntegracaoTerceiros()) {
        ExporteReducoesZTerceiros(10);
        configFechamento().ImprimirRelatorioCaixaAoFechar = true;
    }
    // The back office's general, handheld, partner and wallet options and its list tables.
    CarregueOpcoesExchange();
    // The stand-alone copy of the record files, refreshed while the server is there.
    SincronizeArquivosLocaisComServidor();
    // The tank gauge's settings, and its simulated module where the station has no real one.
    InicieMedidorTanques();
    // The digital wallet's bank, simulated on the loopback where the station says so (the PDV
    // server's terminals pay there too).
    if (!InicieCarteiraItauSimulada())
        e.SystemLog(QStringLiteral("Falha ao iniciar o banco simulado da carteira digital"));
    GraveEncerrantesIniciaisZ();
    // The back office's scheduled price changes, checked every second on a till.
    if (!e.ModoServidor) InstaleTelasAgendaPrecos(this);
    // The LPG data the last export left, taken over as an update does.
    CarregueDadosGLP(e.PastaShare, DadosGLP());
    // The back office's agenda, when it left one and no other till is selling.
    if (!e.ModoServidor && !CupomAbertoEmOutroPDV()) ImporteAgenda(e.PastaShare);
    if (configServidorTCP().ServidorTCPHabilitado && !e.ModoServidor && !e.ModoProducao && !e.ModoPVComanda)
        TfrmTCP::AbraPortaTCP();
    InstaleCaminhoCartaoTEF();
    RecupereTransacoesTEFPendentes();
    // A closing killed after its shift was closed still owes the back office its export.
    if (!e.ModoServidor && e.BDServerConectado) ConcluaExportacoesPendentes();
    // The hooks of the lower areas that no module above filled while it started.
    InstaleCosturasComum(*this);
    InstaleCosturasPagamento(this);
    InstaleCarteiraDigitalPrograma();
    InstaleCosturasVendas();
    InstaleCosturasCheques();
    InstaleCosturasCartoesParceiros();
    InstaleCosturasAtualizacaoDados();
    return true;
}

void TfrmMain::leiaMarcadores() {
    EstadoMain& e = frmMain();
    e.DebugPDVAtivo = existe(e.PastaDados, "DEBUG.ON");
    e.MouseTecladoSempre = existe(e.PastaDados, "MouseKeyboardAlways.ON");
    e.DebugECFAtivo = existe(e.PastaDados, "DEBUG_ECF.ON");
    e.DebugTransacaoSitef = existe(e.PastaDados, "DEBUG_TRANSACAOSITEF.ON");
    e.ModoMultiplosCaixas = e.ModoConsulta || existe(e.PastaDados, "VCVSV.ON");
    LeiaMarcadorServidorTCP();
}

bool TfrmMain::carregueConfiguracoes() {
    EstadoMain& e = frmMain();
    QStringList config;
    // A missing file leaves every setting at its default; one that is there but unreadable
    // (another station saving it) would start the till with wrong settings.
    if (!CarregueConfigINI(config) && QFileInfo::exists(ArquivoConfigINI())) {
        MostreErro(QStringLiteral("Não foi possível ler o arquivo de configurações ") + ArquivoConfigINI() +
                   QStringLiteral(". O sistema será encerrado."));
        return false;
    }
    const ProblemaConfig problema =
        VerifiqueArquivoConfig(ArquivoConfigINI(), config, parametros_.numeroPDV > 0 || e.ModoServidor);
    if (!problema.texto.isEmpty()) {
        const QString texto = QStringLiteral("O arquivo de configurações ") + ArquivoConfigINI() + ' ' + problema.texto +
                              QStringLiteral(". Ele foi mantido como está");
        e.SystemLog(texto);
        if (problema.impedeInicio) {
            MostreErro(texto + QStringLiteral(": corrija-o ou restaure uma cópia. O sistema será encerrado."));
            return false;
        }
        TfrmMyTimerDialog::MostreAtencao(texto + QStringLiteral("; confira as configurações."));
    }
    CarregueConfiguracoes(config, parametros_.numeroPDV, e);
    DadosEmpresa empresa;
    QString erroEmpresa;
    if (!LeiaDadosEmpresa(config, empresa, erroEmpresa)) {
        e.SystemLog(erroEmpresa);
        TfrmMyTimerDialog::MostreAtencao(erroEmpresa);
    }
    ApliqueDadosEmpresa(empresa, e);
    carregueConfigAberturaCupom(config);
    carregueConfigRodapeCupom(config);
    carregueConfigComprovantePrazo(config);
    carregueConfigRecuperacao(config);
    carregueConfigMediaConsumo(config);
    CarregueConfiguracaoFidelidade();
    e.FidelidadeLumbrex = QFile::exists(encontreArquivo(e.PastaPrograma, QString::fromLatin1(MarcadorFidelidadeLumbrex)));
    configCaixa() = LeiaConfigCaixa(config);
    configFechamento() = LeiaConfigFechamento(config);
    ApliqueRegrasDoEstado(e);
    configExportacaoCaixa() = LeiaConfigExportacaoCaixa(config);
    CarregueConfiguracoesTEF(config);
    CarregueBancosDoConfigINI(config, e);
    CarregueConfigPagamento(config);
    CarregueOpcoesValeCompra();
    ImporteConvenios();
    configCheques() = LeiaConfigRelacionamentoCheques(config);
    // The finished-fuelings list's EssoCARD settings.
    CarregueConfigEssoCard(config);
    // The distributor's card and the own card.
    CarregueCartoesParceiros(config);
    // The partners' helper program and its time limit.
    partners::CarregueConfiguracaoAuxiliar(config);
    // The digital wallet's installation values and the settings the last data update left.
    CarregueConfiguracaoItau(config);
    CarregueCarteiraDigital();
    InstaleLeitoraChequesDaEstacao(config);
    configServidorTCP() = LeiaConfigServidorTCP(config);
    // Settings read again keep a food till off the pumps.
    FoodCFG().DesligueRecursosPostoModoFood();
    return true;
}

void TfrmMain::RecarregueConfiguracoes() { carregueConfiguracoes(); }

void TfrmMain::CarregueBancosDoConfigINI(EstadoMain& e) {
    QStringList config;
    if (CarregueConfigINI(config)) CarregueBancosDoConfigINI(config, e);
}

void TfrmMain::CarregueBancosDoConfigINI(const QStringList& config, EstadoMain& e) {
    if (config.isEmpty()) return;
    // Passwords, folders and user names as the file spells them. The automation password is kept
    // scrambled in the file, in the digits-only form.
    const auto decifre = [](const QString& cifrada) {
        QString senha;
        return DesembaralheTextoComControle(cifrada, 0, senha) ? senha : QString();
    };
    CarregueConfigBancosINI(
        [&config](const QString& secao, const QString& chave) { return LeiaINIOriginal(secao, chave, config); },
        decifre, e);
}

void TfrmMain::RegistrarInicioFimSistema(bool inicio) {
    EstadoMain& e = frmMain();
    const QString marcador = marcadorExecucao();
    if (inicio) {
        inicioRegistrado_ = true;
        if (QFileInfo::exists(marcador))
            e.SystemLog(QStringLiteral("A execução anterior terminou sem o registro de fim do sistema"));
        e.SystemLog(QStringLiteral("Inicio do sistema - modo ") + NomeModo(parametros_.modo));
        QDir().mkpath(e.PastaTemp);
        QFile f(marcador);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toLatin1());
        return;
    }
    // F10 on the lost-connection screen ends the run through the same stop as the system's.
    e.SystemLog(!ParadaSolicitada() ? QStringLiteral("Fim do sistema")
                : SemConexaoBD::TerminoPedidoPeloOperador()
                    ? QStringLiteral("Fim do sistema (término imediato pedido pelo operador com F10 na tela de "
                                     "conexão perdida)")
                    : QStringLiteral("Fim do sistema (parada solicitada pelo sistema operacional)"));
    QFile::remove(marcador);
}

void TfrmMain::FinalizeSistema() {
    if (finalizado_) return;
    finalizado_ = true;
    // The operator finishing the program; a stop the system asked for asks nothing.
    if (inicioRegistrado_ && !ParadaSolicitada()) PerguntarBackup();
    if (inicioRegistrado_) RegistrarInicioFimSistema(false);
    EncerreTEF();
    PararGerenciadorTEFSimulado();
    PararECFSimulado();
    PararBalancaSimulada();
    PararImpressoraNFSimulada();
    PararLeitoraChequesSimulada();
    PareServicoConsultaSimulado();
    PararImpressoraChequesSimulada();
    PararModuloAutomacaoSimulado();
    FinalizeMedidorTanques();
    PareCarteiraItauSimulada();
    TfrmClient_Server::FecheFormulario();
    PareConexaoTCPGas();
    // The claims go before the connections they are given up on.
    LiberePossesDoPrograma();
    // The connections end while everything they need still exists, not in exit handlers.
    TBD::libere();
}
