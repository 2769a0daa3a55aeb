#include "dfe/transmissor_teste.h"

#include <QElapsedTimer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>

using namespace TransmissorTeste;

namespace {

// A tiny HTTPS authority: trusts only the test authority, wants a client certificate, answers
// every request with `resposta` (or never, when `calada`).
class SefazHttpsTeste {
public:
    SefazHttpsTeste() {
        const QString dir = CertificadosTeste::pasta();
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        QFile cert(QDir(dir).filePath(QStringLiteral("sefaz.pem")));
        QFile chave(QDir(dir).filePath(QStringLiteral("sefaz.key")));
        cert.open(QIODevice::ReadOnly);
        chave.open(QIODevice::ReadOnly);
        c.setLocalCertificate(QSslCertificate(cert.readAll(), QSsl::Pem));
        c.setPrivateKey(QSslKey(chave.readAll(), QSsl::Rsa, QSsl::Pem));
        c.setCaCertificates(QSslCertificate::fromPath(QDir(dir).filePath(QStringLiteral("ac.pem"))));
        c.setPeerVerifyMode(QSslSocket::VerifyPeer);
        servidor.setSslConfiguration(c);
        QObject::connect(&servidor, &QTcpServer::pendingConnectionAvailable, &servidor, [this] {
            while (auto* s = qobject_cast<QSslSocket*>(servidor.nextPendingConnection())) atenda(s);
        });
        servidor.listen(QHostAddress::LocalHost, 0);
    }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1/ws").arg(servidor.serverPort()); }

    QString resposta;
    bool calada = false;
    QStringList caminhos, clientes, tipos;

private:
    void atenda(QSslSocket* s) {
        clientes << s->peerCertificate().subjectInfo(QSslCertificate::CommonName).join(u',');
        auto* lido = new QByteArray;
        QObject::connect(s, &QSslSocket::disconnected, s, [s, lido] {
            delete lido;
            s->deleteLater();
        });
        QObject::connect(s, &QSslSocket::readyRead, s, [this, s, lido] {
            lido->append(s->readAll());
            const qsizetype fim = lido->indexOf("\r\n\r\n");
            if (fim < 0) return;
            const QByteArray cabecalho = lido->left(fim);
            qsizetype tamanho = 0;
            QString tipo;
            for (const QByteArray& l : cabecalho.split('\n')) {
                if (l.toLower().startsWith("content-length:")) tamanho = l.mid(15).trimmed().toLongLong();
                if (l.toLower().startsWith("content-type:")) tipo = QString::fromUtf8(l.mid(13).trimmed());
            }
            if (lido->size() < fim + 4 + tamanho) return;
            tipos << tipo;
            caminhos << QString::fromUtf8(cabecalho.split(' ').value(1));
            lido->clear();
            if (calada) return;
            const QByteArray corpo = resposta.toUtf8();
            s->write("HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
                     QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
            s->disconnectFromHost();
        });
    }
    QSslServer servidor;
};

class TransmissorHttps : public Estacao {
protected:
    int transmitaHttps(int32_t id, int tempoLimite = 5000) {
        ParametrosTransmissor p;
        QString erro;
        EXPECT_TRUE(InterpreteLinhaTransmissor(
            {QStringLiteral("/CONFIG:\"%1NFCe_1.conf\" /TIMEOUT:%2 /ENV /NFCE:%3").arg(pasta()).arg(tempoLimite).arg(id)}, p,
            erro));
        return ExecuteTransmissor(p);
    }
};

}  // namespace

TEST_F(TransmissorHttps, AuthorisedOverTlsWithTheIssuersCertificate) {
    SefazHttpsTeste sefazHttps;
    escrevaServidores(sefazHttps.base());
    insiraDocumento(60, StatusDFe::Emitindo);
    sefazHttps.resposta = retEnviNFe(chave, 100);
    EXPECT_EQ(transmitaHttps(60), SaidaTransmissor::ResultadoGravado);
    EXPECT_EQ(status(60), StatusDFe::Emitido);
    EXPECT_EQ(sefazHttps.caminhos, QStringList{QStringLiteral("/ws/NFeAutorizacao4")});
    EXPECT_EQ(sefazHttps.clientes, QStringList{QString::fromLatin1(CertificadosTeste::Sujeito)});
    ASSERT_EQ(sefazHttps.tipos.size(), 1);
    EXPECT_TRUE(sefazHttps.tipos.first().startsWith(QLatin1String("application/soap+xml")));
    EXPECT_TRUE(sefazHttps.tipos.first().contains(QLatin1String("NFeAutorizacao4/nfeAutorizacaoLote")));
}

TEST_F(TransmissorHttps, NoConnectionLeavesTheNumberFree) {
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
    const quint16 porta = livre.serverPort();
    livre.close();
    escrevaServidores(QStringLiteral("https://127.0.0.1:%1/ws").arg(porta));
    insiraDocumento(61, StatusDFe::Emitindo);
    EXPECT_EQ(transmitaHttps(61), SaidaTransmissor::ResultadoGravado);
    EXPECT_EQ(status(61), StatusDFe::SemConexaoSefaz);
}

TEST_F(TransmissorHttps, AnAuthorityNotTrustedIsNeverSentTheDocument) {
    SefazHttpsTeste sefazHttps;
    sefazHttps.resposta = retEnviNFe(QString(), 100);
    // Without the test authority's file the system's store decides, and it does not know it.
    QFile f(pasta() + QStringLiteral("NFCE/nfceServidoresHom.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("[SP]\r\nNFeAutorizacao4=" + sefazHttps.base() + "/NFeAutorizacao4\r\n").toLatin1());
    f.close();
    insiraDocumento(62, StatusDFe::Emitindo);
    EXPECT_EQ(transmitaHttps(62), SaidaTransmissor::ResultadoGravado);
    EXPECT_EQ(status(62), StatusDFe::SemConexaoSefaz);
    EXPECT_TRUE(sefazHttps.caminhos.isEmpty());
}

TEST_F(TransmissorHttps, SilenceWithinTheTimeOutIsATimeOut) {
    SefazHttpsTeste sefazHttps;
    sefazHttps.calada = true;
    escrevaServidores(sefazHttps.base());
    insiraDocumento(63, StatusDFe::Emitindo);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(transmitaHttps(63, 1500), SaidaTransmissor::ResultadoGravado);
    EXPECT_LT(t.elapsed(), 6000);
    EXPECT_EQ(status(63), StatusDFe::TimeOut);
    EXPECT_EQ(sefazHttps.caminhos.size(), 1);
}
