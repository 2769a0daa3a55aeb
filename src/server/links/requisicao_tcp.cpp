#include "server/links/requisicao_tcp.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/md5.h"
#include "common/placa_email_ip.h"
#include "common/relogio.h"
#include "data/regs_flags.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {

// Between two tries of a refused connection: a server starting again is reached within the
// connection wait, without flooding the network with attempts.
constexpr qint64 IntervaloNovaConexaoMs = 500;

// The elapsed time of a wait: the program's clock or real time, whichever ran further, so a
// clock a test holds still never hangs it.
class CronometroTCP {
public:
    CronometroTCP() : inicio_(relogio().milissegundos()) { real_.start(); }
    qint64 decorrido() const { return std::max(relogio().milissegundos() - inicio_, real_.elapsed()); }

private:
    qint64 inicio_;
    QElapsedTimer real_;
};

// The steps of a wait on one socket: each runs the program's events for at most one step and
// ends as soon as the socket connects, receives, writes, fails or closes. One loop and one
// ticking timer serve every step of the exchange.
class EsperaSocketTCP {
public:
    explicit EsperaSocketTCP(QTcpSocket& socket) {
        QObject::connect(&passo_, &QTimer::timeout, &laco_, &QEventLoop::quit);
        QObject::connect(&socket, &QAbstractSocket::connected, &laco_, &QEventLoop::quit);
        QObject::connect(&socket, &QIODevice::readyRead, &laco_, &QEventLoop::quit);
        QObject::connect(&socket, &QIODevice::bytesWritten, &laco_, &QEventLoop::quit);
        QObject::connect(&socket, &QAbstractSocket::errorOccurred, &laco_, &QEventLoop::quit);
        QObject::connect(&socket, &QAbstractSocket::disconnected, &laco_, &QEventLoop::quit);
        passo_.start(PassoEsperaTCPMs);
    }
    void passo() { laco_.exec(); }

private:
    QEventLoop laco_;
    QTimer passo_;
};

void informeProgressoTCP(const std::function<void(int)>& progresso, qint64 decorrido, qint64 limite) {
    if (progresso && limite > 0) progresso(int(std::min<qint64>(decorrido * 100 / limite, 100)));
}

