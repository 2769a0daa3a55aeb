#include "pdvserver/email/cliente_smtp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslSocket>

namespace {

constexpr qsizetype TamanhoMaximoLinhaResposta = 4096;
constexpr int LinhasMaximasResposta = 100;
constexpr qint64 TamanhoMaximoAnexo = 20LL * 1024 * 1024;

// An address fit for an envelope: one "@", no blanks, brackets or line breaks.
bool enderecoValido(const QString& e) {
    if (e.size() > 254 || e.count(u'@') != 1 || e.startsWith(u'@') || e.endsWith(u'@')) return false;
    for (QChar c : e)
        if (c.isSpace() || c == u'<' || c == u'>' || c == u',' || c == u';' || c.unicode() < 32) return false;
    return true;
}

// A header text as an RFC 2047 encoded word when it is not plain ASCII.
QByteArray cabecalhoCodificado(const QString& texto) {
    QString limpo = texto;
    limpo.replace(u'\r', u' ').replace(u'\n', u' ');
    bool ascii = true;
    for (QChar c : limpo)
        if (c.unicode() > 126) ascii = false;
    if (ascii) return limpo.toLatin1();
    return "=?UTF-8?B?" + limpo.toUtf8().toBase64() + "?=";
}

QByteArray base64EmLinhas(const QByteArray& dados) {
    const QByteArray b = dados.toBase64();
    QByteArray r;
    r.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76) r += b.mid(i, 76) + "\r\n";
    return r;
}

class Sessao {
public:
    explicit Sessao(const ContaSMTP& conta) : conta_(conta) {}

    bool conecte() {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        if (!conta_.certificadosConfiaveis.isEmpty()) config.addCaCertificates(conta_.certificadosConfiaveis);
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket_.setSslConfiguration(config);
        socket_.setPeerVerifyName(conta_.servidor);
        if (conta_.porta < 1 || conta_.porta > 65535)
            return falhe(QStringLiteral("porta inválida: ") + QString::number(conta_.porta));
        socket_.connectToHost(conta_.servidor, quint16(conta_.porta));
        if (!socket_.waitForConnected(conta_.limiteMs)) return falhe(QStringLiteral("sem conexão: ") + socket_.errorString());
        return true;
    }

    // One reply: its code, and its text lines joined.
    bool resposta(int& codigo) {
        texto_.clear();
        for (int n = 0; n < LinhasMaximasResposta; ++n) {
            QByteArray linha;
            if (!leiaLinha(linha)) return false;
            if (linha.size() < 3) return falhe(QStringLiteral("resposta inválida do servidor"));
            bool ok = false;
            codigo = linha.left(3).toInt(&ok);
            if (!ok || codigo < 200 || codigo > 599) return falhe(QStringLiteral("resposta inválida do servidor"));
            texto_ += QString::fromUtf8(linha).trimmed() + u'\n';
            if (linha.size() == 3 || linha[3] == ' ') {
                ultimoCodigo_ = codigo;
                return true;
            }
            if (linha[3] != '-') return falhe(QStringLiteral("resposta inválida do servidor"));
        }
        return falhe(QStringLiteral("resposta longa demais do servidor"));
    }

    bool comando(const QByteArray& linha, int esperado, int& codigo, bool mostrar = true) {
        if (!escreva(linha + "\r\n")) return false;
        if (!resposta(codigo)) return false;
        if (codigo != esperado && !(esperado == 250 && codigo == 251)) {
            return falhe((mostrar ? QString::fromLatin1(linha.left(20)) + QStringLiteral(": ") : QString()) +
                         texto_.trimmed());
        }
        return true;
    }

    bool escreva(const QByteArray& dados) {
        if (socket_.write(dados) != dados.size()) return falhe(QStringLiteral("falha ao enviar: ") + socket_.errorString());
        while (socket_.bytesToWrite() > 0)
            if (!socket_.waitForBytesWritten(conta_.limiteMs)) return falhe(QStringLiteral("tempo esgotado ao enviar"));
        return true;
    }

    bool inicieTLS() {
        // Whatever came with the 220 was sent in clear: taken after the handshake it would read as
        // the encrypted relay's replies.
        if (socket_.bytesAvailable() > 0) return falhe(QStringLiteral("o servidor enviou dados fora de ordem antes do TLS"));
        socket_.startClientEncryption();
        if (!socket_.waitForEncrypted(conta_.limiteMs)) {
            QString erros;
            for (const QSslError& e : socket_.sslHandshakeErrors()) erros += u' ' + e.errorString();
            return falhe(QStringLiteral("falha no TLS:") + (erros.isEmpty() ? u' ' + socket_.errorString() : erros));
        }
        return true;
    }

    void feche() {
        if (socket_.state() == QAbstractSocket::ConnectedState) {
            socket_.write("QUIT\r\n");
            socket_.waitForBytesWritten(1000);
        }
        socket_.abort();
    }

