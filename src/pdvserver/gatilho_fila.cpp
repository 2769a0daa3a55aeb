#include "pdvserver/gatilho_fila.h"

#include "common/codec.h"
#include "common/escala_janelas.h"
#include "common/estado.h"
#include "common/rede.h"
#include "common/relogio.h"
#include "server/links/requisicao_tcp.h"
#include "dfe/spooler/config_spooler.h"
#include "server/estado_servidor.h"

#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr const char* PropriedadeBytesLidos = "pdvBytesLidos";
constexpr const char* PropriedadeDescartada = "pdvDescartada";
constexpr int IntervaloFilaComPDVs = 120;

// The value of the first line whose trimmed text starts with the key, whatever its case.
QString valorDaChaveGatilho(const QStringList& linhas, const QString& chave) {
    for (const QString& linha : linhas) {
        const QString t = linha.trimmed();
        if (t.startsWith(chave, Qt::CaseInsensitive)) return t.mid(chave.size());
    }
    return {};
}

bool existeLinhaGatilho(const QStringList& linhas, const QString& inicio) {
    return std::any_of(linhas.begin(), linhas.end(), [&](const QString& linha) {
        return linha.trimmed().startsWith(inicio, Qt::CaseInsensitive);
    });
}

// An IPv4 peer reaches the dual-stack listener as a mapped IPv6 address: shown as IPv4.
QHostAddress enderecoDaPontaGatilho(const QHostAddress& endereco) {
    bool ok = false;
    const quint32 v4 = endereco.toIPv4Address(&ok);
    return ok ? QHostAddress(v4) : endereco;
}

QString pontaDaConexaoGatilho(const QTcpSocket& conexao) {
    return enderecoDaPontaGatilho(conexao.peerAddress()).toString() + ':' + QString::number(conexao.peerPort());
}


}  // namespace

GatilhoFilaEmissao::GatilhoFilaEmissao(QObject* pai)
    : QObject(pai), servidor_(new QTcpServer(this)), varredura_(new QTimer(this)) {
    connect(servidor_, &QTcpServer::newConnection, this, &GatilhoFilaEmissao::TriggerFilaEmissao_TCPServerClientConnect);
    connect(varredura_, &QTimer::timeout, this, &GatilhoFilaEmissao::fecheConexoesVencidas);
    relogioConexoes_.start();
    inicioMinutoLog_ = relogio().milissegundos();
    definaLimites(limites_);
}

void GatilhoFilaEmissao::definaLimites(const Limites& limites) {
    limites_ = limites;
    varredura_->setInterval(std::clamp(limites_.prazoConexaoMs / 4, 20, 1000));
}

void GatilhoFilaEmissao::fecheConexoesVencidas() {
    const qint64 agora = relogioConexoes_.elapsed();
    QList<QTcpSocket*> vencidas;
    for (auto i = prazos_.cbegin(); i != prazos_.cend(); ++i)
        if (i.value() <= agora) vencidas << i.key();
    for (QTcpSocket* conexao : vencidas) {
        prazos_.remove(conexao);
        descarte(*conexao, QStringLiteral("conexão aberta além de ") + QString::number(limites_.prazoConexaoMs) +
                               QStringLiteral(" ms."));
    }
    if (prazos_.isEmpty()) varredura_->stop();
}

void GatilhoFilaEmissao::registreOmitidas() {
    if (omitidasLog_ > 0)
        frmMain().GravarLogNomeado(QString::fromLatin1(LogServidorTCP),
                                   QString::number(omitidasLog_) +
                                       QStringLiteral(" requisições descartadas sem linha própria no último minuto."));
    omitidasLog_ = 0;
}

void GatilhoFilaEmissao::registre(const QString& texto) {
    const qint64 agora = relogio().milissegundos();
    if (agora - inicioMinutoLog_ >= 60000) {
        registreOmitidas();
        inicioMinutoLog_ = agora;
        linhasMinutoLog_ = 0;
    }
    if (linhasMinutoLog_ >= limites_.linhasLogPorMinuto) {
        ++omitidasLog_;
        return;
    }
    ++linhasMinutoLog_;
    frmMain().GravarLogNomeado(QString::fromLatin1(LogServidorTCP), texto);
}

