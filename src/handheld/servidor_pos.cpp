#include "handheld/servidor_pos.h"

#include "common/codec.h"
#include "common/estado.h"
#include "common/rede.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "handheld/registros_pos.h"
#include "handheld/requisicao_terminal.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostInfo>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

class ServidorPOS::Trabalho final : public QObject {
public:
    Trabalho(ServidorPOS& dono) : dono_(dono) {}

    bool abra(QString& motivo) {
        // This thread's own connections, handed out by the data module to what runs here.
        frmMain().IdThreadPOS = reinterpret_cast<quintptr>(QThread::currentThreadId());
        TBD& bd = BD();
        bd.ConexaoServerThreadPOS = std::make_unique<Conexao>();
        Conexao& servidor = *bd.ConexaoServerThreadPOS;
        servidor.BancoDados = dono_.p_.bancoServidor;
        servidor.Usuario = dono_.p_.usuarioBanco;
        servidor.Senha = dono_.p_.senhaBanco;
        if (!servidor.conecte()) {
            motivo = QStringLiteral("banco do servidor: ") + servidor.erro().texto();
            return false;
        }
        if (!dono_.p_.bancoAutomacao.isEmpty()) {
            bd.ConexaoAUTThreadPOS = std::make_unique<Conexao>();
            Conexao& automacao = *bd.ConexaoAUTThreadPOS;
            automacao.BancoDados = dono_.p_.bancoAutomacao;
            automacao.Usuario = dono_.p_.usuarioAutomacao;
            automacao.Senha = dono_.p_.senhaAutomacao;
            if (!automacao.conecte()) {
                motivo = QStringLiteral("banco da automação: ") + automacao.erro().texto();
                return false;
            }
        }
        vistas_ = std::make_unique<quadro_ponte::SequenciasVistas>(dono_.p_.arquivoSequencias);
        if (QString erro; !vistas_->carregue(erro))
            frmMain().SystemLog(QStringLiteral("Sequências da ponte dos POS ilegíveis (") + erro +
                                QStringLiteral("): recusadas as requisições anteriores a este início"));
        servico_ = std::make_unique<ServicoPOS>(dono_.p_.config, &servidor);
        servico_->definaConexaoAutomacao(bd.ConexaoAUTThreadPOS.get());
        servico_->MensagemServicoInativo = dono_.p_.mensagemServicoInativo;
        servidor_ = new QTcpServer(this);
        connect(servidor_, &QTcpServer::newConnection, this, [this] { aceite(); });
        if (!servidor_->listen(dono_.p_.endereco, dono_.p_.porta)) {
            motivo = MotivoPortaNaoAberta(dono_.p_.porta, *servidor_);
            return false;
        }
        dono_.portaEscutando_ = servidor_->serverPort();
        if (dono_.p_.painel != nullptr)
            dono_.p_.painel->definaServico(QString::number(servidor_->serverPort()), dono_.p_.config.EnderecoServidorPHP);
        return true;
    }

    // One request at a time: a page that waits for a peer (the wallet's helper program) lets this
    // thread's events run, and a request or a cycle arriving meanwhile waits for it to end.
    void emOrdem(std::function<void()> tarefa) {
        if (ocupado_) {
            fila_.append(std::move(tarefa));
            return;
        }
        ocupado_ = true;
        tarefa();
        while (!fila_.isEmpty()) fila_.takeFirst()();
        ocupado_ = false;
    }

