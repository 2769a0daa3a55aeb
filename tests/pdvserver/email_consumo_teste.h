#pragma once
// A station with its server database, coupons of identified customers with their NFC-e rows, and
// our mail relay on a loopback port in a thread of its own; the mails it accepted read back with
// Python's standard mail parser.
#include "common/calendario.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "pdvserver/email/consumo_email.h"
#include "pdvserver/email/simulador/smtp_simulado.h"
#include "support/bancos_servidor_teste.h"
#include "support/dfe_documento_teste.h"
#include "support/estacao_temporaria.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace email_teste {

// The customers' addresses of the back office's list: codes 1 to 9 have one, 50 has none.
inline QString EmailCliente(int codigo) {
    return codigo < 10 ? QStringLiteral("cliente%1@exemplo.com.br").arg(codigo) : QString();
}

// The relay in its own thread, listening on a free loopback port.
class Relay {
public:
    explicit Relay(const QString& pasta) : pasta_(pasta) {
        QDir(pasta).removeRecursively();
        servidor_ = new ServidorSMTPSimulado(pasta);
        servidor_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(servidor_, [this] { servidor_->listen(QHostAddress::LocalHost, 0); },
                                  Qt::BlockingQueuedConnection);
    }
    ~Relay() {
        QMetaObject::invokeMethod(servidor_, [this] { delete servidor_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    int porta() const { return servidor_->serverPort(); }
    QSslCertificate certificado() const { return servidor_->certificado(); }
    void marque(const char* nome, const QByteArray& conteudo = {}) {
        QFile f(QDir(pasta_).filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    void desmarque(const char* nome) { QFile::remove(QDir(pasta_).filePath(QString::fromLatin1(nome))); }
    const QString& pasta() const { return pasta_; }

private:
    QString pasta_;
    QThread thread_;
    ServidorSMTPSimulado* servidor_ = nullptr;
};

// Every accepted mail as {arquivo, para, assunto, html, anexos: [{nome, tipo, tamanho, inicio}]}.
inline QJsonArray LeiaEmails(const QString& pasta) {
    static const char* script = R"PY(
import email, email.policy, json, pathlib, sys
out = []
for f in sorted(pathlib.Path(sys.argv[1]).glob('*.eml'), key=lambda p: int(p.stem)):
    m = email.message_from_bytes(f.read_bytes(), policy=email.policy.default)
    html = m.get_body(preferencelist=('html',))
    anexos = []
    for a in m.iter_attachments():
        dados = a.get_payload(decode=True)
        anexos.append({'nome': a.get_filename(), 'tipo': a.get_content_type(), 'tamanho': len(dados),
                       'inicio': dados[:5].decode('latin-1')})
    out.append({'arquivo': f.name, 'para': str(m['To']), 'assunto': str(m['Subject']),
                'html': html.get_content() if html else '', 'anexos': anexos})
print(json.dumps(out))
)PY";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), pasta});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

}  // namespace email_teste