// Connects, sends the bytes and, with a wait, takes the first text that comes back. False with
// the operator's message in saida on any failure.
bool troqueTextoTCP(const QByteArray& bytes, int segundos, const DestinoTCP& destino,
                    const std::function<void(int)>& progresso, QString& saida) {
    const QString porta = QString::number(destino.porta);
    const QString naoConectou = QStringLiteral("NÃO foi possível conectar na porta ") + porta +
                                QStringLiteral(" do servidor em ") + destino.entreAspas() + '.';
    if (destino.porta < 1 || destino.porta > 65535 || destino.alvo().isEmpty()) {
        saida = naoConectou;
        return false;
    }
    QTcpSocket socket;
    EsperaSocketTCP espera(socket);
    socket.connectToHost(destino.alvo(), quint16(destino.porta));
    CronometroTCP conexao;
    qint64 ultimaTentativa = 0;
    while (socket.state() != QAbstractSocket::ConnectedState && conexao.decorrido() <= EsperaConexaoTCPMs) {
        if (socket.state() == QAbstractSocket::UnconnectedState) {
            const QAbstractSocket::SocketError erro = socket.error();
            if (erro == QAbstractSocket::HostNotFoundError || erro == QAbstractSocket::UnsupportedSocketOperationError) {
                saida = naoConectou;
                return false;
            }
            if (conexao.decorrido() - ultimaTentativa >= IntervaloNovaConexaoMs) {
                ultimaTentativa = conexao.decorrido();
                socket.connectToHost(destino.alvo(), quint16(destino.porta));
            }
        }
        espera.passo();
        informeProgressoTCP(progresso, conexao.decorrido(), EsperaConexaoTCPMs);
    }
    if (socket.state() != QAbstractSocket::ConnectedState) {
        saida = QStringLiteral("SEM conexão com a porta ") + porta + QStringLiteral(" do servidor em ") +
                destino.entreAspas() + '.';
        socket.abort();
        return false;
    }

    const QString erroEnvio = QStringLiteral("Erro TCP ao enviar requisição para a porta ") + porta +
                              QStringLiteral(" do servidor em ") + destino.entreAspas() + '.';
    if (socket.write(bytes) != bytes.size()) {
        saida = erroEnvio;
        socket.abort();
        return false;
    }
    CronometroTCP envio;
    while (socket.bytesToWrite() > 0 && socket.state() == QAbstractSocket::ConnectedState &&
           envio.decorrido() <= EsperaConexaoTCPMs)
        espera.passo();
    if (socket.bytesToWrite() > 0) {
        saida = erroEnvio;
        socket.abort();
        return false;
    }

    saida.clear();
    if (segundos <= 0) {
        socket.disconnectFromHost();
        return true;
    }
    const qint64 limite = qint64(segundos) * 1000;
    informeProgressoTCP(progresso, 0, limite);
    CronometroTCP resposta;
    // Bytes that came before the peer closed stay readable: they are the answer as well.
    while (socket.bytesAvailable() == 0 && resposta.decorrido() <= limite) {
        espera.passo();
        informeProgressoTCP(progresso, resposta.decorrido(), limite);
    }
    if (socket.bytesAvailable() > 0) {
        saida = Codec::deWin1252(socket.readAll());
        socket.abort();
        return true;
    }
    saida = QStringLiteral("Sem resposta do servidor em ") + destino.entreAspasComPorta() + '.';
    socket.abort();
    return false;
}

QString valorConfigAutomacao() { return frmMain().BancoAut.Maquina.trimmed(); }

}  // namespace

ConfigRequisicoesTCP& configRequisicoesTCP() {
    static ConfigRequisicoesTCP config;
    return config;
}

void LeiaMarcadorServidorTCP() {
    configRequisicoesTCP().ServidorTCPHabilitado =
        QFileInfo::exists(encontreArquivo(frmMain().PastaDados, QStringLiteral("SERVER_TCP.ON")));
}

QString NomeEstacaoServidorTCP() {
    const QString& nome = configRequisicoesTCP().NomeEstacao;
    return nome.isEmpty() ? frmMain().NomeMaquina : nome;
}

int PortaServidorDoTexto(const QString& valor) {
    bool ok = false;
    const int porta = valor.trimmed().toInt(&ok);
    return ok && PortaTCPValida(porta) ? porta : PortaPadraoServidorTCP;
}

int LeiaPortaServidorTCP() {
    const ConfigRequisicoesTCP& c = configRequisicoesTCP();
    const QString estacao = NomeEstacaoServidorTCP();
    QString valor;
    if (c.leiaPorta) valor = c.leiaPorta(estacao);
    else REGS_LerValor(QString::fromLatin1(SessaoPortaServidorTCP), estacao, {}, valor);
    frmMain().PortaTCPServidor = PortaServidorDoTexto(valor);
    return frmMain().PortaTCPServidor;
}

bool PortaTCPValida(int porta) { return porta >= 1 && porta <= 65535; }

bool GravePortaServidorTCP(int porta) {
    // Every till reads this value: one that names no port is never filed.
    if (!PortaTCPValida(porta)) return false;
    const ConfigRequisicoesTCP& c = configRequisicoesTCP();
    const QString estacao = NomeEstacaoServidorTCP();
    const QString valor = QString::number(porta);
    if (c.gravePorta) return c.gravePorta(estacao, valor);
    return REGS_GravarValor(QString::fromLatin1(SessaoPortaServidorTCP), estacao, {}, valor);
}

