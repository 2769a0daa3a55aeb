#include "server/links/tcpgas/link_retaguarda.h"

#include "common/arquivos_opcoes.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/desktop.h"
#include "common/erro.h"
#include "common/estado.h"
#include "common/parada.h"
#include "common/socket_texto.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/erro_bd.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTcpSocket>

namespace {

QString agoraTexto() { return ReturnDataAtual() + ' ' + ReturnHoraAtual(); }

qint64 relogioMs() {
    static QElapsedTimer inicio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return inicio.elapsed();
}

QString mensagemDe(const std::exception& e) {
    if (const auto* s = dynamic_cast<const ErroSistema*>(&e)) return s->mensagem();
    if (const auto* b = dynamic_cast<const ExcecaoBD*>(&e)) return b->mensagem();
    return QString::fromUtf8(e.what());
}

// A stable identifier of this computer that says nothing about it: a digest of the system's id.
QString idMaquina() {
    QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty()) id = ReturnNomeComputador().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(32)).toUpper();
}

std::unique_ptr<TTCPGasServer_Main> g_link;
std::unique_ptr<TTCPGasServer_AntiCongelamentoConexao> g_watchdog;

}  // namespace

OpcoesConexaoTCP& opcoesConexaoTCP() {
    static OpcoesConexaoTCP o;
    return o;
}

bool CarregueOpcoesConexaoTCP() {
    OpcoesConexaoTCP& o = opcoesConexaoTCP();
    o = OpcoesConexaoTCP();
    const QString nome = QStringLiteral("WC6169002.PEMU");
    // A new copy replaces the working one only when it passes its check.
    const LeituraOpcoes leitura = CarregueArquivoOpcoes(nome);
    if (!leitura.lido()) return false;
    const QStringList& linhas = leitura.linhas;
    o.Ativa = ReturnRestoItemPrefixo(linhas, QStringLiteral("OP2_AtivarConexao_TCP_ComunicacaoCOM_PEMUPDV=")).trimmed() == u"T";
    o.Endereco = ReturnRestoItemPrefixo(linhas, QStringLiteral("OP2_ServerTCP_IP_MachineServerTCP=")).trimmed();
    // A port that is not one (not a number, 0, above 65535) stays 0: cut to 16 bits it would
    // name another port.
    const QString porta = ReturnRestoItemPrefixo(linhas, QStringLiteral("OP2_ServerTCP_Porta_MachineServerTCP=")).trimmed();
    bool ok = false;
    const int numero = porta.toInt(&ok);
    o.Porta = ok && numero >= 1 && numero <= 65535 ? numero : 0;
    if (!porta.isEmpty() && o.Porta == 0)
        frmMain().SystemLog(nome + QStringLiteral(": porta TCP inválida \"") + porta.left(20) + QStringLiteral("\""));
    return true;
}

bool LoginRecusado(const QString& validacao) {
    const QString texto = UpperCaseSemAcentos(validacao.trimmed());
    if (texto.isEmpty()) return true;
    for (const char* recusa : {"FALHA", "ERRO", "INVALID"})
        if (texto.startsWith(QLatin1String(recusa))) return true;
    for (const char* recusa : {"RECUSAD", "NEGAD", "NAO AUTORIZAD"})
        if (texto.contains(QLatin1String(recusa))) return true;
    return false;
}

TemposLinkRetaguarda& temposLinkRetaguarda() {
    static TemposLinkRetaguarda t;
    return t;
}

void TRequisicao::marqueRespondida() {
    DataHoraResposta = agoraTexto();
    Status = QStringLiteral("Respondida");
    respondida_ = true;
}

// ------------------------------------------------------------------ link thread

TTCPGasServer_Main::TTCPGasServer_Main() = default;

TTCPGasServer_Main::~TTCPGasServer_Main() {
    requestInterruption();
    wait();
}

QString TTCPGasServer_Main::UltimaAcao() const {
    QMutexLocker t(&trava_);
    return ultimaAcao_;
}

QString TTCPGasServer_Main::ValidacaoConexao() const {
    QMutexLocker t(&trava_);
    return validacao_;
}

std::shared_ptr<TRequisicao> TTCPGasServer_Main::Requisicao() const {
    QMutexLocker t(&trava_);
    return requisicao_;
}

