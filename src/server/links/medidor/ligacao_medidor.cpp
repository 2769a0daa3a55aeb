#include "server/links/medidor/ligacao_medidor.h"

#include "common/bloqueio_teclado.h"
#include "common/campos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QSet>
#include <QTcpSocket>
#include <QThread>

#include <ctime>

namespace {

bool sim(const QStringList& config, const char* chave) {
    return LeiaINI(QString::fromLatin1(SecaoMedidor), QString::fromUtf8(chave), config).trimmed().toUpper().startsWith(u'S');
}

// Milliseconds since the system started, as a signed 32-bit number.
int32_t tickSistema() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int32_t(uint32_t(int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000));
}

}  // namespace

ConfigMedidor LeiaConfigMedidor(const QStringList& config) {
    const QString secao = QString::fromLatin1(SecaoMedidor);
    ConfigMedidor c;
    c.Ativa = LeiaINI(secao, QStringLiteral("Conexao ativa"), config).trimmed().toUpper() != QLatin1String("N") &&
              !LeiaINI(secao, QStringLiteral("Conexao ativa"), config).trimmed().isEmpty();
    c.Endereco = LeiaINI(secao, QStringLiteral("Endereco do servidor"), config).trimmed().left(30);
    c.Porta = TextoToInteiro(LeiaINI(secao, QStringLiteral("Porta TCP"), config));
    if (c.Porta < 1) c.Porta = 7000;
    c.Modelo = TextoToInteiro(LeiaINI(secao, QStringLiteral("Modelo medidor"), config));
    c.ExibirEstoque = sim(config, "Exibir estoque na tela PDV");
    c.ExibirEstoqueSemLeitura = sim(config, "Exibir estoque dos tanques na tela do PDV venda a venda SEM leitura do medidor");
    c.LerEstoquesAoFecharCaixa = sim(config, "Ler estoques ao fechar caixa");
    c.Simulador = sim(config, "Simulador");
    return c;
}

ConfigMedidor& configMedidor() {
    static ConfigMedidor c;
    return c;
}

// ------------------------------------------------------------------ the exchange

ClienteMedidor::ClienteMedidor(QString endereco, int porta, int modelo, const std::atomic<bool>& finalizando,
                               TemposMedidor tempos)
    : endereco_(std::move(endereco)), porta_(porta), modelo_(modelo), finalizando_(finalizando), tempos_(tempos) {
    semDados_.start();
}

ClienteMedidor::~ClienteMedidor() { FecheSocket(); }

void ClienteMedidor::FecheSocket() {
    if (!socket_) return;
    socket_->abort();
    socket_.reset();
}

void ClienteMedidor::leia() {
    if (!socket_) return;
    const QByteArray dados = socket_->readAll();
    if (dados.isEmpty()) return;
    semDados_.restart();
    leitor_.receba(dados);
}

bool ClienteMedidor::aguarde(const std::function<bool()>& pronto, int limiteMs) {
    QElapsedTimer espera;
    espera.start();
    for (;;) {
        leia();
        if (finalizando_) return false;
        if (pronto()) return true;
        if (espera.elapsed() >= limiteMs) return false;
        if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) socket_->waitForReadyRead(10);
        else QThread::msleep(10);
    }
}

bool ClienteMedidor::ConecteSocket() {
    FecheSocket();
    if (finalizando_) return false;
    socket_ = std::make_unique<QTcpSocket>();
    // What the module floods in waits in the system, not here, until it is read.
    socket_->setReadBufferSize(256 << 10);
    QString semPontos = endereco_;
    semPontos.remove(QLatin1Char('.'));
    // Digits and dots are an address; anything else a name to resolve.
    if (SoDigitos(semPontos)) socket_->connectToHost(QHostAddress(endereco_), quint16(porta_));
    else socket_->connectToHost(endereco_, quint16(porta_));
    QElapsedTimer espera;
    espera.start();
    while (socket_->state() != QAbstractSocket::ConnectedState && socket_->state() != QAbstractSocket::UnconnectedState &&
           espera.elapsed() < tempos_.conexaoMs && !finalizando_)
        socket_->waitForConnected(10);
    const bool ok = socket_->state() == QAbstractSocket::ConnectedState && !finalizando_;
    if (!ok) FecheSocket();
    Conectado = ok;
    return ok;
}

