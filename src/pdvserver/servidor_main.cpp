#include "pdvserver/servidor_main.h"

#include <QMutexLocker>

#include "pdvserver/servicos_servidor.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/placa_email_ip.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "data/regs_flags.h"
#include "dfe/sat/status_sat.h"
#include "server/links/tcpgas/link_retaguarda.h"
#include "server/estado_servidor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QHostInfo>
#include <QTcpSocket>
#include <QTimer>

namespace {

QString dataHoraTextoServidor(const QDateTime& momento) { return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

// The window's side, which a test may leave out.
template <typename F>
void chame(const F& gancho) {
    if (gancho) gancho();
}

ServidorMain* g_servidorAtivo = nullptr;

}  // namespace

ServidorMain* servidorMainAtivo() { return g_servidorAtivo; }

void ServidorMain::passoPartida(PassoPartida passo, void (PartidaServidor::*corpo)(), const char* nome) {
    if (servicos_->temPasso(passo)) (servicos_.get()->*corpo)();
    else GraveLog(TextoServicoAusente(QString::fromUtf8(nome)));
}

bool HostRespondeInternet(const QString& host, int segundos) {
    // A TCP connection to the host's web port, the window kept alive meanwhile: no ping program. A
    // refusal is an answer too: the host is there.
    QTcpSocket socket;
    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&socket, &QTcpSocket::connected, &espera, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &espera, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
    socket.connectToHost(host, 443);
    limite.start(qMax(segundos, 1) * 1000);
    if (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState) espera.exec();
    const bool respondeu = socket.state() == QAbstractSocket::ConnectedState ||
                           socket.error() == QAbstractSocket::ConnectionRefusedError;
    socket.abort();
    return respondeu;
}

AcessoRede AcessoRedeServidor() {
    AcessoRede acesso;
    acesso.responde = HostRespondeInternet;
    return acesso;
}

bool VerifiqueConexaoInternetServidor(const AcessoRede& acesso) {
    if (frmMain().UF.trimmed().toUpper() == QLatin1String("SP")) return true;
    return InternetDisponivel(acesso);
}

bool InternetDisponivelPorPing(const AcessoRede& acesso) {
    for (const char* host : {"www.google.com", "www.microsoft.com", "www.cloudflare.com", "www.amazon.com", "www.wikipedia.org"})
        if (acesso.responde(QString::fromLatin1(host), 5)) return true;
    return false;
}

QString TituloServidor(const QString& versao) { return (QStringLiteral("PEMUPDV Server v") + versao).left(23); }

ServidorMain::ServidorMain(CondicoesServidor condicoes)
    : agenda_(std::move(condicoes)), servicos_(std::make_unique<ServicosServidor>(*this)) {
    g_servidorAtivo = this;
    agenda_.instaleServicos(servicos_.get());
    InternetAlcancavel = [] {
        if (QFileInfo::exists(encontreArquivo(frmMain().PastaDados, QStringLiteral("LOADBALLANCE.ON"))))
            return InternetDisponivelPorPing();
        return InternetDisponivel(AcessoRedeServidor());
    };
    agenda_.MostreAtividade = [this](const QString& texto) { MostreAtividade(texto); };
    agenda_.IndiqueTrabalho = [this](bool trabalhando) {
        Trabalhando = trabalhando;
        avise();
    };
    PecaLoginFechar = [] { return TfrmSenha_Func::PecaAcessoOpcao(QStringLiteral("Fechar PDV Server"), 99); };
}

ServidorMain::~ServidorMain() {
    if (g_servidorAtivo == this) g_servidorAtivo = nullptr;
    agenda_.instaleServicos(nullptr);
    EstadoServidor& e = estadoServidor();
    e.JanelaServidorAberta = false;
    e.GraveLog = nullptr;
    e.NomeMaquinaRotulo = nullptr;
}

void ServidorMain::instaleServicos(std::unique_ptr<ServicosServidor> servicos) {
    servicos_ = std::move(servicos);
    agenda_.instaleServicos(servicos_.get());
}

void ServidorMain::avise() {
    if (Mudou) Mudou();
}

void ServidorMain::FormCreate() {
    EstadoMain& m = frmMain();
    EstadoServidor& e = estadoServidor();
    e.JanelaServidorAberta = true;
    e.GraveLog = [this](const QString& texto) { GraveLog(texto); };
    e.NomeMaquinaRotulo = [] { return frmMain().NomeMaquina; };
    e.ConexaoInternetOK = false;
    e.PainelModalAberto = false;
    // The tills without the TCP road learn from it whether this server still runs.
    if (!vida_.inicie(m.NomeMaquina)) GraveLog(QStringLiteral("Sinal de vida do servidor indisponível: ") + vida_.erro());
    agenda_.Inicie();
    spooler_.Crie();
    MonitoramentoAtivo = !QFileInfo::exists(encontreArquivo(m.PastaPrograma, QStringLiteral("SERVER_CLOUD_MONITOR.OFF")));
    agenda_.condicoes().MonitoramentoAtivo = MonitoramentoAtivo;
    MD5ListaEmails.clear();
    // Folder failures are left for the e-mail service to meet.
    PastaEmail = caminho(m.PastaPrograma, "PEMU/MAIL/");
    QDir().mkpath(PastaEmail + QStringLiteral("FAIL"));
    QDir().mkpath(PastaEmail + QStringLiteral("SUCCESS"));
    const QDateTime agora = relogio().agora();
    SincroniaUltima = dataHoraTextoServidor(agora);
    SincroniaProxima = dataHoraTextoServidor(agora.addSecs(60));
    REGS_LerValor(QStringLiteral("RAVAZO_SYNC"), QStringLiteral("ULTIMO_NSU"), {}, SincroniaNSU);
    avise();
}

void ServidorMain::FormShow() {
    const EstadoMain& m = frmMain();
    MostrarPainelDFe = m.ModoDFe();
    NomeEmpresa = m.RazaoSocial + QStringLiteral("  |  ") + FormateCPFCNPJ(m.CNPJ) + QStringLiteral("  |  ") + m.Cidade +
                  '-' + m.UF;
    L_UpTime = dataHoraTextoServidor(relogio().agora());
    L_MachineName = m.NomeMaquina;
    L_ConexaoBD = QStringLiteral("CONECTADO");
    Titulo = TituloServidor(m.VersaoSistema);
    Atividade = QString::fromUtf8(AgendaCiclica::TextoPronto);
    StartUpAtivo = true;
    avise();
}

void ServidorMain::StartUpTimer() {
    EstadoMain& m = frmMain();
    EstadoServidor& e = estadoServidor();
    StartUpAtivo = false;
    chame(Minimize);
    if (m.ModoNFCe()) {
        if (!servicos_->temPasso(PassoPartida::VerifiqueCertificadoServidor))
            GraveLog(TextoServicoAusente(QStringLiteral("validade do certificado digital")));
        else if (!servicos_->VerifiqueCertificadoServidor()) {
            TfrmMyTimerDialog::MostreDialogo(
                QStringLiteral("CERTIFICADO DIGITAL VENCIDO"),
                QStringLiteral("ATENÇÃO\r\rO certificado digital utilizado para emissão dos documentos eletrônicos está "
                               "VENCIDO! Por favor, atualize-o para que o sistema volte ao funcionamento normal. "
                               "Execução ABORTADA!"),
                bdOk, mrOk, 10, 0, 0);
            chame(Termine);
            return;
        }
        if (e.OpcoesNFCeCarregadas)
            REGS_GravarValor(QStringLiteral("FECHE_CUPOM"), QStringLiteral("TENTATIVAS EMISSAO NFCE COM ERRO"),
                             m.NomeMaquina, QStringLiteral("0"));
    }
    if (m.ModoSAT()) {
        const QString computador = UpperCaseSemAcentos(QHostInfo::localHostName());
        GraveArquivoTexto(caminho(m.PastaPrograma, QStringLiteral("PEMUPDV_SERVER_") + computador + QStringLiteral(".UPTIME")),
                          ReturnDataAtual() + QStringLiteral(" - ") + ReturnHoraAtual());
        m.GravarLogNomeado(QStringLiteral("SAT"), QString());
        m.GravarLogNomeado(QStringLiteral("SAT"), QStringLiteral("SERVIDOR INICIALIZADO!"));
    }
    QString remetente;
    if (servicos_->temPasso(PassoPartida::VerifiqueEnvioEmail)) remetente = servicos_->VerifiqueEnvioEmail();
    else GraveLog(TextoServicoAusente(QStringLiteral("envio do consumo via e-mail")));
    EnvioEmailAtivo = !remetente.isEmpty();
    if (EnvioEmailAtivo) SituacaoEnvioEmail = QStringLiteral("ATIVO! Remetente: ") + remetente;
    if (!servicos_->temPasso(PassoPartida::LeiaConfigCatraca)) {
        GraveLog(TextoServicoAusente(QStringLiteral("integração com a catraca")));
    } else {
        const ConfigCatraca c = servicos_->LeiaConfigCatraca();
        if (c.ativa) {
            CatracaStatus = QStringLiteral("Recurso: ATIVO");
            if (c.modelo == 0) CatracaModelo = QStringLiteral("Modelo: Acesso&Solução");
            else if (c.modelo == 2) CatracaModelo = QStringLiteral("Modelo: Tecnibra");
            if (!c.prefixoComanda.isEmpty())
                CatracaModelo += QStringLiteral(" (prefixo \"") + c.prefixoComanda + QStringLiteral("\")");
            CatracaCaminho = c.caminho;
            e.ProximaCatraca = ReturnSegundosMonotonicos();
        }
    }
    spooler_.IniciePainelDFe();
    // The internet check runs at the first pass too; here it only answers for the start.
    if (servicos_->temCorpo(ServicoCiclico::ChecagemInternet))
        e.ConexaoInternetOK = servicos_->VerifiqueConexaoInternet();
    using P = PassoPartida;
    using S = PartidaServidor;
    passoPartida(P::LimpeAtividadeNFCe, &S::LimpeAtividadeNFCe, "limpeza da atividade do transmissor NFC-e");
    if (EnvioEmailAtivo) passoPartida(P::IniciarThreadEmail, &S::IniciarThreadEmail, "envio do consumo via e-mail");
    // Only where the order-pad microterminals are set up, and the handheld pages switched on.
    if (agenda_.condicoes().MicroTerminais)
        passoPartida(P::CarregueComandasDisponiveis, &S::CarregueComandasDisponiveis, "comandas dos microterminais");
    if (agenda_.condicoes().PaginasPOS) passoPartida(P::InicieServicoPOS, &S::InicieServicoPOS, "servidor dos POSs");
    passoPartida(P::IniciarThreadDFe, &S::IniciarThreadDFe, "quebra de sequência dos documentos");
    if (!servicos_->temPasso(P::AbraPortaTCPFilaEmissao)) {
        GraveLog(TextoServicoAusente(QStringLiteral("porta TCP da fila de emissão")));
    } else {
        try {
            servicos_->AbraPortaTCPFilaEmissao(m.PortaTCPServidor);
        } catch (...) {
            // The listener's label shows its state.
        }
    }
    TCPGasStatus = agenda_.condicoes().TCPGas ? QStringLiteral("Serviço ATIVO: DESCONECTADO !")
                                               : QStringLiteral("Serviço INATIVO !");
    TCPGasPorta = TCPGasEndereco = QStringLiteral("(N/D)");
    CorTCPGasStatus = QColor(128, 0, 0);
    TCPGasConexao.clear();
    TCPGasRequisicao.clear();
    if (agenda_.condicoes().NotaSegura)
        passoPartida(P::ListeNotasSegurasPendentes, &S::ListeNotasSegurasPendentes, "nota segura");
    passoPartida(P::ExecuteRevisaoCFOP, &S::ExecuteRevisaoCFOP, "revisão de CFOP");
    passoPartida(P::LimpeHistoricoRejeicao, &S::LimpeHistoricoRejeicao, "limpeza do histórico de rejeições");
    CiclicoAtivo = true;
    chame(AtiveCiclico);
    GraveLog(QStringLiteral("Servidor iniciado"));
    avise();
}

void ServidorMain::GraveLog(const QString& texto) {
    const QDateTime agora = relogio().agora();
    log_ << agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(": ") + texto;
    // The oldest lines go, so the newest events stay on screen; the file keeps them all.
    if (log_.size() > MaximoLinhasLog) log_.erase(log_.begin(), log_.end() - LinhasLogAposCorte);
    frmMain().GravarLogNomeado(QStringLiteral("SERVIDOR"), texto);
    avise();
}

void ServidorMain::Label41Click() {
    if (!frmMain().ModoSAT()) return;
    log_ = SAT_DiagnosticoEquipamento();
    avise();
}

void ServidorMain::MostreAtividade(const QString& texto) {
    Atividade = texto;
    avise();
}

void ServidorMain::MostreChecagemQuebras(const QString& ultima, const QString& proxima) {
    QuebraUltimaChecagem = ultima;
    QuebraProximaChecagem = proxima;
    avise();
}

void ServidorMain::MostreQuebras(const QVector<QStringList>& linhas) {
    Quebras = linhas;
    QuebraQuantidade = QString::number(linhas.size());
    avise();
}

bool ServidorMain::btnCloseClick() {
    if (!PecaLoginFechar || PecaLoginFechar() <= 0) return false;
    chame(Termine);
    return true;
}

bool ServidorMain::FormKeyDown(int tecla, Qt::KeyboardModifiers, bool listaOnLineComFoco) {
    switch (tecla) {
    case Qt::Key_F4: return true;  // with or without Alt: only the closing login ends the server
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return true;
    case Qt::Key_F5:
        if (listaOnLineComFoco) estadoServidor().ProximaFilaOnLine = Valor();
        return true;
    default: return false;
    }
}

void ServidorMain::FormKeyPress(QChar tecla) {
    if (tecla != QChar(27)) return;
    // The first visible panel closes; with none the window minimises.
    if (spooler_.XMLVisivel) spooler_.FecheXML();
    else chame(Minimize);
}

void ServidorMain::Label60Click() { estadoServidor().ProximaListaFlags = ReturnSegundosMonotonicos(); }

void ServidorMain::L_ConexaoInternetClick() { estadoServidor().ProximaChecagemInternet = ReturnSegundosMonotonicos(); }

bool ServidorMain::VerifiqueConexaoInternet() {
    EstadoServidor& e = estadoServidor();
    L_ConexaoInternet = QStringLiteral("VERIFICANDO...");
    CorConexaoInternet = Qt::white;
    e.ProximaChecagemInternet = ReturnSegundosMonotonicos() + Valor::deInteiro(60);
    avise();
    const bool alcancavel = InternetAlcancavel && InternetAlcancavel();
    if (alcancavel) {
        L_ConexaoInternet = QStringLiteral("CONECTADO");
        CorConexaoInternet = QColor(0, 255, 0);
        L_ConexaoInternetDica.clear();
    } else {
        L_ConexaoInternet = QStringLiteral("DESCONECTADO!");
        CorConexaoInternet = Qt::yellow;
        // The hint keeps the start of the outage.
        if (L_ConexaoInternetDica.isEmpty()) {
            const QDateTime agora = relogio().agora();
            L_ConexaoInternetDica = QStringLiteral("Sem conexão desde ") + agora.toString(QStringLiteral("dd/MM/yyyy")) +
                                    QStringLiteral(" as ") + agora.toString(QStringLiteral("HH:mm:ss"));
        }
        e.ProximaChecagemInternet = ReturnSegundosMonotonicos() + Valor::deInteiro(180);
    }
    e.ConexaoInternetOK = alcancavel || frmMain().UF.trimmed().toUpper() == QLatin1String("SP");
    CorStatusServidor = alcancavel ? QColor(0, 128, 0) : QColor(128, 0, 0);
    e.ProximaAtualizacaoSpoolerAlive = ReturnSegundosMonotonicos() - Valor::deInteiro(1);
    avise();
    return e.ConexaoInternetOK;
}

void ServidorMain::pn_SC001_lb_nomeClick() { agenda_.proxima(ServicoCiclico::SyncDFe001) = ReturnSegundosMonotonicos(); }

void ServidorMain::pn_SC002_lb_nomeClick() { agenda_.proxima(ServicoCiclico::SyncDFe002) = ReturnSegundosMonotonicos(); }

namespace {

// A memo's field: the first line after its label, each further one under it; "(N/D)" when none.
void linhasPainelTCPGas(QStringList& memo, const QString& rotulo, const QStringList& linhas) {
    if (linhas.isEmpty()) {
        memo << rotulo + QStringLiteral("(N/D)");
        return;
    }
    for (int i = 0; i < linhas.size(); ++i) {
        QString linha = linhas[i];
        linha.remove(u'\r').remove(u'\n');
        memo << (i == 0 ? rotulo : QString(23, u' ')) + linha;
    }
}

}  // namespace

void ServidorMain::AtualizePainelTCPGas(const TTCPGasServer_Main* link) {
    if (link == nullptr || !link->Conectado()) {
        // The memos keep what they showed.
        TCPGasStatus = QStringLiteral("Serviço ATIVO: DESCONECTADO !");
        CorTCPGasStatus = QColor(128, 0, 0);
        avise();
        return;
    }
    TCPGasStatus = QStringLiteral("Serviço ATIVO: CONECTADO !");
    CorTCPGasStatus = QColor(0, 113, 0);
    TCPGasPorta = QString::number(link->Porta);
    TCPGasEndereco = link->Host;
    TCPGasConexao = {QStringLiteral("Última requisição  : ") + link->UltimaAcao(), QString(),
                     QStringLiteral("Validação conexão  : ") + link->ValidacaoConexao()};
    // A request is read once answered: the link thread no longer writes it then.
    const std::shared_ptr<TRequisicao> r = link->Requisicao();
    if (r && r->respondida()) {
        QStringList memo{QStringLiteral("Ação                 : ") + r->Acao};
        linhasPainelTCPGas(memo, QStringLiteral("Dados                : "), r->Dados);
        linhasPainelTCPGas(memo, QStringLiteral("Resposta             : "), r->Resposta);
        memo << QStringLiteral("Data hora requisição : ") + r->DataHoraRequisicao
             << QStringLiteral("Data hora resposta   : ") + r->DataHoraResposta
             << QStringLiteral("Tipo                 : ") + r->Tipo;
        TCPGasRequisicao = memo;
    }
    avise();
}

void ServidorMain::CarregueEmailsClientes() {
    const QString arquivo = encontreArquivo(frmMain().PastaShare, QStringLiteral("CLIENTES.PEMU"));
    if (!QFileInfo::exists(arquivo)) return;
    const QString md5 = EstadoMain::MD5DoTexto(arquivo);
    if (md5.isEmpty() || md5 == MD5ListaEmails) return;
    QStringList linhas;
    if (!CarregueArquivoTexto(arquivo, linhas)) return;
    // The e-mail thread looks addresses up meanwhile.
    QMutexLocker trava(&travaEmails_);
    codigosEmail_.clear();
    enderecosEmail_.clear();
    for (int i = 0; i < linhas.size(); ++i) {
        QStringList campos;
        SepareCamposMinimo(DelimitadorCampos, linhas[i], campos, 32);
        const int codigo = campos[0].trimmed().toInt();
        const QString email = campos[31].trimmed();
        if (codigo > 0 && EmailValido(email)) {
            codigosEmail_ << QString::number(codigo);
            enderecosEmail_ << email;
        }
        Barra = (i + 1) * 100 / int(linhas.size());
    }
    trava.unlock();
    if (!linhas.isEmpty()) MD5ListaEmails = EstadoMain::MD5DoTexto(arquivo);
    Barra = 0;
    avise();
}

QString ServidorMain::ReturnEmailCliente(int codigo) const {
    QMutexLocker trava(&travaEmails_);
    const qsizetype i = codigosEmail_.indexOf(QString::number(codigo));
    return i < 0 ? QString() : enderecosEmail_[i];
}

bool ServidorMain::ContingenciaManualDisponivel() const { return frmMain().ModoNFCe(); }

void ServidorMain::pnOperandoEmContingencia_btnCloseClick() {
    if (ContingenciaManualDisponivel()) contingencia_.pnOperandoEmContingencia_btnCloseClick();
}
