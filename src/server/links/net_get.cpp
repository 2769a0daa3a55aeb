#include "server/links/net_get.h"

#include "common/codec.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "server/links/requisicao_tcp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int PassoEsperaNETMs = 50;

// The trace of the calls keeps no password an argument may carry.
QString URLParaRastro(const QString& url) {
    static const QRegularExpression senha(QStringLiteral("((?:SENHA|PASSWORD|PASSWD|PWD|TOKEN)[^=&]*=)[^&]*"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString texto = url;
    return texto.replace(senha, QStringLiteral("\\1***"));
}

void graveChamadaNET(const QString& url) {
    QFile f(QDir::current().filePath(QString::fromLatin1(TfrmNET::ArquivoChamada)));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(Codec::paraWin1252(URLParaRastro(url)));
}

}  // namespace

TfrmNET::TfrmNET() {
    Concluido = false;
    TextoRecebido.clear();
    LimiteEsperaMs = 20000;
    UltimoErro = QStringLiteral("(desconhecido)");
    janela.ExibaComPasta = [](const QString& texto) { frmMain().ProcessandoAbrirSemBarra(texto); };
    janela.Feche = [] { frmMain().ProcessandoFechar(); };
}

TfrmNET& frmNET() {
    static TfrmNET net;
    return net;
}

QString TfrmNET::MonteURL(const QString& endereco, const QString& argumentos, int empresa) {
    return endereco + (endereco.endsWith('/') ? QString() : QStringLiteral("/")) + QStringLiteral("PEMUServer.DLL") +
           argumentos + QStringLiteral("&E=") + QString::number(empresa) + QStringLiteral("&F=S");
}

bool TfrmNET::GET(QStringList& lista, const QString& argumentos, int segundos) {
    lista.clear();
    if (EnderecoServidorWeb.isEmpty()) {
        MostreInformacao(QStringLiteral("Endereço IP do servidor de aplicação NÃO definido! Requisição NÃO enviada!"));
        return false;
    }
    if (janela.ExibaComPasta) janela.ExibaComPasta(EnderecoServidorWeb);
    const QString url = MonteURL(EnderecoServidorWeb, argumentos, CodigoEmpresa);
    graveChamadaNET(url);
    LimiteEsperaMs = segundos * 1000;
    Concluido = false;
    LinhasRecebidas.clear();
    TextoRecebido.clear();
    {
        QNetworkAccessManager http;
        QNetworkRequest pedido(QUrl(url.contains(QLatin1String("://")) ? url : QStringLiteral("http://") + url));
        pedido.setTransferTimeout(0);
        QNetworkReply* resposta = http.get(pedido);
        bool terminou = false;
        QObject::connect(resposta, &QNetworkReply::finished, resposta, [this, resposta, &terminou] {
            terminou = true;
            // An error is no answer: the wait ends as a time-out.
            if (resposta->error() != QNetworkReply::NoError) {
                UltimoErro = resposta->errorString();
                return;
            }
            TextoRecebido = Codec::deWin1252(resposta->readAll());
            LinhasRecebidas = LinhasDoTexto(TextoRecebido);
            Concluido = true;
        });
        QElapsedTimer decorrido;
        decorrido.start();
        while (!terminou && decorrido.elapsed() <= LimiteEsperaMs) {
            QEventLoop laco;
            QTimer passo;
            passo.setSingleShot(true);
            QObject::connect(&passo, &QTimer::timeout, &laco, &QEventLoop::quit);
            QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
            passo.start(PassoEsperaNETMs);
            laco.exec();
        }
        resposta->abort();
        delete resposta;
    }
    if (janela.Feche) janela.Feche();
    const QString semResposta = QStringLiteral("(NET.GET) Não houve resposta do servidor (TIME-OUT)! Tente novamente!");
    if (!Concluido) {
        MostreInformacao(semResposta);
        return false;
    }
    lista = LinhasRecebidas;
    if (lista.isEmpty()) {
        MostreInformacao(semResposta);
        return false;
    }
    if (lista.last() != QLatin1String("F=S")) {
        MostreInformacao(QStringLiteral("(NET.GET) Erro de comunicação ao ler resposta do servidor (F=S). Tente novamente!"));
        return false;
    }
    lista.removeLast();
    return true;
}
