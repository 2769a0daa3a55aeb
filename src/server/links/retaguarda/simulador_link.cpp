#include "server/links/retaguarda/simulador_link.h"

#include "common/campos.h"
#include "common/erro.h"
#include "common/socket_texto.h"
#include "common/texto.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

QStringList linhas(const QString& texto) { return texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

QString bloco(const QStringList& l) {
    QString t;
    for (const QString& x : l) t += x + QStringLiteral("\r\n");
    return t;
}

}  // namespace

SimuladorLinkRetaguarda::SimuladorLinkRetaguarda(const QString& pasta, quint16 porta, int intervaloChecagemMs)
    : pasta_(pasta), porta_(porta), intervalo_(intervaloChecagemMs) {
    QDir().mkpath(pasta_);
}

SimuladorLinkRetaguarda::~SimuladorLinkRetaguarda() {
    requestInterruption();
    wait();
}

bool SimuladorLinkRetaguarda::inicie() {
    start();
    while (estado_.load() == 0) QThread::msleep(5);
    return estado_.load() == 1;
}

bool SimuladorLinkRetaguarda::marca(const char* nome) const {
    return QFile::exists(QDir(pasta_).filePath(QString::fromLatin1(nome)));
}

void SimuladorLinkRetaguarda::diario(const QString& linha) {
    QFile f(QDir(pasta_).filePath(QStringLiteral("LINK.LOG")));
    if (f.open(QIODevice::Append))
        f.write((QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + u' ' + QString(linha).replace(QStringLiteral("\r\n"), QStringLiteral(" | ")) + u'\n').toUtf8());
}

void SimuladorLinkRetaguarda::run() {
    QTcpServer servidor;
    if (!servidor.listen(QHostAddress::LocalHost, porta_.load())) {
        estado_ = -1;
        return;
    }
    porta_ = servidor.serverPort();
    estado_ = 1;
    while (!isInterruptionRequested()) {
        if (!servidor.waitForNewConnection(250)) continue;
        std::unique_ptr<QTcpSocket> s(servidor.nextPendingConnection());
        s->setParent(nullptr);
        try {
            converse(*s);
        } catch (const ErroSistema& e) {
            diario(QStringLiteral("fim da conexão: ") + e.mensagem());
        }
        s->abort();
    }
}

void SimuladorLinkRetaguarda::converse(QTcpSocket& s) {
    const auto envie = [&](const QString& t) {
        diario(QStringLiteral("B: ") + t);
        if (!EnvieTextoSocket(s, t)) throw ErroSistema(QStringLiteral("Socket desconectou"));
        s.waitForBytesWritten(5000);
    };
    const auto receba = [&] {
        QString t;
        RecebaTextoSocketTimeout(s, 30, t);
        diario(QStringLiteral("P: ") + t);
        return t;
    };
    const QString login = receba();
    if (!login.startsWith(QStringLiteral("CONEXAO_FINALIDADE=GERAL\r\n"))) throw ErroSistema(QStringLiteral("login inválido"));
    if (marca("LOGIN_RECUSADO.ON")) {
        envie(QStringLiteral("FALHA: estação não autorizada"));
        return;
    }
    // Counted before the station hears it: one that is logged in never reads the count without it.
    ++logins_;
    envie(QStringLiteral("LOGIN ACEITO"));
    QElapsedTimer ocioso;
    ocioso.start();
    while (!isInterruptionRequested()) {
        if (s.bytesAvailable() > 0 || s.waitForReadyRead(250)) {
            const QString acao = receba();
            if (acao != u"ConsultarClienteExistente" && acao != u"CadastrarCliente") {
                envie(QStringLiteral("Action não encontrado: ") + acao.left(40));
                continue;
            }
            envie(QStringLiteral("START"));
            envie(QStringLiteral("PROCESSANDO"));
            const QStringList dados = linhas(receba());
            const QString cpf = ReturnSoDigitos(ReturnRestoItemPrefixo(dados, QStringLiteral("CPFCNPJ=")));
            if (acao == u"CadastrarCliente") {
                const bool existia = clientes_.contains(cpf);
                clientes_.insert(cpf);
                envie(existia ? QStringLiteral("[JA_EXISTE]") : QStringLiteral("[NOVO_OK]"));
            } else {
                envie(clientes_.contains(cpf) && !cpf.isEmpty() ? QStringLiteral("[OK]\r\n") + bloco(dados)
                                                                : QStringLiteral("[NAO_ENCONTRADO]"));
            }
            ocioso.restart();
            continue;
        }
        if (s.state() != QAbstractSocket::ConnectedState) throw ErroSistema(QStringLiteral("Socket desconectou"));
        QFile preco(QDir(pasta_).filePath(QStringLiteral("PRECO.TXT")));
        if (preco.exists() && preco.open(QIODevice::ReadOnly)) {
            const QStringList parametros = QString::fromUtf8(preco.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
            preco.close();
            preco.remove();
            envie(QStringLiteral("AlterarPrecoDoBico"));
            if (receba() != u"START") continue;
            envie(QStringLiteral("PROCESSANDO"));
            envie(bloco(parametros));
            const QString resposta = receba();
            QFile r(QDir(pasta_).filePath(QStringLiteral("RESPOSTA_PRECO.TXT")));
            if (r.open(QIODevice::WriteOnly)) r.write(resposta.toUtf8());
            ocioso.restart();
        } else if (ocioso.elapsed() >= intervalo_) {
            envie(QStringLiteral("CheckConnection"));
            if (receba() == u"START") {
                envie(QStringLiteral("PROCESSANDO"));
                receba();
            }
            ocioso.restart();
        }
    }
}
