#include "partners/wallet/carteira_simulada_itau.h"

#include "common/processos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

bool openssl(const QString& pasta, const QStringList& argumentos, QString& erro) {
    QProcess p;
    p.setWorkingDirectory(pasta);
    PrepareProcessoFilho(p);
    p.start(QStringLiteral("openssl"), argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        erro = QStringLiteral("openssl ") + argumentos.first() + QStringLiteral(": ") +
               QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

}  // namespace

bool GereCertificadosCarteiraSimulada(const QString& pasta, const QString& senhaP12, QString& erro) {
    QDir().mkpath(pasta);
    QFile ext(QDir(pasta).filePath(QStringLiteral("SERVIDOR.EXT")));
    if (!ext.open(QIODevice::WriteOnly) || ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n") < 0) {
        erro = QStringLiteral("Falha ao gravar ") + ext.fileName();
        return false;
    }
    ext.close();
    const QString dias = QStringLiteral("3650");
    const bool ok = openssl(pasta, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "CA.KEY", "-out", "CA.PEM", "-days", dias,
                           "-subj", "/CN=Banco Simulado CA"}, erro) &&
           openssl(pasta, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "SERVIDOR.KEY", "-out", "SERVIDOR.CSR", "-subj",
                           "/CN=127.0.0.1"}, erro) &&
           openssl(pasta, {"x509", "-req", "-in", "SERVIDOR.CSR", "-CA", "CA.PEM", "-CAkey", "CA.KEY", "-CAcreateserial",
                           "-out", "SERVIDOR.PEM", "-days", dias, "-extfile", "SERVIDOR.EXT"}, erro) &&
           openssl(pasta, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "CLIENTE.KEY", "-out", "CLIENTE.CSR", "-subj",
                           "/CN=Posto Simulado"}, erro) &&
           openssl(pasta, {"x509", "-req", "-in", "CLIENTE.CSR", "-CA", "CA.PEM", "-CAkey", "CA.KEY", "-CAcreateserial",
                           "-out", "CLIENTE.PEM", "-days", dias}, erro) &&
           // The password goes through the environment, never on a command line.
           [&] {
               QProcess p;
               p.setWorkingDirectory(pasta);
               QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
               ambiente.insert(QStringLiteral("PDV_SENHA_P12"), senhaP12);
               p.setProcessEnvironment(ambiente);
               PrepareProcessoFilho(p);
               p.start(QStringLiteral("openssl"), {"pkcs12", "-export", "-inkey", "CLIENTE.KEY", "-in", "CLIENTE.PEM", "-out",
                                                   "CDI.p12", "-passout", "env:PDV_SENHA_P12"});
               if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
               erro = QStringLiteral("openssl pkcs12: ") + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
               return false;
           }();
    // The client's key lives on only inside the password-protected CDI.p12, and the CA's signed
    // all it had to: neither is left in the clear.
    QFile::remove(QDir(pasta).filePath(QStringLiteral("CLIENTE.KEY")));
    QFile::remove(QDir(pasta).filePath(QStringLiteral("CA.KEY")));
    return ok;
}

ServicoCarteiraItauSimulado::~ServicoCarteiraItauSimulado() { pare(); }

quint16 ServicoCarteiraItauSimulado::inicie(const QString& programa, const QString& pasta, const QString& apiKey,
                                            const QString& segredo, quint16 porta) {
    pare();
    const QDir d(pasta);
    QFile::remove(d.filePath(QStringLiteral("PORTA.TXT")));
    processo_ = std::make_unique<QProcess>();
    processo_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    PrepareProcessoFilho(*processo_);
    processo_->start(programa, {"--pasta", pasta, "--certificado", d.filePath("SERVIDOR.PEM"), "--chave",
                                d.filePath("SERVIDOR.KEY"), "--ca", d.filePath("CA.PEM"), "--api-key", apiKey, "--segredo",
                                segredo, "--porta", QString::number(porta)});
    if (!processo_->waitForStarted(10000)) return 0;
    QElapsedTimer t;
    t.start();
    QFile f(d.filePath(QStringLiteral("PORTA.TXT")));
    while (!f.exists() && t.elapsed() < 10000 && processo_->state() == QProcess::Running) QThread::msleep(20);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return quint16(f.readAll().toUInt());
}

void ServicoCarteiraItauSimulado::pare() {
    if (processo_ && processo_->state() != QProcess::NotRunning) EncerreProcesso(*processo_);
    processo_.reset();
}
