#include "common/rede.h"

#include "common/codec.h"
#include "common/processos.h"
#include "common/texto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QMutex>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>

namespace {

QMutex travaHosts;
QStringList hostsInternet{
    QStringLiteral("www.uol.com.br"), QStringLiteral("www.globo.com"),
    QStringLiteral("www.terra.com.br"), QStringLiteral("www.r7.com"),
    QStringLiteral("www.google.com"),
};

// Host names and IPv4 addresses only; a leading "-" would read as an option of the program.
bool nomeDeHost(const QString& host) {
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.-]{0,252}$"));
    return valido.match(host).hasMatch();
}

}  // namespace

QString EnderecoIPDasInterfaces() {
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto estado = interface.flags();
        if (!estado.testFlag(QNetworkInterface::IsUp) || !estado.testFlag(QNetworkInterface::IsRunning) ||
            estado.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entrada : interface.addressEntries()) {
            const QHostAddress a = entrada.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
        }
    }
    return {};
}

bool ReturnNomeIPComputador(QString& nome, QString& endereco, QString& erro) {
    endereco.clear();
    nome = QHostInfo::localHostName();
    if (nome.isEmpty()) {
        erro = QStringLiteral("Nome do computador não disponível");
        return false;
    }
    const QHostInfo info = QHostInfo::fromName(nome);
    for (const QHostAddress& a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            endereco = a.toString();
            break;
        }
    }
    // Linux names the machine with a loopback address (127.0.1.1 on Debian); its address on
    // the network is the one of its interfaces.
    if (endereco.isEmpty() || QHostAddress(endereco).isLoopback()) {
        const QString daInterface = EnderecoIPDasInterfaces();
        if (!daInterface.isEmpty()) endereco = daInterface;
    }
    if (!endereco.isEmpty()) return true;
    if (info.error() != QHostInfo::NoError) erro = info.errorString();
    return false;
}

bool ExecuteCapturandoSaida(const QString& programa, const QStringList& argumentos,
                            QStringList& lista, int limiteMs) {
    lista.clear();
    QProcess processo;
    PrepareProcessoFilho(processo);
    processo.setProcessChannelMode(QProcess::SeparateChannels);
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.start(programa, argumentos);
    if (!processo.waitForStarted()) return false;
    QElapsedTimer tempo;
    tempo.start();
    QByteArray saida;
    while (!processo.waitForFinished(100)) {
        if (processo.state() == QProcess::NotRunning) break;
        saida += processo.readAllStandardOutput();
        QCoreApplication::processEvents();
        if (limiteMs >= 0 && tempo.elapsed() > limiteMs) {
            processo.kill();
            processo.waitForFinished();
            return false;
        }
    }
    saida += processo.readAllStandardOutput();
    QString texto = QString::fromLocal8Bit(saida);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lista = texto.split(u'\n');
    if (!lista.isEmpty() && lista.last().isEmpty()) lista.removeLast();
    return true;
}

bool PingHost(const QString& host, int segundos, QStringList& lista) {
    if (!nomeDeHost(host)) return false;
    const int espera = qMax(segundos, 1);
#ifdef Q_OS_WIN
    const QString programa = QStringLiteral("PING.EXE");
    const QStringList argumentos{host, QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-n"),
                                 QStringLiteral("1"), QStringLiteral("-w"),
                                 QString::number(espera * 1000)};
#else
    const QString programa = QStringLiteral("ping");
    const QStringList argumentos{QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"),
                                 QStringLiteral("-s"), QStringLiteral("1"), QStringLiteral("-W"),
                                 QString::number(espera), host};
#endif
    QStringList saida;
    // Resolving the name may take longer than the echo itself; past that the ping is given up.
    if (!ExecuteCapturandoSaida(programa, argumentos, saida, espera * 1000 + 5000)) return false;
    if (saida.join(QString()).trimmed().isEmpty()) return false;
    for (QString& linha : saida) linha = UpperCaseAcentuado(linha);
    lista = saida;
    const QString texto = saida.join(u'\n');
    if (texto.contains(QStringLiteral("HOST DESCONHECIDO"))
        || texto.contains(QStringLiteral("HOST DE DESTINO INACESSÍVEL")))
        return false;
#ifdef Q_OS_WIN
    return texto.contains(QStringLiteral("(0%"));
#else
    return texto.contains(QStringLiteral(" 0% PACKET LOSS"));
#endif
}

QStringList HostsInternet() {
    QMutexLocker trava(&travaHosts);
    return hostsInternet;
}

void definaHostsInternet(const QStringList& hosts) {
    QMutexLocker trava(&travaHosts);
    hostsInternet = hosts;
}

bool InternetDisponivel(const AcessoRede& acesso) {
    for (const QString& host : HostsInternet())
        if (acesso.responde(host, 5)) return true;
    return false;
}

bool RedeLocalDisponivel(const AcessoRede& acesso) {
    QString nome, endereco, erro;
    if (!acesso.nomeIP(nome, endereco, erro)) return false;
    // Any loopback address (Linux names the machine 127.0.1.1) would answer its own ping.
    if (QHostAddress(endereco).isLoopback()) return false;
    const QString rede = endereco.left(endereco.lastIndexOf(u'.') + 1);
    if (rede.isEmpty()) return false;
    return acesso.responde(rede + u'1', 10) || acesso.responde(rede + QStringLiteral("254"), 10)
           || acesso.responde(rede + QStringLiteral("100"), 5);
}

QString CodifiqueURL(const QString& texto) {
    static const char Hex[] = "0123456789ABCDEF";
    QString r;
    for (const char c : Codec::paraWin1252(texto)) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-'
            || b == '.' || b == '_' || b == '~') {
            r += QChar(b);
        } else {
            r += u'%';
            r += QChar(Hex[b >> 4]);
            r += QChar(Hex[b & 0x0F]);
        }
    }
    return r;
}

QString MotivoPortaNaoAberta(int porta, const QTcpServer& servidor) {
    const QString nome = QStringLiteral("a porta TCP ") + QString::number(porta);
    switch (servidor.serverError()) {
    case QAbstractSocket::AddressInUseError: return nome + QStringLiteral(" já está em uso por outro programa");
    case QAbstractSocket::SocketAccessError: return nome + QStringLiteral(" não pôde ser aberta: acesso negado");
    default: return nome + QStringLiteral(" não pôde ser aberta: ") + servidor.errorString();
    }
}
