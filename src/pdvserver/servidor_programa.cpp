#include "pdvserver/servidor_programa.h"

#include "data/estatisticas_indices.h"

#include "coupon/fidelidade_cupom.h"
#include "partners/fidelidade/envio_crm.h"
#include "partners/sorvath/sincronismo_sorvath.h"
#include "partners/distribuidora/ressuprimento.h"
#include "server/links/medidor/ligacao_medidor.h"

#include "common/atualizacao_dados.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/texto.h"
#include "common/arquivo_texto.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/rede.h"
#include "common/opcoes_retaguarda.h"
#include "common/calendario.h"
#include "coupon/bd2reg_cupom.h"
#include "pdvserver/email/email_demo.h"
#include "pdvserver/email/fila_email.h"
#include "coupon/opn.h"
#include "customers/fichas/catraca_fichas.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "data/bd.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/nfe/atendimento_nf_cupons.h"
#include "dfe/sat/dispositivo_sat.h"
#include "dfe/servidor/monitoramento_servidor.h"
#include "dfe/servidor/partida_servidor_dfe.h"
#include "dfe/servidor/sync_dfe.h"
#include "dfe/simulador/sefaz_demo.h"
#include "dfe/spooler/certificado_spooler.h"
#include "dfe/spooler/config_spooler.h"
#include "dfe/spooler/fila_spooler.h"
#include "dfe/spooler/thread_quebra.h"
#include "food/mesas_bloqueadas.h"
#include "food/food_cfg.h"
#include "food/microterminais/servico_microterminais.h"
#include "handheld/servico_pos_estacao.h"
#include "registry/employees/importacao_funcionarios.h"
#include "pumps/agenda_importacao.h"
#include "pdvserver/atendimento_comm.h"
#include "server/estado_servidor.h"
#include "server/links/tcpgas/link_retaguarda.h"
#include "pdvserver/frmserver_main.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace {

bool existeNaPasta(const QString& pasta, const char* nome) {
    return !pasta.isEmpty() && QFileInfo::exists(encontreArquivo(pasta, QString::fromLatin1(nome)));
}

// The resupply posting's option file WC6169053.PEMU (share folder, else data folder): on, and the
// minutes between postings.
int MinutosRessuprimento() {
    const OpcoesPostagemRessuprimento o = CarregueOpcoesRessuprimento();
    return o.Ativo ? o.Intervalo : 0;
}

}  // namespace

CondicoesServidor CondicoesServidorEstacao() {
    const EstadoMain& e = frmMain();
    CondicoesServidor condicoes;
    condicoes.ModoSAT = e.ModoSAT();
    condicoes.SyncDFe = QFileInfo::exists(encontreArquivo(e.PastaPrograma, QStringLiteral("SyncDFe.ON")));
    condicoes.NotaSegura = configDFe().NotaSeguraAtivada;
    condicoes.TCPGas = opcoesConexaoTCP().Ativa;
    condicoes.RessuprimentoMinutos = MinutosRessuprimento();
    // The order-pad microterminals of either family, on a station whose accounts are in food
    // mode; the goals-management integration.
    condicoes.MicroTerminais =
        (ServicoMicroterminais::FamiliaConfigurada(e.PastaPrograma, 0) ||
         ServicoMicroterminais::FamiliaConfigurada(e.PastaPrograma, 1)) &&
        EstacaoEmModoFood(true);
    condicoes.PaginasPOS = ServicoPOSConfigurado();
    condicoes.Sorvath = existeNaPasta(e.PastaPrograma, "INT_GESTAO_METAS.ON");
    const int32_t rede = redeFidelidade().RedeID;
    condicoes.CRM = rede >= 2000 && rede <= 2999;
    return condicoes;
}

bool ServicosServidorPDV::temPasso(PassoPartida passo) const {
    using P = PassoPartida;
    switch (passo) {
    case P::VerifiqueCertificadoServidor:
    case P::LeiaConfigCatraca:
    case P::LimpeAtividadeNFCe:
    case P::InicieServicoPOS:
    case P::CarregueComandasDisponiveis:
    case P::ExecuteRevisaoCFOP:
    case P::LimpeHistoricoRejeicao: return true;
    case P::VerifiqueEnvioEmail:
    case P::IniciarThreadEmail: return true;
    case P::IniciarThreadDFe: return recursos_.quebras != nullptr;
    case P::ListeNotasSegurasPendentes: return recursos_.fila != nullptr;
    default: return ServicosServidor::temPasso(passo);
    }
}

