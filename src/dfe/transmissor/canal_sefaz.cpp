#include "dfe/transmissor/canal_sefaz.h"

#include "dfe/transmissor/respostas_sefaz.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

CanalSefazHttps::CanalSefazHttps(const CertificadoA1& certificado, const QString& arquivoAC)
    : certificado_(certificado), arquivoAC_(arquivoAC) {}

RespostaSefaz CanalSefazHttps::envie(const QString& url, const QString& acaoSoap, const QByteArray& envelope,
                                     int tempoLimiteMs) {
    RespostaSefaz r;
    const QUrl endereco(url);
    if (!endereco.isValid() || endereco.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        r.erro = QStringLiteral("Endereço do serviço da SEFAZ inválido: ") + url;
        return r;
    }
    if (!QSslSocket::supportsSsl()) {
        // Qt's TLS comes from a plugin (qopensslbackend): without it nothing can be sent.
        r.erro = QStringLiteral("Suporte a TLS indisponível (plugin OpenSSL do Qt ausente).");
        return r;
    }
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(QSslCertificate(certificado_.certificadoPem, QSsl::Pem));
    ssl.setPrivateKey(QSslKey(certificado_.chavePem, QSsl::Rsa, QSsl::Pem));
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!arquivoAC_.isEmpty()) {
        const QList<QSslCertificate> acs = QSslCertificate::fromPath(arquivoAC_, QSsl::Pem);
        if (acs.isEmpty()) {
            r.erro = QStringLiteral("Arquivo de autoridades certificadoras não pôde ser lido: ") + arquivoAC_;
            return r;
        }
        ssl.setCaCertificates(acs);
    }
    QNetworkRequest pedido(endereco);
    pedido.setSslConfiguration(ssl);
    pedido.setHeader(QNetworkRequest::ContentTypeHeader,
                     QStringLiteral("application/soap+xml; charset=utf-8; action=\"%1\"").arg(acaoSoap));
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    pedido.setTransferTimeout(0);

    QNetworkAccessManager rede;
    QNetworkReply* resposta = rede.post(pedido, envelope);
    bool enviado = false;  // once the request is out, the authority may have acted on it
    QObject::connect(resposta, &QNetworkReply::uploadProgress, resposta, [&](qint64 feitos, qint64) {
        if (feitos > 0) enviado = true;
    });
    // A reply larger than any the services give is cut off as it comes, never held whole.
    bool excedido = false;
    QObject::connect(resposta, &QNetworkReply::downloadProgress, resposta, [&](qint64 recebidos, qint64 total) {
        if (excedido || (recebidos <= TamanhoMaximoRespostaSefaz && total <= TamanhoMaximoRespostaSefaz)) return;
        excedido = true;
        resposta->abort();
    });
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    bool esgotado = false;
    QObject::connect(&limite, &QTimer::timeout, &laco, [&] {
        esgotado = true;
        laco.quit();
    });
    QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    limite.start(tempoLimiteMs > 0 ? tempoLimiteMs : 30000);
    if (!resposta->isFinished()) laco.exec();

    if (esgotado && !resposta->isFinished()) {
        resposta->abort();
        r.situacao = enviado ? RespostaSefaz::SemResposta : RespostaSefaz::SemConexao;
        r.erro = enviado ? QStringLiteral("A SEFAZ não respondeu no tempo limite de %1 ms.").arg(tempoLimiteMs)
                         : QStringLiteral("Não foi possível conectar à SEFAZ no tempo limite de %1 ms.").arg(tempoLimiteMs);
        delete resposta;
        return r;
    }
    if (excedido) {
        // An answer came that cannot be read: nothing of it is kept, and the caller, as for any
        // answer it cannot believe, does not know what the authority did.
        r.situacao = RespostaSefaz::Respondida;
        r.statusHttp = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.erro = QStringLiteral("Resposta da SEFAZ acima do limite de %1 bytes, descartada.").arg(TamanhoMaximoRespostaSefaz);
        delete resposta;
        return r;
    }
    r.statusHttp = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.corpo = QString::fromUtf8(resposta->read(TamanhoMaximoRespostaSefaz + 1));
    if (r.statusHttp > 0) {
        r.situacao = RespostaSefaz::Respondida;
        if (resposta->error() != QNetworkReply::NoError) r.erro = resposta->errorString();
    } else {
        // No HTTP answer at all: whether the request was read is known only when it went out.
        r.situacao = enviado ? RespostaSefaz::SemResposta : RespostaSefaz::SemConexao;
        r.erro = QStringLiteral("Falha na comunicação com a SEFAZ: ") + resposta->errorString();
    }
    delete resposta;
    return r;
}