GatilhoFilaEmissao::~GatilhoFilaEmissao() {
    // Its connections go with it while this object is still whole.
    delete servidor_;
    registreOmitidas();
}

bool GatilhoFilaEmissao::ativo() const { return servidor_ && servidor_->isListening(); }

int GatilhoFilaEmissao::porta() const { return porta_; }

bool GatilhoFilaEmissao::AbraPortaTCPFilaEmissao(int porta) {
    const QString rotulo = QStringLiteral("|  Porta TCP ") + QString::number(porta);
    const QColor amarelo(255, 255, 0), agua(0, 255, 255);
    if (ativo()) {
        emit rotuloPorta(rotulo + QStringLiteral(" : DESCONECTADO"), amarelo);
        servidor_->close();
    }
    porta_ = porta;
    // A number that is no port is neither filed for the tills nor cut to another port.
    if (!PortaTCPValida(porta)) {
        registre(QStringLiteral("Porta TCP inválida: ") + QString::number(porta) + u'.');
        emit rotuloPorta(rotulo + QStringLiteral(" : DESCONECTADO"), amarelo);
        return false;
    }
    GravePortaServidorTCP(porta);
    emit rotuloPorta(rotulo + QStringLiteral(" : CONECTADO"), agua);
    if (!servidor_->listen(QHostAddress::Any, quint16(porta))) {
        registre(QStringLiteral("Fila de emissão sem a escuta dos PDVs: ") + MotivoPortaNaoAberta(porta, *servidor_) + u'.');
        emit rotuloPorta(rotulo + QStringLiteral(" : DESCONECTADO"), amarelo);
        return false;
    }
    // The station's networks as the interfaces see them now: tills come from there.
    redesLocais_.clear();
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entrada : interface.addressEntries())
            if (entrada.prefixLength() > 0) redesLocais_ << qMakePair(entrada.ip(), entrada.prefixLength());
    return true;
}

bool GatilhoFilaEmissao::PontaDaRedeEstacao(const QHostAddress& endereco,
                                            const QList<QPair<QHostAddress, int>>& redesLocais) {
    const QHostAddress ponta = enderecoDaPontaGatilho(endereco);
    if (ponta.isLoopback() || ponta.isLinkLocal() || ponta.isUniqueLocalUnicast()) return true;
    static const QList<QPair<QHostAddress, int>> privadas = {
        QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
    };
    for (const auto& rede : privadas)
        if (ponta.isInSubnet(rede)) return true;
    for (const auto& rede : redesLocais)
        if (ponta.isInSubnet(rede)) return true;
    return false;
}

void GatilhoFilaEmissao::descarte(QTcpSocket& conexao, const QString& motivo) {
    if (conexao.property(PropriedadeDescartada).toBool()) return;
    conexao.setProperty(PropriedadeDescartada, true);
    registre(QStringLiteral("Requisição descartada de ") + pontaDaConexaoGatilho(conexao) + QStringLiteral(": ") + motivo);
    conexao.abort();
    conexao.deleteLater();
}

bool GatilhoFilaEmissao::abraVaga(const QString& endereco, QString& motivo) {
    QHash<QString, int> porEndereco;
    for (const auto& [conexao, ponta] : std::as_const(abertas_)) ++porEndereco[ponta];
    if (porEndereco.value(endereco) >= limites_.conexoesPorEndereco) {
        motivo = QStringLiteral("conexões simultâneas desta ponta acima de ") + QString::number(limites_.conexoesPorEndereco) + '.';
        return false;
    }
    if (abertas_.size() < limites_.conexoesSimultaneas) return true;
    QString maior;
    for (auto i = porEndereco.cbegin(); i != porEndereco.cend(); ++i)
        if (maior.isEmpty() || i.value() > porEndereco.value(maior)) maior = i.key();
    if (porEndereco.value(maior) <= porEndereco.value(endereco)) {
        motivo = QStringLiteral("conexões simultâneas acima de ") + QString::number(limites_.conexoesSimultaneas) + '.';
        return false;
    }
    for (qsizetype i = 0; i < abertas_.size(); ++i)
        if (abertas_[i].second == maior) {
            QTcpSocket* mais = abertas_.takeAt(i).first;
            descarte(*mais, QStringLiteral("vaga cedida a outra ponta (conexões simultâneas acima de ") +
                                QString::number(limites_.conexoesSimultaneas) + QStringLiteral(")."));
            break;
        }
    return true;
}