bool ServicosServidorPDV::temCorpo(ServicoCiclico servico) const {
    using S = ServicoCiclico;
    switch (servico) {
    case S::Catraca:
    case S::MicroTerminais:
    case S::ChecagemPOS:
    case S::BicosPOS:
    case S::PrecosPOS:
    case S::CRM:
    case S::Ressuprimento:
    case S::Sorvath:
    case S::ImportacaoCadastros:
    case S::FlushStandAlone:
    case S::LimpezaEmails:
    case S::EstatisticasIndices: return true;
    case S::SyncDFe001:
    case S::SyncDFe002:
    case S::NotaSegura:
    case S::Monitoramento: return recursos_.fila != nullptr;
    default: return ServicosServidor::temCorpo(servico);
    }
}

bool ServicosServidorPDV::VerifiqueCertificadoServidor() { return ::VerifiqueCertificadoServidor(); }

// The station's sales to the goals-management server, a batch a run.
// The run goes on its own thread: the pass collects its count once it ended, and starts one when
// none is going.
int ServicosServidorPDV::SincronizeSorvath() {
    if (const std::optional<int> cupons = sorvath_.resultado()) return *cupons;
    sorvath_.inicie(250, 30);
    return -1;
}

// The tanks' volumes to the distributor's resupply service: from the tank records or the tank
// gauge's last readings, as the gauge's settings say; each result line goes to the server's log.
bool ServicosServidorPDV::EnvieRessuprimento() {
    const QString rotulo = QStringLiteral("Envio de medição para ressuprimento da Petrobrás BR");
    const auto log = [](const QString& texto) {
        if (estadoServidor().GraveLog) estadoServidor().GraveLog(texto);
    };
    servidor_.MostreAtividade(QStringLiteral("Integrando ressuprimentos de combustíveis com a Petrobrás..."));
    log(rotulo + QStringLiteral(". INÍCIO"));
    const OpcoesPostagemRessuprimento opcoes = CarregueOpcoesRessuprimento();
    const ConfigMedidor& medidor = configMedidor();
    std::vector<MedicaoTanque> medicoes;
    switch (EscolhaFonteRessuprimento(medidor.Ativa, medidor.ExibirEstoque, medidor.ExibirEstoqueSemLeitura)) {
    case FonteRessuprimento::RegistrosTanques: MedicoesRegistrosTanques(ReturnDiaSerialHoje(), medicoes); break;
    case FonteRessuprimento::Medidor: {
        // Nobody answers a box on the server: the link's failure goes to its log and its panel.
        const auto aviseFalha = [this, &log](const QString& mensagem) {
            const QString linha = mensagem.split(u'\r', Qt::SkipEmptyParts).join(u' ');
            log(linha);
            frmMain().SystemLog(linha);
            servidor_.MostreAtividade(linha);
        };
        if (!TfrmTCP_MedicaoTanques::Reconecte()) TfrmTCP_MedicaoTanques::Conecte(aviseFalha);
        if (!TfrmTCP_MedicaoTanques::Reconecte()) break;
        QStringList linhas;
        if (TfrmTCP_MedicaoTanques::UltimaMedicaoCadaTanque(linhas) != 0) {
            if (medidor.Ativa) TfrmTCP_MedicaoTanques::Conecte(aviseFalha);
            TfrmTCP_MedicaoTanques::UltimaMedicaoCadaTanque(linhas);
        }
        if (linhas.isEmpty()) TfrmTCP_MedicaoTanques::UltimaMedicaoCadaTanque(linhas);
        QStringList recusadas;
        medicoes = MedicoesLinhasMedidor(linhas, &recusadas);
        for (const QString& l : std::as_const(recusadas))
            log(rotulo + QString::fromUtf8("...   Leitura do medidor recusada: ") + l.left(120));
        break;
    }
    case FonteRessuprimento::Nenhuma: break;
    }
    QStringList lista;
    RessuprimentoPetrobras_EnvieMedicoes(lista, ReturnSoDigitos(frmMain().CNPJ), medicoes, opcoes.Token);
    for (const QString& linha : lista) log(rotulo + QStringLiteral("...   Retorno : ") + linha);
    const QDateTime proximo = QDateTime::currentDateTime().addSecs(int64_t(qMax(0, opcoes.Intervalo)) * 60);
    log(rotulo + QStringLiteral(". FIM - Próximo envio: +/- ") + proximo.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // Posted or not, the next posting waits its interval: a failure is in the log.
    return true;
}

// The CRM loyalty transactions the tills queued, posted in the background while any wait.
void ServicosServidorPDV::EnvieCRM() {
    if (ConteTransacoesCRMPendentes() > 0) DispareEnvioCRM();
}

// The turnstile integration of the consumption tabs.
ConfigCatraca ServicosServidorPDV::LeiaConfigCatraca() {
    const OpcoesPreVenda& o = opcoesPreVenda();
    return ConfigCatraca{o.CatracaAtiva, o.CatracaModelo, o.CatracaPasta, o.CatracaPrefixoComanda};
}

// The transmitter's activity rows are kept a month. No transmitter outlives the run that started
// it: the sends the previous run left at 11 are consulted at once instead of after the issue time-out.
void ServicosServidorPDV::LimpeAtividadeNFCe() {
    DFe_LimpeAtividadeNFCe(30);
    if (recursos_.fila != nullptr && frmMain().ModoDFe()) recursos_.fila->DFe_Spooler_RetomeEnviosInterrompidos();
}

// The order pads' usable tables and comandas (the start asks only where they are set up), and the
// ones the back office blocked.
void ServicosServidorPDV::CarregueComandasDisponiveis() {
    FoodCFG().CarregueComandasDisponiveis();
    CarregueRestricoesMesaComanda();
}

// The number-gap thread starts with the server.
void ServicosServidorPDV::IniciarThreadDFe() {
    if (recursos_.quebras != nullptr && frmMain().ModoDFe()) recursos_.quebras->start(QThread::LowPriority);
}

void ServicosServidorPDV::ListeNotasSegurasPendentes() {
    servidor_.spooler().Sincronismo.ListeNotasSegurasPendentes();
    mostreSincronismo();
}

// The transmitter's CFOP revision concerns the NFC-e it transmits.
void ServicosServidorPDV::ExecuteRevisaoCFOP() {
    if (frmMain().ModoNFCe()) DFe_ExecuteRevisaoCFOP();
}

void ServicosServidorPDV::LimpeHistoricoRejeicao() { DFe_LimpeHistoricoRejeicao(); }

void ServicosServidorPDV::VerifiqueCatraca() { VerifiqueCatracaFichas(false); }

void ServicosServidorPDV::InicieServicoPOS() {
    QString status, aviso;
    InicieServicoPOSEstacao(status, &aviso);
    frmMain().SystemLog(QStringLiteral("Servidor dos POSs: ") + status);
    if (!aviso.isEmpty()) servidor_.GraveLog(aviso);
}

void ServicosServidorPDV::AtualizeBicosPOS() { AtualizeBicosPOSEstacao(); }

void ServicosServidorPDV::AtualizePrecosEspeciaisBicos() { AtualizePrecosPOSEstacao(); }

void ServicosServidorPDV::MicroTerminais() {
    if (!microterminais_) microterminais_ = std::make_unique<ServicoMicroterminais>(frmMain().PastaPrograma);
    microterminais_->Verifique();
}

void ServicosServidorPDV::VerifiqueServicoPOS() {
    QString status, aviso;
    if (!VerifiqueServicoPOSEstacao(status, &aviso) && !status.isEmpty())
        frmMain().SystemLog(QStringLiteral("Servidor dos POSs: ") + status);
    if (!aviso.isEmpty()) {
        frmMain().SystemLog(aviso);
        servidor_.GraveLog(aviso);
    }
}

// Master-data imports, every 60 s, while no till sells: the back office's price-change agenda,
// and the employees it sends on their own (FUNC.CAD) while no other update of the data runs.
void ServicosServidorPDV::ImporteCadastros() {
    const EstadoMain& estado = frmMain();
    if (CupomAbertoEmOutroPDV()) return;
    if (QFileInfo::exists(encontreArquivo(estado.PastaShare, QStringLiteral("W6169AGN.PEMU"))))
        ImporteAgenda(estado.PastaShare, true);
    const TravaAtualizacaoDados trava;
    if (!trava) return;
    ImporteFuncCAD();
}

ServicosServidorPDV::~ServicosServidorPDV() {
    microterminais_.reset();
    threadEmail_.reset();
    contextoEmail_.reset();
}

// The customer e-mail account of the back office's option file; its sender, or empty when off.
QString ServicosServidorPDV::VerifiqueEnvioEmail() {
    QString erro;
    if (!CarregueOpcoesEmail(frmMain().PastaDados, opcoesEmail_, &erro)) {
        if (!erro.isEmpty()) {
            frmMain().SystemLog(erro);
            if (estadoServidor().GraveLog) estadoServidor().GraveLog(erro);
        }
        return {};
    }
    return opcoesEmail_.Remetente;
}

void ServicosServidorPDV::IniciarThreadEmail() {
    if (threadEmail_ || !opcoesEmail_.Ativo) return;
    contextoEmail_ = std::make_unique<QObject>();
    QObject* contexto = contextoEmail_.get();
    ServidorMain* servidor = &servidor_;
    Thr_Envio_Email::Parametros p;
    p.opcoes = opcoesEmail_;
    p.pastaEmail = servidor_.PastaEmail;
    p.servicos.emailCliente = [servidor](int codigo) { return servidor->ReturnEmailCliente(codigo); };
    p.servicos.log = [contexto, servidor](const QString& linha) {
        QMetaObject::invokeMethod(contexto, [servidor, linha] { servidor->GraveLog(linha); }, Qt::QueuedConnection);
    };
    p.servicos.atividade = [contexto, servidor](const QString& texto) {
        QMetaObject::invokeMethod(contexto, [servidor, texto] { servidor->MostreAtividade(texto); }, Qt::QueuedConnection);
    };
    p.servicos.modoNFCe = frmMain().ModoNFCe();
    p.servicos.debug = QFileInfo::exists(caminho(frmMain().PastaDados, QStringLiteral("DEBUG_ENVIOEMAIL.ON")));
    threadEmail_ = std::make_unique<Thr_Envio_Email>(std::move(p));
    threadEmail_->start(QThread::LowPriority);
}

// Once a day: the mail folder's files two days old or more.
// The day's pass: started when the day changed since the last one finished, taken at a later call.
void ServicosServidorPDV::RecalculeEstatisticasIndices() {
    if (frmMain().BDServerConectado) PasseDiarioEstatisticasIndices(BD().IB_ConnectionSERVER);
}

void ServicosServidorPDV::LimpeEmailsAntigos() {
    ::LimpeEmailsAntigos(servidor_.PastaEmail, QDate::currentDate(), limpezaEmails_);
}

// The coupons the tills sold stand-alone, into this server's record files with their stock.
int ServicosServidorPDV::ProcesseFlushStandAlone() {
    ServidorMain& s = servidor_;
    s.StandAloneEmCurso = true;
    if (s.Mudou) s.Mudou();
    const ResultadoFlushServidor r = Flush_CuponsMarcadosServidor(flush_);
    if (r.falhas > 0)
        s.GraveLog(QString::number(r.falhas) + QStringLiteral(" cupom(ns) stand alone não gravado(s) nos arquivos; nova "
                                                             "tentativa no próximo ciclo."));
    s.StandAloneProcessados += r.copiados;
    s.StandAloneDataHora = ReturnDataAtual() + ' ' + ReturnHoraAtual();
    s.StandAloneEmCurso = false;
    if (s.Mudou) s.Mudou();
    return r.copiados;
}

void ServicosServidorPDV::mostreSincronismo() {
    ServidorMain& logica = servidor_;
    const SincronismoDFe& sincronismo = logica.spooler().Sincronismo;
    logica.SyncDFe001DataHora = sincronismo.DataHora001;
    logica.SyncDFe001Qde = sincronismo.Qde001;
    logica.SyncDFe002DataHora = sincronismo.DataHora002;
    logica.SyncDFe002Qde = sincronismo.Qde002;
    logica.SyncDFeVersaoJAR = sincronismo.VersaoJAR;
    logica.QdeNotasSeguras = sincronismo.QdeNotasSeguras;
    logica.NotasSeguras.clear();
    for (const LinhaNotaSegura& n : sincronismo.NotasSeguras)
        logica.NotasSeguras << QStringList{n.Numero, n.Serie, n.Status, n.Modelo, n.DataHora, n.Mensagem};
    if (logica.Mudou) logica.Mudou();
}

void ServicosServidorPDV::ProcesseSyncDFe001() {
    SincronismoDFe& sincronismo = servidor_.spooler().Sincronismo;
    sincronismo.UpTime = servidor_.L_UpTime;
    sincronismo.ProcesseSyncDFe001();
    mostreSincronismo();
}

void ServicosServidorPDV::ProcesseSyncDFe002() {
    SincronismoDFe& sincronismo = servidor_.spooler().Sincronismo;
    const EstadoSAT& s = servidor_.spooler().sat;
    DadosSATSync sat;
    sat.NumeroSerie = s.Serie;
    sat.IP = s.IP;
    sat.Bateria = s.Bateria;
    sat.VersaoLayout = s.VersaoLayout;
    sat.DataHoraUltimoStatus = s.DataHoraUltimoStatus;
    sat.Relogio = s.Relogio;
    sat.EstadoOperacao = QString::number(s.EstadoOperacao);
    sat.Mensagem = s.EstadoOperacaoMsg;
    sat.QdeCFePendente = QString::number(s.QdeCFePendente);
    sat.TempoMedioEmissao = servidor_.spooler().TempoMedioEmissao;
    sincronismo.UpTime = servidor_.L_UpTime;
    sincronismo.ProcesseSyncDFe002(sat);
    mostreSincronismo();
}

void ServicosServidorPDV::NotaSegura() {
    if (recursos_.fila != nullptr) recursos_.fila->DFe_Spooler_OrganizaFila(TipoFilaDFe::NotaSegura);
    servidor_.spooler().Sincronismo.ListeNotasSegurasPendentes();
    mostreSincronismo();
}

void ServicosServidorPDV::EnvieMonitoramentoServidor() {
    const SupervisaoSpooler& s = servidor_.spooler();
    DadosMonitoramento d;
    d.UpTime = servidor_.L_UpTime;
    d.TempoMedioEmissaoDica = s.TempoMedioEmissaoDica;
    d.OperandoEmContingencia = s.AvisoContingenciaVisivel;
    d.ContingenciaDesde = s.AvisoContingenciaDica;
    d.ContingenciaMotivo = s.AvisoContingenciaMotivo;
    ::EnvieMonitoramentoServidor(d);
}

void InstaleServicosServidor(ServidorMain& logica, RecursosServidor recursos) {
    logica.instaleServicos(std::make_unique<ServicosServidorPDV>(logica, recursos));
    servicosSpooler().VerifiqueCertificado = [](QString& mensagem) {
        return VerifiqueValidadeDoCertificadoDigital(frmMain().NomeMaquina, false, true, mensagem);
    };
    if (frmMain().ModoSAT()) InstaleSAT(true);
}

int ExecuteServidorSQL(QWidget& principal, const std::function<std::optional<int>()>& verifiqueCosturas) {
    const EstadoMain& e = frmMain();
    // The main form stays, out of sight; the server's window is the station's console.
    principal.hide();
    const CondicoesServidor condicoes = CondicoesServidorEstacao();
    // The hosts whose answer means the internet is there: the station's own list when it has one
    // (a closed network checks its own gateway or the authority's host).
    QStringList config;
    CarregueConfigINI(config);
    QStringList hosts;
    for (const QString& h : LeiaINIOriginal(QStringLiteral("PDV Server"), QStringLiteral("HostsInternet"), config)
                                .split(u',', Qt::SkipEmptyParts))
        if (!h.trimmed().isEmpty()) hosts << h.trimmed();
    if (!hosts.isEmpty()) definaHostsInternet(hosts);
    // The server's spooler timers drive this queue; the number-gap thread starts with the server.
    SpoolerFilaDFe fila;
    instaleProcessadorFilaDFe(&fila);
    Thr_DFe quebras;
    TfrmServer_Main servidor(condicoes);
    ServidorMain& logica = servidor.logica();
    quebras.MostreChecagem = [&logica](const QString& ultima, const QString& proxima) {
        logica.MostreChecagemQuebras(ultima, proxima);
    };
    quebras.MostreLista = [&logica](const QVector<QStringList>& linhas) { logica.MostreQuebras(linhas); };
    InstaleServicosServidor(logica, RecursosServidor{&fila, &quebras});
    logica.SerieDFe = QStringLiteral("Série :");
    // The tills' COMM requests addressed to this server: the invoice that replaces coupons.
    AtendimentoCOMMServidor atendimentoCOMM;
    InstaleAtendimentoNFSubstituicao(atendimentoCOMM);
    atendimentoCOMM.registreLog = [&logica](const QString& linha) { logica.GraveLog(linha); };
    // Every hook is in place: the program's check of them (and, for a check-only run, the end).
    if (const std::optional<int> fim = verifiqueCosturas ? verifiqueCosturas() : std::nullopt) {
        instaleProcessadorFilaDFe(nullptr);
        return *fim;
    }
    if (QFileInfo::exists(encontreArquivo(e.PastaPrograma, QStringLiteral("FB_PEMUCOMM.ON"))) && BD().FB_IniciarBancoCOMM())
        atendimentoCOMM.inicie(1500);
    // The demonstration station's simulated tax authority lives as long as its PDV server.
    if (frmMain().ModoNFCe()) IniciarSefazSimulada();
    // And its mail relay, before the start reads the e-mail options.
    IniciarSMTPSimulado();
    operador().exibaModal(servidor, QString::fromLatin1(TfrmServer_Main::NomeForma));
    atendimentoCOMM.pare();
    PararSefazSimulada();
    PararSMTPSimulado();
    quebras.Pare();
    quebras.wait();
    instaleProcessadorFilaDFe(nullptr);
    return 0;
}