    void feche() {
        if (servidor_ != nullptr) servidor_->close();
        for (QTcpSocket* s : findChildren<QTcpSocket*>()) s->abort();
        servico_.reset();
        TBD& bd = BD();
        for (ConexaoPtr* c : {&bd.ConexaoServerThreadPOS, &bd.ConexaoAUTThreadPOS}) {
            if (*c) (*c)->desconecte();
            c->reset();
        }
        frmMain().IdThreadPOS = 0;
    }

private:
    void aceite() {
        while (QTcpSocket* s = servidor_->nextPendingConnection()) {
            s->setParent(this);
            QHostAddress peer = s->peerAddress();
            bool ok = false;
            const quint32 v4 = peer.toIPv4Address(&ok);
            if (ok) peer = QHostAddress(v4);
            if (!dono_.p_.hostsPonte.contains(peer)) {
                recuse(s, QStringLiteral("host não autorizado ") + peer.toString());
                continue;
            }
            // The time limit runs while a request is being received: from the connection, and
            // again from the first byte of each later request.
            auto* prazo = new QTimer(s);
            prazo->setObjectName(QStringLiteral("prazo"));
            prazo->setSingleShot(true);
            connect(prazo, &QTimer::timeout, s, [this, s] { recuse(s, QStringLiteral("requisição incompleta")); });
            prazo->start(dono_.p_.limiteLeituraMs);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { leia(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                buffers_.remove(s);
                s->deleteLater();
            });
        }
    }

    // Every request the bytes hold is taken, in order; what is left is the start of the next. The
    // requests are taken apart before any is answered: an answer may let this thread's events run.
    void leia(QTcpSocket* s) {
        QTimer* prazo = s->findChild<QTimer*>(QStringLiteral("prazo"));
        const QByteArray chegou = s->readAll();
        if (chegou.isEmpty()) return;
        QByteArray b = buffers_.take(s);
        if (b.isEmpty() && prazo != nullptr && !prazo->isActive()) prazo->start(dono_.p_.limiteLeituraMs);
        b += chegou;
        QList<RequisicaoTerminal> requisicoes;
        while (!b.isEmpty()) {
            RequisicaoTerminal r;
            qsizetype consumidos = 0;
            QString motivo;
            const quadro_ponte::Leitura leitura = quadro_ponte::Leia(b, dono_.p_.segredoPonte, r, consumidos, motivo, vistas_.get());
            if (leitura == quadro_ponte::Leitura::Incompleta) break;
            if (leitura == quadro_ponte::Leitura::Recusada) {
                if (requisicoes.isEmpty()) {
                    recuse(s, motivo);
                    return;
                }
                // The requests taken before it were whole and are now seen: the bridge may not send
                // them again, so they are answered before the connection is closed.
                recuseDepois(s, requisicoes, motivo);
                return;
            }
            b.remove(0, consumidos);
            requisicoes.append(r);
        }
        if (!requisicoes.isEmpty() && prazo != nullptr) {
            // Answered: the bridge closes the connection when it likes.
            if (b.isEmpty()) prazo->stop();
            else prazo->start(dono_.p_.limiteLeituraMs);
        }
        if (!b.isEmpty()) buffers_.insert(s, b);
        for (const RequisicaoTerminal& r : requisicoes)
            emOrdem([this, s = QPointer<QTcpSocket>(s), r] { atenda(s, r); });
    }

    void atenda(const QPointer<QTcpSocket>& s, const RequisicaoTerminal& r) {
        if (!servico_) return;
        const QByteArray pagina = servico_->Atenda(r);
        // The grid is told before the terminal gets its page, so it never shows an older step.
        if (dono_.p_.painel != nullptr && servico_->RecebeErroConfiguracao(r.terminal()))
            dono_.p_.painel->registreSoRequisicao(r.linhas().join(QLatin1Char('\n')));
        else if (dono_.p_.painel != nullptr)
            dono_.p_.painel->registreRequisicao(
                r.linhas().join(QLatin1Char('\n')), r.terminal(),
                servico_->sessoes().LeiaCampoSessao(r.terminal(), QStringLiteral("VENDEDOR_LOGIN")), r.acao(),
                Codec::deWin1252(pagina));
        // Counted before the page leaves: a terminal that has its page never reads the count
        // without it.
        ++dono_.atendidas_;
        emit dono_.requisicaoAtendida(r.terminal(), r.acao());
        if (s) {
            s->write(pagina);
            s->flush();
        }
    }