    const QString& texto() const { return texto_; }
    const QString& erro() const { return erro_; }
    int ultimoCodigo() const { return ultimoCodigo_; }
    bool falhe(const QString& e) {
        erro_ = e;
        return false;
    }

private:
    bool leiaLinha(QByteArray& linha) {
        for (;;) {
            if (socket_.canReadLine()) {
                linha = socket_.readLine(TamanhoMaximoLinhaResposta + 2);
                if (!linha.endsWith('\n')) return falhe(QStringLiteral("linha longa demais do servidor"));
                linha.chop(linha.endsWith("\r\n") ? 2 : 1);
                return true;
            }
            if (socket_.bytesAvailable() > TamanhoMaximoLinhaResposta)
                return falhe(QStringLiteral("linha longa demais do servidor"));
            if (!socket_.waitForReadyRead(conta_.limiteMs))
                return falhe(socket_.state() == QAbstractSocket::ConnectedState
                                 ? QStringLiteral("tempo esgotado aguardando o servidor")
                                 : QStringLiteral("o servidor fechou a conexão"));
        }
    }

    const ContaSMTP& conta_;
    QSslSocket socket_;
    QString texto_, erro_;
    int ultimoCodigo_ = 0;
};

}  // namespace

QByteArray MonteMensagemMIME(const EmailSMTP& email, QString& erro) {
    const QByteArray fronteira = "=_pdv_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray m;
    m += "From: <" + email.remetente.toUtf8() + ">\r\n";
    m += "To: <" + email.destinatario.toUtf8() + ">\r\n";
    m += "Subject: " + cabecalhoCodificado(email.assunto) + "\r\n";
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "Message-ID: <" + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '.' +
         QByteArray::number(QRandomGenerator::global()->generate(), 16) + "@pdv>\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + fronteira + "\"\r\n\r\n";
    m += "--" + fronteira + "\r\n";
    m += "Content-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += base64EmLinhas(email.corpoHtml.toUtf8());
    QMimeDatabase tipos;
    for (const QString& anexo : email.anexos) {
        QFile f(anexo);
        if (f.size() > TamanhoMaximoAnexo || !f.open(QIODevice::ReadOnly)) {
            erro = QStringLiteral("anexo ilegível: ") + QFileInfo(anexo).fileName();
            return {};
        }
        const QByteArray nome = cabecalhoCodificado(QFileInfo(anexo).fileName()).replace('"', '_');
        m += "--" + fronteira + "\r\n";
        m += "Content-Type: " + tipos.mimeTypeForFile(anexo, QMimeDatabase::MatchExtension).name().toLatin1() +
             "; name=\"" + nome + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; filename=\"" + nome + "\"\r\n\r\n";
        m += base64EmLinhas(f.readAll());
    }
    m += "--" + fronteira + "--\r\n";
    return m;
}

bool EnvieEmailSMTP(const ContaSMTP& conta, const EmailSMTP& email, QString& mensagem, bool* permanente) {
    mensagem.clear();
    if (permanente) *permanente = true;
    if (!enderecoValido(email.remetente) || !enderecoValido(email.destinatario)) {
        mensagem = QStringLiteral("endereço de e-mail inválido");
        return false;
    }
    const QByteArray corpo = MonteMensagemMIME(email, mensagem);
    if (corpo.isEmpty()) return false;
    if (permanente) *permanente = false;
    Sessao s(conta);
    // Only the envelope's and the message's refusals are final; a refused login is the account's.
    bool envelope = false;
    const auto fim = [&](bool ok) {
        mensagem = ok ? s.texto().trimmed() : s.erro();
        if (!ok && permanente && envelope) *permanente = s.ultimoCodigo() >= 500 && s.ultimoCodigo() <= 599;
        s.feche();
        return ok;
    };
    int codigo = 0;
    if (!s.conecte() || !s.resposta(codigo)) return fim(false);
    if (codigo != 220) return fim(s.falhe(s.texto().trimmed()));
    QByteArray nomeLocal = QHostInfo::localHostName().toLatin1();
    if (nomeLocal.isEmpty()) nomeLocal = "pdv";
    if (!s.comando("EHLO " + nomeLocal, 250, codigo)) return fim(false);
    if (conta.starttls) {
        if (!s.texto().contains(QStringLiteral("STARTTLS"), Qt::CaseInsensitive))
            return fim(s.falhe(QStringLiteral("o servidor não oferece STARTTLS")));
        if (!s.comando("STARTTLS", 220, codigo) || !s.inicieTLS()) return fim(false);
        if (!s.comando("EHLO " + nomeLocal, 250, codigo)) return fim(false);
    }
    if (conta.autenticar) {
        const QByteArray credencial = ('\0' + conta.usuario.toUtf8() + '\0' + conta.senha.toUtf8()).toBase64();
        if (!s.comando("AUTH PLAIN " + credencial, 235, codigo, false)) return fim(false);
    }
    envelope = true;
    if (!s.comando("MAIL FROM:<" + email.remetente.toUtf8() + ">", 250, codigo) ||
        !s.comando("RCPT TO:<" + email.destinatario.toUtf8() + ">", 250, codigo) || !s.comando("DATA", 354, codigo))
        return fim(false);
    // Dot-stuffing: a line that begins with "." gets another.
    QByteArray dados;
    dados.reserve(corpo.size() + 16);
    qsizetype inicio = 0;
    while (inicio < corpo.size()) {
        qsizetype fimLinha = corpo.indexOf("\r\n", inicio);
        if (fimLinha < 0) fimLinha = corpo.size();
        else fimLinha += 2;
        if (corpo[inicio] == '.') dados += '.';
        dados += corpo.mid(inicio, fimLinha - inicio);
        inicio = fimLinha;
    }
    if (!dados.endsWith("\r\n")) dados += "\r\n";
    if (!s.comando(dados + ".", 250, codigo, false)) return fim(false);
    return fim(true);
}