DestinoTCP DestinoTCP::de(const QString& texto, int porta) {
    DestinoTCP d;
    d.porta = porta;
    if (EnderecoIPValido(texto)) d.endereco = texto;
    else d.host = texto;
    return d;
}

DestinoTCP DestinoServidorTCP(int porta) {
    const QString maquina = valorConfigAutomacao();
    return DestinoTCP::de(maquina.isEmpty() ? QStringLiteral("LOCALHOST") : maquina, porta);
}

QByteArray BytesDasLinhas(const QStringList& linhas) {
    QByteArray bytes;
    for (const QString& linha : linhas) bytes += Codec::paraWin1252(linha) + "\r\n";
    return bytes;
}

QStringList LinhasDoTexto(const QString& texto) {
    QStringList linhas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c != '\r' && c != '\n') continue;
        linhas << texto.mid(inicio, i - inicio);
        if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        inicio = i + 1;
    }
    if (inicio < texto.size()) linhas << texto.mid(inicio);
    return linhas;
}

QByteArray DigestoLinhas(const QStringList& linhas) { return Md5::deBytes(BytesDasLinhas(linhas)); }

QByteArray MonteRequisicaoTCP(const QStringList& linhas, int segundos, const QString& maquina) {
    QStringList cobertas = linhas;
    cobertas << QStringLiteral("*FROM=") + maquina;
    if (segundos <= 0) cobertas << QStringLiteral("*NAO_RESPONDA");
    return BytesDasLinhas(cobertas) + "*EOF=" + DigestoLinhas(cobertas) + "\r\n";
}

QByteArray RespostaRequisicaoOK() {
    const QStringList linhas{QStringLiteral("RESULT=OK")};
    return BytesDasLinhas(linhas) + "*EOF=" + DigestoLinhas(linhas) + "\r\n\r\n";
}

QString LinhasParaLog(const QStringList& linhas) {
    static const QRegularExpression chaveSenha(QStringLiteral("SENHA|PASSWORD|PASSWD|PWD|TOKEN"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString texto;
    for (const QString& linha : linhas) {
        const qsizetype igual = linha.indexOf('=');
        if (igual > 0 && linha.left(igual).contains(chaveSenha)) texto += linha.left(igual + 1) + QStringLiteral("***");
        else texto += linha;
        texto += QStringLiteral("\r\n");
    }
    return texto;
}

bool EnvieRequisicaoTCP(const QStringList& linhas, int segundos, QString& saida) {
    saida.clear();
    if (!configRequisicoesTCP().ServidorTCPHabilitado) return true;
    if (QFileInfo::exists(encontreArquivo(frmMain().PastaDados, QStringLiteral("SERVER_TCP.OFF")))) return true;
    const QByteArray pedido = MonteRequisicaoTCP(linhas, segundos, frmMain().NomeMaquina);
    const DestinoTCP destino = DestinoServidorTCP(LeiaPortaServidorTCP());
    const bool ok = troqueTextoTCP(pedido, segundos, destino, {}, saida);
    if (!ok && !saida.isEmpty()) {
        frmMain().GravarLogNomeado(QString::fromLatin1(LogServidorTCP),
                                   QStringLiteral("REQUISICAO: ") + LinhasParaLog(linhas) + QStringLiteral("ERRO: ") + saida);
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("ATENÇÃO - Conexão TCP/IP\r\r") + saida);
    }
    return ok;
}

bool DispareFilaOnLine(int ciclos) {
    QString saida;
    return EnvieRequisicaoTCP({QStringLiteral("ACTION=DISPARO_FILA_ONLINE"), QStringLiteral("CICLOS=") + QString::number(ciclos)},
                              0, saida);
}

bool EnvieRequisicaoTCPHost(const QStringList& linhas, int segundos, QString& saida, const QString& host, int porta,
                            const std::function<void(int)>& progresso) {
    saida.clear();
    return troqueTextoTCP(BytesDasLinhas(linhas), segundos, DestinoTCP::de(host, porta), progresso, saida);
}