int ClienteMedidor::EnvieComando(const QString& carga) {
    namespace R = ResultadoMedidor;
    if ((!socket_ || socket_->state() != QAbstractSocket::ConnectedState) && !ConecteSocket()) return R::SocketFechado;
    leitor_.limpeResposta();
    int tentativas = 0;
    const QString id = QString::number(QCoreApplication::applicationPid()) + QString::number(tickSistema());
    const QList<medidor::Quadro> quadros = medidor::MonteQuadros(id, carga);
    int resultado = R::Ok;
    for (const medidor::Quadro& q : quadros) {
        for (;;) {
            if (finalizando_) {
                resultado = R::Finalizando;
                break;
            }
            leia();
            leitor_.TextoRecebido.clear();
            semDados_.restart();
            bool enviou = socket_ && socket_->state() == QAbstractSocket::ConnectedState &&
                          socket_->write(q.bytes) == q.bytes.size();
            QElapsedTimer escrita;
            escrita.start();
            while (enviou && socket_->bytesToWrite() > 0 && escrita.elapsed() < tempos_.ecoMs)
                if (!socket_->waitForBytesWritten(100)) enviou = socket_->state() == QAbstractSocket::ConnectedState;
            if (!enviou) {
                if (++tentativas > 5) {
                    resultado = R::EnvioRecusado;
                    break;
                }
                continue;
            }
            if (q.ultimo) break;
            // The echo: the chunk's header and "OK"; a part of it waits for the rest.
            const qsizetype tamanho = q.cabecalho.size() + 2;
            aguarde([&] { return leitor_.TextoRecebido.size() >= tamanho; }, tempos_.ecoMs);
            if (finalizando_) {
                resultado = R::Finalizando;
                break;
            }
            const QString eco = leitor_.TextoRecebido;
            if (!eco.startsWith(q.cabecalho)) {
                if (++tentativas > 5) {
                    resultado = R::SemEco;
                    break;
                }
                continue;
            }
            // A longer echo may still be arriving: take what a short wait brings.
            aguarde([] { return false; }, 20);
            if (leitor_.TextoRecebido.mid(q.cabecalho.size()) != QLatin1String("OK")) {
                if (++tentativas > 5) {
                    resultado = R::EnvioRecusado;
                    break;
                }
                continue;
            }
            break;
        }
        if (resultado != R::Ok || q.ultimo) break;
    }
    leitor_.TextoRecebido.clear();
    return resultado;
}

int ClienteMedidor::UltimaMedicaoCadaTanque(QStringList& linhas) {
    namespace R = ResultadoMedidor;
    linhas.clear();
    if (!ConecteSocket()) return R::Falha;
    if (const int r = EnvieComando(medidor::ComandoUltimaMedicao); r != R::Ok) return r;
    // Waits while data keeps coming, up to the silence allowed, and never past the command's limit.
    semDados_.restart();
    QElapsedTimer comando;
    comando.start();
    for (;;) {
        leia();
        if (finalizando_) return R::Falha;
        if (leitor_.RespostaCompleta || semDados_.elapsed() > tempos_.silencioMs || comando.elapsed() > tempos_.ultimaMedicaoMs)
            break;
        if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) socket_->waitForReadyRead(10);
        else QThread::msleep(10);
    }
    if (!leitor_.RespostaCompleta || !leitor_.Resposta.contains(DelimitadorCampos)) return R::Falha;
    const QStringList recebidas = medidor::LinhasResposta(leitor_.Resposta);
    // A tank read twice alike is read once; twice with readings that differ, it was not read.
    QHash<int32_t, QStringList> porTanque;
    for (const QString& l : recebidas) {
        medidor::LeituraTanque leitura;
        if (medidor::LeiaRegistro(l, leitura) && !porTanque[leitura.tanque].contains(l)) porTanque[leitura.tanque] << l;
    }
    QSet<QString> vistas;
    for (const QString& l : recebidas) {
        medidor::LeituraTanque leitura;
        if (!medidor::LeiaRegistro(l, leitura)) {
            linhas << l;
            continue;
        }
        const QStringList& doTanque = porTanque.value(leitura.tanque);
        if (doTanque.size() > 1) {
            if (!vistas.contains(doTanque.first()))
                Log << QStringLiteral("LEITURAS DIFERENTES DO TANQUE ") + IntToStrZeros(2, leitura.tanque) +
                           QStringLiteral(" NA ULTIMA MEDICAO: ") + doTanque.join(QStringLiteral(" / ")).left(240);
            vistas.insert(doTanque.first());
            continue;
        }
        if (vistas.contains(l)) continue;
        vistas.insert(l);
        linhas << l;
    }
    return R::Ok;
}