void GatilhoFilaEmissao::TriggerFilaEmissao_TCPServerClientConnect() {
    while (QTcpSocket* conexao = servidor_->nextPendingConnection()) {
        connect(conexao, &QObject::destroyed, this, [this, conexao] { prazos_.remove(conexao); });
        connect(conexao, &QAbstractSocket::disconnected, conexao, &QObject::deleteLater);
        if (!PontaDaRedeEstacao(conexao->peerAddress(), redesLocais_)) {
            descarte(*conexao, QStringLiteral("ponta fora da rede da estação."));
            continue;
        }
        const QString endereco = enderecoDaPontaGatilho(conexao->peerAddress()).toString();
        if (QString motivo; !abraVaga(endereco, motivo)) {
            descarte(*conexao, motivo);
            continue;
        }
        abertas_.append({conexao, endereco});
        connect(conexao, &QObject::destroyed, this, [this, conexao] {
            abertas_.removeIf([conexao](const QPair<QTcpSocket*, QString>& a) { return a.first == conexao; });
        });
        estadoServidor().IntervaloFilaOnLine = JanelaSegundos(IntervaloFilaComPDVs, MinimoTempoLimiteTransmissorEscala);
        connect(conexao, &QIODevice::readyRead, this, [this, conexao] { TriggerFilaEmissao_TCPServerClientRead(*conexao); });
        // A till sends at once and closes; a connection held open only holds a descriptor.
        prazos_.insert(conexao, relogioConexoes_.elapsed() + limites_.prazoConexaoMs);
        if (!varredura_->isActive()) varredura_->start();
    }
}

void GatilhoFilaEmissao::TriggerFilaEmissao_TCPServerClientRead(QTcpSocket& conexao) {
    if (conexao.state() != QAbstractSocket::ConnectedState && conexao.bytesAvailable() == 0) return;
    const QByteArray bytes = conexao.readAll();
    const qsizetype total = conexao.property(PropriedadeBytesLidos).toLongLong() + bytes.size();
    conexao.setProperty(PropriedadeBytesLidos, qlonglong(total));
    if (total > limites_.bytesPorConexao) {
        descarte(conexao, QStringLiteral("mais de ") + QString::number(limites_.bytesPorConexao) + QStringLiteral(" bytes."));
        return;
    }
    QStringList linhas = LinhasDoTexto(Codec::deWin1252(bytes));
    if (linhas.size() < 2) {
        descarte(conexao, QStringLiteral("ERRO: Protocolo fora do padrão de conversa do PDV com SERVER."));
        return;
    }
    // The check line is the mark and the digest, nothing else: a mark missing, repeated or
    // placed inside the digest does not match.
    const QString verificacao = linhas.takeLast();
    const QString marca = QStringLiteral("*EOF=");
    if (!verificacao.startsWith(marca) || verificacao.mid(marca.size()) != QString::fromLatin1(DigestoLinhas(linhas))) {
        descarte(conexao, QStringLiteral("ERRO: Falha de CheckSum no protocolo de conversa do PDV com o SERVER."));
        return;
    }
    const QString acao = valorDaChaveGatilho(linhas, QStringLiteral("ACTION="));
    const bool responder = !existeLinhaGatilho(linhas, QStringLiteral("*NAO_RESPONDA"));
    if (acao != QLatin1String("DISPARO_FILA_ONLINE")) {
        registre(QStringLiteral("Requisição sem ação conhecida de ") + pontaDaConexaoGatilho(conexao) +
                   QStringLiteral(": ACTION=") + acao.left(40));
        return;
    }
    bool ok = false;
    const int ciclos = std::min(valorDaChaveGatilho(linhas, QStringLiteral("CICLOS=")).toInt(&ok), limites_.ciclos);
    EstadoServidor& e = estadoServidor();
    if (ok && ciclos > e.CiclosImediatosFilaOnLine) e.CiclosImediatosFilaOnLine = ciclos;
    e.ProximaFilaOnLine = Valor();
    if (responder) conexao.write(RespostaRequisicaoOK());
}
