#include "pdvserver/email/simulador/smtp_simulado.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

constexpr qsizetype LinhaMaxima = 1000, MensagemMaxima = 64LL * 1024 * 1024;

QByteArray bioParaBytes(BIO* bio) {
    char* dados = nullptr;
    const long n = BIO_get_mem_data(bio, &dados);
    return QByteArray(dados, int(n));
}

bool existe(const QString& pasta, const char* marca) { return QFile::exists(QDir(pasta).filePath(QString::fromLatin1(marca))); }

// One conversation: a line-driven state machine on the connection's events.
class Conversa : public QObject {
public:
    Conversa(QSslSocket* s, const QString& pasta, const QSslCertificate& cert, const QSslKey& chave,
             const QString& usuario, const QString& senha, bool exigirTLS)
        : s_(s), pasta_(pasta), usuario_(usuario), senha_(senha), exigirTLS_(exigirTLS) {
        setParent(s);
        s_->setLocalCertificate(cert);
        s_->setPrivateKey(chave);
        connect(s_, &QSslSocket::readyRead, this, [this] { leia(); });
        connect(s_, &QSslSocket::disconnected, s_, &QObject::deleteLater);
        connect(s_, &QSslSocket::encrypted, this, [this] { diario("(TLS)"); });
        responda("220 smtp.simulado ESMTP pronto");
    }

private:
    void diario(const QString& linha) {
        QFile f(QDir(pasta_).filePath(QStringLiteral("SMTP.LOG")));
        if (f.open(QIODevice::Append)) f.write((QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + u' ' + linha + u'\n').toUtf8());
    }
    void responda(const QByteArray& linha) {
        diario(QStringLiteral("S: ") + QString::fromUtf8(linha));
        s_->write(linha + "\r\n");
    }
    void leia() {
        buffer_ += s_->readAll();
        for (;;) {
            const qsizetype fim = buffer_.indexOf("\r\n");
            if (fim < 0) {
                if ((emDados_ ? dados_.size() + buffer_.size() > MensagemMaxima : buffer_.size() > LinhaMaxima)) {
                    responda("500 linha longa demais");
                    s_->disconnectFromHost();
                }
                return;
            }
            const QByteArray linha = buffer_.left(fim);
            buffer_.remove(0, fim + 2);
            if (emDados_)
                linhaDados(linha);
            else
                comando(linha);
            if (s_->state() != QAbstractSocket::ConnectedState) return;
        }
    }
    void linhaDados(const QByteArray& linha) {
        if (linha == ".") {
            emDados_ = false;
            fimMensagem();
            return;
        }
        dados_ += (linha.startsWith('.') ? linha.mid(1) : linha) + "\r\n";
    }
    void fimMensagem() {
        diario(QStringLiteral("C: <mensagem de %1 bytes>").arg(dados_.size()));
        if (existe(pasta_, "SILENCIO.ON")) return;
        if (existe(pasta_, "FALHA.ON") || descontaFalha()) {
            responda("451 falha temporaria simulada");
        } else {
            QDir pasta(pasta_);
            int n = 1;
            while (pasta.exists(QString::number(n) + QStringLiteral(".eml"))) ++n;
            const QString nome = pasta.filePath(QString::number(n) + QStringLiteral(".eml"));
            QFile f(nome + QStringLiteral(".tmp"));
            if (!f.open(QIODevice::WriteOnly) || f.write(dados_) != dados_.size() || !f.flush()) {
                responda("452 sem espaco");
            } else {
                f.close();
                QFile::rename(nome + QStringLiteral(".tmp"), nome);
                responda("250 mensagem " + QByteArray::number(n) + " aceita");
            }
        }
        dados_.clear();
        remetente_ = destinatario_ = false;
    }
    bool descontaFalha() {
        QFile f(QDir(pasta_).filePath(QStringLiteral("FALHAS.ON")));
        if (!f.open(QIODevice::ReadWrite)) return false;
        const int n = f.readAll().trimmed().toInt();
        if (n <= 0) return false;
        f.resize(0);
        f.seek(0);
        f.write(QByteArray::number(n - 1));
        return true;
    }
    void comando(const QByteArray& linha) {
        const QByteArray maiusc = linha.toUpper();
        diario(QStringLiteral("C: ") + (maiusc.startsWith("AUTH") ? QStringLiteral("AUTH ***") : QString::fromUtf8(linha)));
        const bool tls = s_->isEncrypted();
        if (maiusc.startsWith("EHLO") || maiusc.startsWith("HELO")) {
            ola_ = true;
            s_->write("250-smtp.simulado\r\n");
            if (!tls) s_->write("250-STARTTLS\r\n");
            responda("250 AUTH PLAIN");
        } else if (maiusc == "STARTTLS" && !tls) {
            // Replies sent out of turn in clear, in the same packet as the 220, as a relay (or
            // anything between) that wants them taken for the encrypted session's.
            if (existe(pasta_, "FORA_DE_ORDEM.ON")) {
                diario(QStringLiteral("S: 220 pronto para TLS (e respostas fora de ordem)"));
                s_->write("220 pronto para TLS\r\n250-smtp.simulado\r\n250 AUTH PLAIN\r\n235 autenticado\r\n"
                          "250 ok\r\n250 ok\r\n354 termine\r\n250 injected-queued\r\n");
            } else {
                responda("220 pronto para TLS");
            }
            buffer_.clear();
            s_->startServerEncryption();
            ola_ = false;
        } else if (maiusc == "QUIT") {
            responda("221 ate logo");
            s_->disconnectFromHost();
        } else if (maiusc == "RSET") {
            remetente_ = destinatario_ = false;
            responda("250 ok");
        } else if (maiusc == "NOOP") {
            responda("250 ok");
        } else if (!ola_) {
            responda("503 EHLO primeiro");
        } else if (exigirTLS_ && !tls) {
            responda("530 use STARTTLS primeiro");
        } else if (maiusc.startsWith("AUTH PLAIN ")) {
            const QList<QByteArray> partes = QByteArray::fromBase64(linha.mid(11).trimmed()).split('\0');
            if (!existe(pasta_, "LOGIN_RECUSADO.ON") && partes.size() == 3 && partes[1] == usuario_.toUtf8() &&
                partes[2] == senha_.toUtf8()) {
                autenticado_ = true;
                responda("235 autenticado");
            } else {
                responda("535 credenciais invalidas");
            }
        } else if (!autenticado_) {
            responda("530 autenticacao necessaria");
        } else if (maiusc.startsWith("MAIL FROM:<")) {
            remetente_ = true;
            responda("250 ok");
        } else if (maiusc.startsWith("RCPT TO:<") && remetente_) {
            if (existe(pasta_, "RECUSA_DESTINATARIO.ON")) {
                responda("550 destinatario inexistente");
                return;
            }
            destinatario_ = true;
            responda("250 ok");
        } else if (maiusc == "DATA" && destinatario_) {
            emDados_ = true;
            dados_.clear();
            responda("354 termine com <CRLF>.<CRLF>");
        } else {
            responda("500 comando nao reconhecido");
        }
    }