int ClienteMedidor::ExecuteMedicaoTanque(int32_t tanque, QStringList& linhas) {
    namespace R = ResultadoMedidor;
    linhas.clear();
    const QString tq = IntToStrZeros(2, tanque);
    Log << QStringLiteral("MEDIR TANQUE: ") + tq;
    // A tank over two digits would be asked by its first two: another tank measured.
    if (tanque <= 0 || tanque > 99) {
        Log << QStringLiteral("TANQUE INVALIDO PARA O MEDIDOR: ") + QString::number(tanque);
        return R::TanqueInvalido;
    }
    const int limite = modelo_ == 2 ? tempos_.medicaoModelo2Ms : tempos_.medicaoMs;
    for (int tentativa = 1; tentativa <= 4; ++tentativa) {
        if (!ConecteSocket()) return R::SemConexao;
        const int r = EnvieComando(medidor::ComandoMedicao(tanque));
        if (r != R::Ok) {
            Log << QStringLiteral("ERRO ") + QString::number(r) + QStringLiteral(" AO MEDIR TANQUE ") + tq;
            return r;
        }
        aguarde([&] { return leitor_.RespostaCompleta; }, limite);
        if (finalizando_) return R::SemConexao;
        if (!leitor_.RespostaCompleta) {
            Log << QStringLiteral("ERRO DE TIMEOUT AO MEDIR TANQUE ") + tq;
            return R::Falha;
        }
        if (leitor_.Resposta.toUpper().contains(medidor::RespostaOcupado)) {
            if (tentativa == 4) return R::Falha;
            continue;
        }
        if (!leitor_.Resposta.contains(DelimitadorCampos)) {
            Log << QStringLiteral("ERRO NA RESPOSTA AO MEDIR TANQUE ") + tq;
            return R::Falha;
        }
        // Only the reading of the tank asked, with a volume in the module's form, is a measurement.
        const QStringList recebidas = medidor::LinhasResposta(leitor_.Resposta);
        for (const QString& l : recebidas) {
            medidor::LeituraTanque leitura;
            const bool lida = medidor::LeiaRegistro(l, leitura);
            if (lida && leitura.tanque == tanque) continue;
            Log << (lida ? QStringLiteral("LEITURA DE OUTRO TANQUE (") + QString::number(leitura.tanque) + QStringLiteral(")")
                         : QString::fromUtf8("LEITURA INVÁLIDA")) +
                       QStringLiteral(" AO MEDIR TANQUE ") + tq + QStringLiteral(": ") + l.left(120);
            return R::LeituraInvalida;
        }
        // Two readings of the one tank asked that differ tell nothing about which is true: a failed
        // reading. The same reading twice is one.
        QStringList unicas;
        for (const QString& l : recebidas)
            if (!unicas.contains(l)) unicas << l;
        if (unicas.size() > 1) {
            Log << QStringLiteral("LEITURAS DIFERENTES DO MESMO TANQUE AO MEDIR TANQUE ") + tq + QStringLiteral(": ") +
                       unicas.join(QStringLiteral(" / ")).left(240);
            return R::LeituraInvalida;
        }
        linhas = unicas;
        return R::Ok;
    }
    return R::Falha;
}

// ------------------------------------------------------------------ the process-wide link

namespace {

struct Ligacao {
    std::atomic<bool> finalizando{false};
    TemposMedidor tempos;
    QThread* thread = nullptr;
    QObject* contexto = nullptr;          // lives in the thread: the jobs run through it
    std::unique_ptr<ClienteMedidor> cliente;  // touched only on the thread
    bool existe = false;
    bool ocupada = false;

    void garantaThread() {
        if (thread) return;
        thread = new QThread;
        thread->setObjectName(QStringLiteral("medidor-tanques"));
        contexto = new QObject;
        contexto->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, contexto, &QObject::deleteLater);
        thread->start();
    }
    // Runs the job on the link's thread; the caller waits with window messages processed and
    // the operator's input held back.
    bool rode(const std::function<void()>& trabalho) {
        if (ocupada) return false;
        ocupada = true;
        garantaThread();
        QEventLoop espera;
        std::atomic<bool> pronto{false};
        QMetaObject::invokeMethod(contexto, [&] {
            trabalho();
            pronto = true;
            QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
        while (!pronto) espera.exec(QEventLoop::ExcludeUserInputEvents);
        ocupada = false;
        return true;
    }
    void registreLog() {
        if (!cliente) return;
        for (const QString& l : std::as_const(cliente->Log)) frmMain().GravarLogNomeado(QStringLiteral("MEDICAO_TANQUE"), l);
        cliente->Log.clear();
    }
};

Ligacao& ligacao() {
    static Ligacao l;
    return l;
}

}  // namespace

void TfrmTCP_MedicaoTanques::definaTempos(const TemposMedidor& tempos) { ligacao().tempos = tempos; }

bool TfrmTCP_MedicaoTanques::Existe() { return ligacao().existe; }

bool TfrmTCP_MedicaoTanques::Conecte(const std::function<void(const QString&)>& avise) {
    const ConfigMedidor& c = configMedidor();
    if (!c.Ativa) return true;
    if (c.Porta <= 0 || c.Endereco.isEmpty()) return false;
    Ligacao& l = ligacao();
    l.finalizando = false;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QString::fromUtf8("ATENÇÃO - AGUARDE\r\rConectando ao medidor de tanques em \"") + c.Endereco +
                               QString::fromUtf8("\" através da porta TCP ") + QString::number(c.Porta) +
                               QStringLiteral("..."));
    {
        BloqueioTecladoMouse bloqueio(!e.MouseTecladoSempre);
        bool ok = false;
        const bool rodou = l.rode([&] {
            l.cliente = std::make_unique<ClienteMedidor>(c.Endereco, c.Porta, c.Modelo, l.finalizando, l.tempos);
            ok = l.cliente->ConecteSocket();
            if (!ok) l.cliente.reset();
        });
        l.existe = rodou && ok;
    }
    e.ProcessandoFechar();
    if (l.existe) return true;
    const QString falha = QString::fromUtf8("ATENÇÃO\r\rConexão TCP com o MEDIDOR DE TANQUES NÃO foi realizada em \"") +
                          c.Endereco + QString::fromUtf8("\" através da porta ") + QString::number(c.Porta) +
                          QString::fromUtf8(".\r\rVerifique as conexões de rede e se o módulo PEMU MEDIÇÃO está ATIVO.\rTodas "
                                            "as funções de medição dos tanques serão INATIVADAS até a solução deste problema.");
    if (avise) avise(falha);
    else MostreErro(falha);
    return false;
}