qint64 TTCPGasServer_Main::msDesdeUltimaAcao() const {
    QMutexLocker t(&trava_);
    return relogioMs() - ultimaAcaoMs_;
}

void TTCPGasServer_Main::marqueUltimaAcao() {
    QMutexLocker t(&trava_);
    ultimaAcao_ = agoraTexto();
    ultimaAcaoMs_ = relogioMs();
}

void TTCPGasServer_Main::Conecte(std::unique_ptr<QTcpSocket>& socket) {
    const TemposLinkRetaguarda tempos = temposLinkRetaguarda();
    conectado_ = false;
    if (Porta < 1 || Porta > 65535)
        throw ErroSistema(QStringLiteral("Porta TCP do servidor inválida: ") + QString::number(Porta) + u'.');
    socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(Host, quint16(Porta));
    QElapsedTimer espera;
    espera.start();
    while (socket->state() != QAbstractSocket::ConnectedState) {
        if (espera.elapsed() >= tempos.conexaoMs || isInterruptionRequested())
            throw ErroSistema(QStringLiteral("Falha ao conectar com servidor, servidor não respondeu."));
        QElapsedTimer passo;
        passo.start();
        if (!socket->waitForConnected(tempos.passoMs)) {
            // A refused connection fails at once: wait out the step, then try again.
            if (socket->state() == QAbstractSocket::UnconnectedState) {
                const qint64 resto = tempos.passoMs - passo.elapsed();
                if (resto > 0) QThread::msleep(static_cast<unsigned long>(resto));
                socket->connectToHost(Host, quint16(Porta));
            }
        }
    }
    marqueUltimaAcao();
    const EstadoMain& e = frmMain();
    const QStringList login{
        QStringLiteral("CONEXAO_FINALIDADE=GERAL"),
        QStringLiteral("CLIENT_TIPO=") + TipoCliente,
        (QStringLiteral("CLIENT_VERSAO=") + e.VersaoSistema).left(22),
        QStringLiteral("CLIENT_MAQUINA_NOME=") + ReturnNomeComputador(),
        QStringLiteral("CLIENT_MAQUINA_ID_PEMU=") + idMaquina(),
        QStringLiteral("CLIENT_IDCOPIA=") + QString::number(e.NumeroPDV),
        QStringLiteral("CLIENT_CNPJ=") + ReturnSoDigitos(e.CNPJ),
    };
    try {
        if (!EnvieTextoSocket(*socket, login.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")))
            throw ErroSistema(QStringLiteral("Socket desconectou"));
        QString validacao;
        RecebaTextoSocket(*socket, validacao);
        {
            QMutexLocker t(&trava_);
            validacao_ = validacao;
        }
        // A refused login is no link: nothing would be asked on it but the back office's refusals.
        if (LoginRecusado(validacao))
            throw ErroSistema(QStringLiteral("Login recusado pelo servidor: ") + validacao.left(200));
    } catch (...) {
        // A link that never logged in is not kept: the next cycle connects and logs in again.
        socket->abort();
        throw;
    }
    conectado_ = true;
}

void TTCPGasServer_Main::registreEstado(const QString& estado) {
    if (estado == ultimoEstadoLog_) return;
    ultimoEstadoLog_ = estado;
    frmMain().GravarLogNomeado(QStringLiteral("TCPGAS"), estado);
}

void TTCPGasServer_Main::espereAposFalha() {
    const TemposLinkRetaguarda tempos = temposLinkRetaguarda();
    qint64 espera = tempos.esperaFalhaMs;
    for (int i = 0; i < falhasSeguidas_ && espera < tempos.esperaFalhaMaximaMs; ++i) espera *= 2;
    espera = qMin<qint64>(espera, tempos.esperaFalhaMaximaMs);
    ++falhasSeguidas_;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < espera && !isInterruptionRequested()) QThread::msleep(20);
}

void TTCPGasServer_Main::GarantaConexoes() {
    TBD& bd = BD();
    const auto garanta = [&](ConexaoPtr& conexao, const char* nome, auto obter) {
        if (conexao && bd.FB_ConexaoValida(conexao.get())) return;
        conexao.reset();
        try {
            conexao = (bd.*obter)();
        } catch (const std::exception& e) {
            throw ErroSistema(QStringLiteral("Erro ao CONECTAR ao banco de dados %1: ").arg(QString::fromUtf8(nome)) +
                              mensagemDe(e));
        }
    };
    // A station without pump automation has no automation database to keep.
    if (frmMain().Config.LeituraBombasAtiva)
        garanta(bd.ConexaoAUTThreadLink, "AUTOMAÇÃO", &TBD::FB_ObterNovaConexaoAUT);
    garanta(bd.ConexaoServerThreadLink, "SERVER", &TBD::FB_ObterNovaConexaoSERVER);
}

void TTCPGasServer_Main::aguardeTexto(QTcpSocket& socket) {
    const TemposLinkRetaguarda tempos = temposLinkRetaguarda();
    for (;;) {
        if (isInterruptionRequested()) throw ErroSistema(QStringLiteral("Socket desconectou"));
        if (fecharConexao_.exchange(false) && msDesdeUltimaAcao() >= tempos.ociosoWatchdogMs) {
            socket.abort();
            conectado_ = false;
            throw ErroSistema(QStringLiteral("Socket desconectou"));
        }
        QString acao;
        {
            QMutexLocker t(&trava_);
            if (requisicao_ && acaoPorEnviar_) {
                acaoPorEnviar_ = false;
                acao = requisicao_->Acao;
            }
        }
        if (!acao.isEmpty()) {
            if (!EnvieTextoSocket(socket, acao)) throw ErroSistema(QStringLiteral("Socket desconectou"));
            socket.waitForBytesWritten(tempos.passoMs);
        }
        if (socket.bytesAvailable() > 0) return;
        if (socket.state() != QAbstractSocket::ConnectedState) {
            conectado_ = false;
            throw ErroSistema(QStringLiteral("Socket desconectou"));
        }
        socket.waitForReadyRead(tempos.passoMs);
    }
}

void TTCPGasServer_Main::run() {
    frmMain().IdThreadLink = reinterpret_cast<quintptr>(QThread::currentThreadId());
    std::unique_ptr<QTcpSocket> socket;
    while (!isInterruptionRequested()) {
        bool pausa = false, conectando = false;
        std::shared_ptr<TRequisicao> entrada;
        try {
            if (!socket || !Conectado() || socket->state() != QAbstractSocket::ConnectedState) {
                conectando = true;
                Conecte(socket);
                conectando = false;
                falhasSeguidas_ = 0;
                registreEstado(QStringLiteral("Conectado ao servidor ") + Host + u':' + QString::number(Porta));
            }
            GarantaConexoes();
            TRequisicao::CompletePrecosPendentes();
            aguardeTexto(*socket);
            QString texto;
            RecebaTextoSocketSemLimite(*socket, texto);
            if (texto.contains(QStringLiteral("Action não encontrado")))
                throw ErroSistema(QStringLiteral("Servidor respondeu: ") + texto);
            marqueUltimaAcao();
            if (const std::shared_ptr<TRequisicao> saida = Requisicao()) {
                if (texto == u"START") {
                    saida->Processe(*socket);
                } else if (!texto.contains(QStringLiteral("CONEXAO OCUPADA"))) {
                    // The back office asked while this program waits for its own request.
                    EnvieTextoSocket(*socket, QStringLiteral("CONEXAO OCUPADA"));
                } else {
                    saida->Resposta = QStringList{QStringLiteral("Conexão ocupada")};
                    saida->marqueRespondida();
                }
                continue;
            }
            entrada = std::make_shared<TRequisicao>();
            entrada->Tipo = QStringLiteral("ENTRADA");
            entrada->DataHoraRequisicao = agoraTexto();
            entrada->Acao = texto;
            {
                QMutexLocker t(&trava_);
                requisicao_ = entrada;
                acaoPorEnviar_ = false;
            }
            if (!EnvieTextoSocket(*socket, QStringLiteral("START"))) throw ErroSistema(QStringLiteral("Socket desconectou"));
            entrada->Processe(*socket);
            pausa = true;
        } catch (const std::exception& e) {
            const std::shared_ptr<TRequisicao> atual = Requisicao();
            if (atual && !atual->respondida()) {
                atual->Resposta = QStringList{QStringLiteral("Falha geral ao processar requisição: ") + mensagemDe(e)};
                atual->marqueRespondida();
            }
            if (socket && socket->state() != QAbstractSocket::ConnectedState) conectado_ = false;
            if (conectando) {
                registreEstado(QStringLiteral("Sem conexão com o servidor ") + Host + u':' + QString::number(Porta) +
                               QStringLiteral(": ") + mensagemDe(e));
                espereAposFalha();
            } else {
                pausa = true;
            }
        }
        if (entrada) {
            QMutexLocker t(&trava_);
            if (requisicao_ == entrada) requisicao_.reset();
        }
        if (pausa && !isInterruptionRequested()) QThread::msleep(static_cast<unsigned long>(temposLinkRetaguarda().passoMs));
    }
    conectado_ = false;
    if (socket) socket->abort();
    TBD& bd = BD();
    bd.ConexaoAUTThreadLink.reset();
    bd.ConexaoServerThreadLink.reset();
}

QString TTCPGasServer_Main::EnvieRequisicao(const QString& acao, const QString& texto) {
    if (acao.trimmed().isEmpty()) throw ErroSistema(QStringLiteral("O parâmetro Action é obrigatório!"));
    if (!Conectado()) throw ErroSistema(QStringLiteral("Servidor não está conectado!"));
    auto pedido = std::make_shared<TRequisicao>();
    pedido->Acao = acao;
    pedido->Tipo = QStringLiteral("SAIDA");
    pedido->Dados = texto.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    if (!pedido->Dados.isEmpty() && pedido->Dados.last().isEmpty()) pedido->Dados.removeLast();
    {
        QMutexLocker t(&trava_);
        if (requisicao_) throw ErroSistema(QStringLiteral("Conexão ocupada"));
        requisicao_ = pedido;
        acaoPorEnviar_ = true;
    }
    // The link thread may still hold the request after a time-out here: it keeps its own copy.
    const auto libere = [&] {
        QMutexLocker t(&trava_);
        if (requisicao_ == pedido) {
            requisicao_.reset();
            acaoPorEnviar_ = false;
        }
    };
    const TemposLinkRetaguarda tempos = temposLinkRetaguarda();
    QElapsedTimer espera;
    espera.start();
    while (!pedido->respondida()) {
        // A stop of the program does not wait for the back office.
        if (espera.elapsed() >= tempos.respostaSaidaMs || ParadaSolicitada()) {
            libere();
            throw ErroSistema(QStringLiteral("TIMEOUT ao processar requisição de saída"));
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, tempos.passoMs);
        QThread::msleep(static_cast<unsigned long>(qMin(tempos.passoMs, 50)));
    }
    libere();
    return pedido->Resposta.join(QStringLiteral("\r\n"));
}

// ------------------------------------------------------------------ watchdog

void TTCPGasServer_AntiCongelamentoConexao::run() {
    while (!isInterruptionRequested()) {
        if (link_.Conectado() && link_.msDesdeUltimaAcao() >= temposLinkRetaguarda().ociosoWatchdogMs)
            link_.FecheConexao();
        for (int i = 0; i < 10 && !isInterruptionRequested(); ++i) QThread::msleep(100);
    }
}

// ------------------------------------------------------------------ start

TTCPGasServer_Main* linkRetaguarda() { return g_link.get(); }

void InicieConexaoTCPGas() {
    const OpcoesConexaoTCP& o = opcoesConexaoTCP();
    if (!o.Ativa || g_link) return;
    g_link = std::make_unique<TTCPGasServer_Main>();
    g_link->Host = o.Endereco;
    g_link->Porta = o.Porta;
    g_link->TipoCliente = frmMain().ModoServidor ? QStringLiteral("PEMUPDV_SERVER") : QStringLiteral("PEMUPDV");
    g_link->start();
    g_watchdog = std::make_unique<TTCPGasServer_AntiCongelamentoConexao>(*g_link);
    g_watchdog->start();
}

void PareConexaoTCPGas() {
    if (g_watchdog) {
        g_watchdog->requestInterruption();
        g_watchdog->wait();
        g_watchdog.reset();
    }
    g_link.reset();  // the destructor stops the thread and waits for it
    frmMain().IdThreadLink = 0;
}
