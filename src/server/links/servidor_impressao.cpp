#include "server/links/servidor_impressao.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/opcoes_retaguarda.h"
#include "server/links/janela_espera_link.h"
#include "server/links/requisicao_tcp.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QString valorOpcaoImpressao(const QStringList& linhas, const QString& chave) {
    for (const QString& linha : linhas) {
        const QString t = linha.trimmed();
        if (t.startsWith(chave, Qt::CaseInsensitive)) return t.mid(chave.size()).trimmed();
    }
    return {};
}

// Greets the new connection and keeps it only as long as the peer needs to read the greeting.
void ClienteConectadoImpressao(QTcpSocket* conexao, int prazoMs) {
    QObject::connect(conexao, &QAbstractSocket::disconnected, conexao, &QObject::deleteLater);
    QObject::connect(conexao, &QIODevice::readyRead, conexao, [conexao] { conexao->readAll(); });
    QTimer::singleShot(prazoMs, conexao, [conexao] {
        conexao->abort();
        conexao->deleteLater();
    });
    conexao->write(IdentificacaoServidorImpressao);
}

}  // namespace

EnderecoServidorImpressao EnderecoServidorImpressaoDasLinhas(const QStringList& linhas) {
    EnderecoServidorImpressao e;
    if (const QString host = valorOpcaoImpressao(linhas, QStringLiteral("FOOD.ENDERECO_SERVERIMP=")); !host.isEmpty())
        e.host = host;
    bool ok = false;
    const int porta = valorOpcaoImpressao(linhas, QStringLiteral("FOOD.PORTAIP_SERVERIMP=")).toInt(&ok);
    if (ok && porta > 0 && porta <= 65535) e.porta = porta;
    return e;
}

EnderecoServidorImpressao LeiaEnderecoServidorImpressao() {
    // The pre-sale options in the back office's form (check lines verified and removed).
    return EnderecoServidorImpressaoDasLinhas(LinhasOpcoesRetaguarda(QStringLiteral("WC6169041.PEMU")));
}

bool ServidorImpressaoOnLine() {
    JanelaEsperaLink& janela = janelaEsperaLink();
    if (janela.MostreMensagem) janela.MostreMensagem(QStringLiteral("Verificando conexão com o servidor de impressão..."));
    const EnderecoServidorImpressao destino = LeiaEnderecoServidorImpressao();
    QString resposta;
    EnvieRequisicaoTCPHost({QString::fromUtf8(PerguntaServidorImpressao)}, 10, resposta, destino.host, destino.porta,
                           janela.MostreProgresso);
    if (janela.Feche) janela.Feche();
    return resposta.contains(QLatin1String(IdentificacaoServidorImpressao));
}

TfrmServerImp_OnLineCheck::TfrmServerImp_OnLineCheck(int porta, int prazoConexaoMs, QObject* pai)
    : QThread(pai), porta_(porta), prazoConexaoMs_(prazoConexaoMs) {
    start();
}

TfrmServerImp_OnLineCheck::~TfrmServerImp_OnLineCheck() {
    quit();
    wait();
}

void TfrmServerImp_OnLineCheck::run() {
    QTcpServer servidor;
    QObject::connect(&servidor, &QTcpServer::newConnection, &servidor, [this, &servidor] {
        while (QTcpSocket* conexao = servidor.nextPendingConnection()) ClienteConectadoImpressao(conexao, prazoConexaoMs_);
    });
    if (porta_ < 1 || porta_ > 65535 || !servidor.listen(QHostAddress::Any, quint16(porta_))) {
        frmMain().SystemLog(QStringLiteral("Erro ao iniciar a porta de impressão com o servidor. Verifique as "
                                           "configurações, porta configurada: ") +
                            QString::number(porta_) + QStringLiteral(" Erro: ") + servidor.errorString());
        return;
    }
    escutando_ = true;
    exec();
    escutando_ = false;
}