bool TfrmTCP_MedicaoTanques::Reconecte() {
    Ligacao& l = ligacao();
    if (!l.existe) return false;
    bool ok = false;
    if (!l.rode([&] { ok = l.cliente && l.cliente->ConecteSocket(); })) return false;
    return ok;
}

int TfrmTCP_MedicaoTanques::UltimaMedicaoCadaTanque(QStringList& linhas) {
    linhas.clear();
    Ligacao& l = ligacao();
    if (!l.existe) return ResultadoMedidor::Falha;
    int r = ResultadoMedidor::Falha;
    if (!l.rode([&] { r = l.cliente ? l.cliente->UltimaMedicaoCadaTanque(linhas) : ResultadoMedidor::Falha; }))
        return ResultadoMedidor::Falha;
    l.registreLog();
    return r;
}

int TfrmTCP_MedicaoTanques::ExecuteMedicaoTanque(int32_t tanque, QStringList& linhas) {
    linhas.clear();
    Ligacao& l = ligacao();
    if (!l.existe) {
        frmMain().GravarLogNomeado(QStringLiteral("MEDICAO_TANQUE"), QStringLiteral("MEDIR TANQUE: ") + IntToStrZeros(2, tanque));
        return ResultadoMedidor::SemConexao;
    }
    int r = ResultadoMedidor::SemConexao;
    if (!l.rode([&] { r = l.cliente ? l.cliente->ExecuteMedicaoTanque(tanque, linhas) : ResultadoMedidor::SemConexao; }))
        return ResultadoMedidor::SemConexao;
    l.registreLog();
    return r;
}

bool TfrmTCP_MedicaoTanques::UltimaMedicaoCadaTanqueDepois(
    QObject* contexto, std::function<void(bool conectou, int resultado, QStringList linhas)> pronto) {
    Ligacao& l = ligacao();
    const ConfigMedidor c = configMedidor();
    if (l.ocupada || !c.Ativa) return false;
    l.garantaThread();
    l.ocupada = true;
    QMetaObject::invokeMethod(l.contexto, [&l, c, contexto = QPointer<QObject>(contexto), pronto = std::move(pronto)] {
        if (!l.cliente) l.cliente = std::make_unique<ClienteMedidor>(c.Endereco, c.Porta, c.Modelo, l.finalizando, l.tempos);
        QStringList linhas;
        const int r = l.cliente->UltimaMedicaoCadaTanque(linhas);
        const bool conectou = l.cliente->Conectado;
        QMetaObject::invokeMethod(qApp, [&l, contexto, pronto, conectou, r, linhas] {
            l.ocupada = false;
            if (conectou) l.existe = true;
            l.registreLog();
            if (contexto) pronto(conectou, r, linhas);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
    return true;
}

void TfrmTCP_MedicaoTanques::Finalize() {
    Ligacao& l = ligacao();
    if (!l.thread) return;
    frmMain().ProcessandoAbrirSemBarra(QString::fromUtf8("Finalizando conexão TCP com PEMU Medição, aguarde..."));
    l.finalizando = true;
    QMetaObject::invokeMethod(l.contexto, [&l] { l.cliente.reset(); }, Qt::BlockingQueuedConnection);
    l.thread->quit();
    l.thread->wait();
    delete l.thread;
    l.thread = nullptr;
    l.contexto = nullptr;
    l.existe = false;
    frmMain().ProcessandoFechar();
}
