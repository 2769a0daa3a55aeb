// The helper program that makes the partners' HTTP and HTTPS calls for the till: started with a
// request's base name and its check text, it takes the request file (removes it), writes its
// progress file, calls the partner with Qt Network and writes the partner's reply where the
// request says. Result codes: 1 done, 3 no connection, 2 any other failure (told in its log).
//
// Fault switches, one per line of AUXILIAR_FALHAS.TXT in its working folder (the program folder):
// NAO_TOMA (leaves the request and ends), MORRE (takes it and ends without a code), CODIGO=n
// (takes it and answers n), SEM_ARQUIVO (answers 1 without a reply file), LENTO=ms (waits that
// long before calling).
// A CA the partner's certificate chains to may be added in PEMUNET_CA.PEM beside it.
#include "common/codec.h"
#include "partners/exchange/verificacao_requisicao.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>

namespace {

constexpr qint64 LimiteResposta = 4 << 20;

QString arquivoLog;

void registre(const QString& texto) {
    QFile f(arquivoLog);
    if (!f.open(QIODevice::Append)) return;
    f.write(Codec::paraWin1252(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + texto) + "\r\n");
}

bool graveProgresso(const QString& base, int percentual, int codigo) {
    QSaveFile f(base + QStringLiteral(".R"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write("%=" + QByteArray::number(percentual) + "\r\nMSG=" + QByteArray::number(codigo) + "\r\n");
    return f.commit();
}

struct Falhas {
    bool naoToma = false, morre = false, semArquivo = false;
    int codigo = 0, lentoMs = 0;
};

Falhas leiaFalhas() {
    Falhas f;
    QFile arq(QStringLiteral("AUXILIAR_FALHAS.TXT"));
    if (!arq.open(QIODevice::ReadOnly)) return f;
    for (const QByteArray& bruta : arq.readAll().split('\n')) {
        const QByteArray l = bruta.trimmed().toUpper();
        if (l == "NAO_TOMA") f.naoToma = true;
        else if (l == "MORRE") f.morre = true;
        else if (l == "SEM_ARQUIVO") f.semArquivo = true;
        else if (l.startsWith("CODIGO=")) f.codigo = l.mid(7).toInt();
        else if (l.startsWith("LENTO=")) f.lentoMs = l.mid(6).toInt();
    }
    return f;
}

bool semConexao(QNetworkReply::NetworkError e) {
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError: return true;
    default: return false;
    }
}

int execute(const QString& base, const QString& textoVerificacao) {
    const Falhas falhas = leiaFalhas();
    const QString arqJ = base + QStringLiteral(".J");
    if (falhas.naoToma) return 0;
    QFile j(arqJ);
    if (!j.open(QIODevice::ReadOnly)) {
        registre(QStringLiteral("Requisição não encontrada: ") + arqJ);
        return 0;
    }
    const QByteArray conteudo = j.read(1 << 20);
    j.close();
    QFile::remove(arqJ);
    if (falhas.morre) return 0;
    if (partners::TextoVerificacaoRequisicao(conteudo) != textoVerificacao) {
        registre(QStringLiteral("Texto de verificação não confere"));
        graveProgresso(base, 100, 2);
        return 0;
    }
    graveProgresso(base, 0, 0);
    QMap<QString, QString> chaves;
    for (const QByteArray& bruta : conteudo.split('\n')) {
        QString linha = Codec::deWin1252(bruta);
        if (linha.endsWith(u'\r')) linha.chop(1);
        const int igual = linha.indexOf(u'=');
        if (igual > 0 && !chaves.contains(linha.left(igual))) chaves.insert(linha.left(igual), linha.mid(igual + 1));
    }
    const QString acao = chaves.value(QStringLiteral("ACTION"));
    if (acao == QLatin1String("HTTPS_POST")) arquivoLog = QStringLiteral("DIDURIDID.LOG");
    if (falhas.lentoMs > 0) QThread::msleep(falhas.lentoMs);
    if (falhas.codigo != 0) {
        registre(QStringLiteral("Código forçado: ") + QString::number(falhas.codigo));
        graveProgresso(base, 100, falhas.codigo);
        return 0;
    }
    const QString resposta = chaves.value(QStringLiteral("ARQ_RESP_LOCATION"));
    if (falhas.semArquivo) {
        graveProgresso(base, 100, 1);
        return 0;
    }

    QNetworkRequest req{QUrl(chaves.value(QStringLiteral("URL")))};
    req.setTransferTimeout(60000);
    QString metodo = chaves.value(QStringLiteral("METHOD")).trimmed().toUpper();
    if (acao == QLatin1String("HTTP_POST") || acao == QLatin1String("HTTPS_POST") || metodo.isEmpty()) metodo = QStringLiteral("POST");
    const QString pares = chaves.value(QStringLiteral("PARAMETROS_HEADER"));
    bool temTipo = false;
    if (!pares.isEmpty()) {
        for (const QString& par : pares.split(u'&')) {
            const int igual = par.indexOf(u'=');
            if (igual <= 0) continue;
            const QString nome = par.left(igual);
            temTipo = temTipo || nome.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0;
            req.setRawHeader(nome.toLatin1(), par.mid(igual + 1).toUtf8());
        }
    }
    const QByteArray corpo = chaves.value(QStringLiteral("PARAMETROS")).toUtf8();
    if (!temTipo && !corpo.isEmpty()) req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (chaves.contains(QStringLiteral("AUTHORIZATION")))
        req.setRawHeader("Authorization", "Basic " + chaves.value(QStringLiteral("AUTHORIZATION")).toUtf8().toBase64());
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(QStringLiteral("PEMUNET_CA.PEM"));
    if (!ca.isEmpty()) ssl.addCaCertificates(ca);
    if (acao == QLatin1String("CARTEIRA_DIGITAL_ITAU")) {
        QFile p12(chaves.value(QStringLiteral("CERTIFICADO_CAMINHO")));
        QSslKey chave;
        QSslCertificate certificado;
        QList<QSslCertificate> cadeia;
        if (!p12.open(QIODevice::ReadOnly) ||
            !QSslCertificate::importPkcs12(&p12, &chave, &certificado, &cadeia,
                                           chaves.value(QStringLiteral("CERTIFICADO_SENHA")).toUtf8())) {
            registre(QStringLiteral("Certificado cliente não pôde ser lido: ") + p12.fileName());
            graveProgresso(base, 100, 2);
            return 0;
        }
        ssl.setPrivateKey(chave);
        ssl.setLocalCertificate(certificado);
        ssl.setLocalCertificateChain(QList<QSslCertificate>{certificado} + cadeia);
    }
    req.setSslConfiguration(ssl);

    QNetworkAccessManager rede;
    QNetworkReply* r = rede.sendCustomRequest(req, metodo.toLatin1(), corpo);
    QByteArray recebido;
    bool grande = false;
    QObject::connect(r, &QNetworkReply::readyRead, [&] {
        recebido += r->read(LimiteResposta + 1 - recebido.size());
        if (recebido.size() > LimiteResposta) {
            grande = true;
            r->abort();
        }
    });
    QEventLoop laco;
    QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    laco.exec();
    if (!grande) recebido += r->read(LimiteResposta + 1 - recebido.size());
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    registre(acao + u' ' + metodo + u' ' + req.url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery) + QStringLiteral(" HTTP ") +
             QString::number(status) + (r->error() == QNetworkReply::NoError ? QString() : u' ' + r->errorString()));
    if (grande) {
        graveProgresso(base, 100, 2);
        return 0;
    }
    // No HTTP answer at all: the connection, or the TLS, failed.
    if (status == 0) {
        graveProgresso(base, 100, semConexao(r->error()) ? 3 : 2);
        return 0;
    }
    QSaveFile f(resposta);
    if (!f.open(QIODevice::WriteOnly) || f.write(recebido) != recebido.size() || !f.commit()) {
        registre(QStringLiteral("Falha ao gravar a resposta em ") + resposta);
        graveProgresso(base, 100, 2);
        return 0;
    }
    graveProgresso(base, 100, 1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Ends with the till that started it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    arquivoLog = QStringLiteral("PEMUNET.LOG");
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: pdv-auxiliar-parceiros BASE VERIFICACAO\n");
        return 2;
    }
    return execute(args.at(1), args.at(2));
}
