#include "food/microterminais/simulador/servidor_barramento.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int MaximoLinhaBarramento = 512;

}  // namespace

ServidorBarramento::ServidorBarramento(std::shared_ptr<MicroterminaisSimulados> barramento, QString pasta)
    : barramento_(std::move(barramento)), pasta_(std::move(pasta)) {
    QDir().mkpath(pasta_);
    connect(&servidor_, &QTcpServer::newConnection, this, [this] { novaConexao(); });
    connect(&teclas_, &QTimer::timeout, this, [this] { envieTeclas(); });
    connect(&jornal_, &QTimer::timeout, this, [this] { graveJornal(); });
    teclas_.start(5);
    jornal_.start(500);
}

bool ServidorBarramento::escute(quint16 porta) { return servidor_.listen(QHostAddress::LocalHost, porta); }

void ServidorBarramento::novaConexao() {
    while (QTcpSocket* s = servidor_.nextPendingConnection()) {
        // The bus has one server: another connection while it is joined neither drives the
        // terminals nor gets the keys typed on them. A server that went away is gone from here at
        // once, so the one started after it joins.
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        if (cliente_ && cliente_->state() == QAbstractSocket::ConnectedState) {
            s->abort();
            continue;
        }
        if (cliente_) cliente_->deleteLater();
        cliente_ = s;
        entrada_.clear();
        connect(s, &QTcpSocket::readyRead, this, [this] { leia(); });
    }
}

void ServidorBarramento::leia() {
    if (!cliente_) return;
    entrada_ += cliente_->readAll();
    int fim;
    while ((fim = entrada_.indexOf('\n')) >= 0) {
        trate(entrada_.left(fim).trimmed());
        entrada_.remove(0, fim + 1);
    }
    if (entrada_.size() > MaximoLinhaBarramento) {
        cliente_->abort();
        entrada_.clear();
    }
}

void ServidorBarramento::trate(const QByteArray& linha) {
    const QList<QByteArray> p = linha.split(' ');
    const auto n = [&](int i) { return i < p.size() ? p[i].toInt() : -1; };
    const QByteArray& c = p[0];
    if (c == "INICIO") {
        barramento_->recuseInicio(QFile::exists(QDir(pasta_).filePath(QStringLiteral("RECUSAR_INICIO.ON"))));
        cliente_->write(barramento_->inicie() ? "OK\n" : "RECUSADO\n");
    } else if (c == "LIMPE" && p.size() == 2) {
        barramento_->limpe(n(1));
    } else if (c == "CURSOR" && p.size() == 4) {
        barramento_->posicione(n(1), n(2), n(3));
    } else if (c == "TEXTO" && p.size() >= 2) {
        barramento_->exiba(n(1), p.size() > 2 ? QByteArray::fromHex(p[2]).left(64) : QByteArray());
    } else if (c == "ECO" && p.size() == 3) {
        barramento_->ecoe(n(1), uint8_t(n(2)));
    } else if (c == "FECHE") {
        barramento_->feche();
    }
}

void ServidorBarramento::envieTeclas() {
    if (!cliente_ || !barramento_->aberto()) return;
    QByteArray saida;
    for (int t = 0; t < barramento_->quantidade(); ++t)
        for (uint8_t k; (k = barramento_->leia(t)) != 0;)
            saida += "TECLA " + QByteArray::number(t) + ' ' + QByteArray::number(k) + '\n';
    if (!saida.isEmpty()) cliente_->write(saida);
}

void ServidorBarramento::graveJornal() {
    const QStringList j = barramento_->jornal();
    if (j.size() == jornalGravado_) return;
    if (j.size() < jornalGravado_) jornalGravado_ = 0;
    QFile f(QDir(pasta_).filePath(QStringLiteral("JORNAL.TXT")));
    if (!f.open(QIODevice::Append)) return;
    for (int i = jornalGravado_; i < j.size(); ++i) f.write(j[i].toUtf8() + "\r\n");
    jornalGravado_ = int(j.size());
}