    void recuseDepois(QTcpSocket* s, const QList<RequisicaoTerminal>& requisicoes, const QString& motivo) {
        ++dono_.recusadas_;
        buffers_.remove(s);
        frmMain().SystemLog(QStringLiteral("Requisição de POS recusada: ") + motivo);
        disconnect(s, &QTcpSocket::readyRead, this, nullptr);
        if (QTimer* prazo = s->findChild<QTimer*>(QStringLiteral("prazo"))) prazo->stop();
        for (const RequisicaoTerminal& r : requisicoes)
            emOrdem([this, s = QPointer<QTcpSocket>(s), r] { atenda(s, r); });
        // The answers go out first: the connection is closed once they are written.
        emOrdem([s = QPointer<QTcpSocket>(s)] {
            if (s) s->disconnectFromHost();
        });
    }

    void recuse(QTcpSocket* s, const QString& motivo) {
        ++dono_.recusadas_;
        buffers_.remove(s);
        frmMain().SystemLog(QStringLiteral("Requisição de POS recusada: ") + motivo);
        s->abort();
        s->deleteLater();
    }

    ServidorPOS& dono_;
    std::unique_ptr<ServicoPOS> servico_;
    std::unique_ptr<quadro_ponte::SequenciasVistas> vistas_;
    QTcpServer* servidor_ = nullptr;
    QHash<QTcpSocket*, QByteArray> buffers_;
    bool ocupado_ = false;
    QList<std::function<void()>> fila_;
};

ServidorPOS::ServidorPOS(Parametros parametros) : p_(std::move(parametros)) {}

ServidorPOS::~ServidorPOS() { pare(); }

bool ServidorPOS::inicie(QString& motivo) {
    if (ativo_) return true;
    if (p_.segredoPonte.isEmpty() || p_.hostsPonte.isEmpty()) {
        motivo = QStringLiteral("ponte dos POS não configurada");
        return false;
    }
    trabalho_ = new Trabalho(*this);
    trabalho_->moveToThread(&thread_);
    thread_.start();
    bool ok = false;
    QMetaObject::invokeMethod(trabalho_, [&] { ok = trabalho_->abra(motivo); }, Qt::BlockingQueuedConnection);
    ativo_ = ok;
    if (!ok) pare();
    return ok;
}

void ServidorPOS::pare() {
    if (trabalho_ != nullptr) {
        QMetaObject::invokeMethod(trabalho_, [this] {
            trabalho_->feche();
            delete trabalho_;
        }, Qt::BlockingQueuedConnection);
        trabalho_ = nullptr;
    }
    thread_.quit();
    thread_.wait();
    ativo_ = false;
    portaEscutando_ = 0;
}

void ServidorPOS::completePagamentosPendentes(std::function<void(int)> feito) {
    if (trabalho_ == nullptr || !ativo_) {
        if (feito) feito(-1);
        return;
    }
    QMetaObject::invokeMethod(trabalho_, [t = trabalho_, feito = std::move(feito)]() mutable {
        t->emOrdem([feito = std::move(feito)] {
        TBD& bd = BD();
        int completos = -1;
        QString erro;
        if (bd.ConexaoServerThreadPOS && bd.ConexaoAUTThreadPOS)
            completos = CompletePagamentosPendentesPOS(bd.ConexaoServerThreadPOS.get(), bd.ConexaoAUTThreadPOS.get(), &erro);
        if (!erro.isEmpty())
            frmMain().GravarLogNomeado(QStringLiteral("POSPEMU"), QStringLiteral("Transações pendentes dos POSs: ") + erro);
        if (feito) feito(completos);
        });
    }, Qt::QueuedConnection);
}

QList<QHostAddress> ServidorPOS::HostsDoEndereco(const QString& enderecoPonte) {
    QString e = enderecoPonte.trimmed();
    if (!e.contains(QLatin1String("://"))) e.prepend(QLatin1String("http://"));
    const QString host = QUrl(e).host();
    QList<QHostAddress> hosts;
    if (host.isEmpty()) return hosts;
    QHostAddress direto(host);
    if (!direto.isNull()) return {direto};
    for (const QHostAddress& a : QHostInfo::fromName(host).addresses()) {
        bool ok = false;
        const quint32 v4 = a.toIPv4Address(&ok);
        hosts.append(ok ? QHostAddress(v4) : a);
    }
    return hosts;
}