    QSslSocket* s_;
    QString pasta_, usuario_, senha_;
    bool exigirTLS_;
    QByteArray buffer_, dados_;
    bool ola_ = false, autenticado_ = false, remetente_ = false, destinatario_ = false, emDados_ = false;
};

}  // namespace

ServidorSMTPSimulado::ServidorSMTPSimulado(const QString& pasta, QSslCertificate certificado, QSslKey chave)
    : pasta_(pasta), certificado_(std::move(certificado)), chave_(std::move(chave)) {
    QDir().mkpath(pasta_);
    if (certificado_.isNull() || chave_.isNull()) GereCertificado(certificado_, chave_);
}

void ServidorSMTPSimulado::incomingConnection(qintptr descritor) {
    auto* s = new QSslSocket(this);
    if (!s->setSocketDescriptor(descritor)) {
        delete s;
        return;
    }
    new Conversa(s, pasta_, certificado_, chave_, usuario, senha, exigirTLS);
}

bool ServidorSMTPSimulado::GereCertificado(QSslCertificate& certificado, QSslKey& chave) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> k(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> x(X509_new(), X509_free);
    if (!k || !x) return false;
    X509_set_version(x.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x.get()), long(QDateTime::currentSecsSinceEpoch() & 0x7fffffff));
    X509_gmtime_adj(X509_getm_notBefore(x.get()), -86400L);
    X509_gmtime_adj(X509_getm_notAfter(x.get()), 30L * 86400L);
    X509_set_pubkey(x.get(), k.get());
    X509_NAME* nome = X509_get_subject_name(x.get());
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_set_issuer_name(x.get(), nome);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x.get(), x.get(), nullptr, nullptr, 0);
    for (const auto& [nid, valor] : {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
        if (!ext) return false;
        X509_add_ext(x.get(), ext, -1);
        X509_EXTENSION_free(ext);
    }
    if (X509_sign(x.get(), k.get(), EVP_sha256()) == 0) return false;
    std::unique_ptr<BIO, decltype(&BIO_free)> bc(BIO_new(BIO_s_mem()), BIO_free), bk(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bc.get(), x.get());
    PEM_write_bio_PrivateKey(bk.get(), k.get(), nullptr, nullptr, 0, nullptr, nullptr);
    certificado = QSslCertificate(bioParaBytes(bc.get()), QSsl::Pem);
    chave = QSslKey(bioParaBytes(bk.get()), QSsl::Ec, QSsl::Pem);
    return !certificado.isNull() && !chave.isNull();
}
