#include "data/posses_estacao.h"

#include "common/estado.h"
#include "common/processos.h"
#include "data/bd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include <csignal>
#include <cerrno>

#include <unistd.h>

struct PossesEstacao::Estado {
    mutable std::mutex mutex;
    std::condition_variable acordar;
    std::set<QString> mantidas;
    std::set<QString> perdidas;
    QString dono;
    qint64 processoDono = 0;
    QString pasta, papel;
    std::atomic<int> validade{ValidadePadraoSegundos};
    bool parar = false;
    std::thread thread;
    std::function<void(const QString&, const OcupantePosse&)> aoPerder;
    QPointer<QObject> contexto;
};

namespace {

const QString SelecionePosse = QStringLiteral(
    "select DONO, MAQUINA, PROCESSO, PASTA, PAPEL, ESPACO, datediff(second from SINAL to current_timestamp) as IDADE, "
    "case when datediff(second from SINAL to current_timestamp) > VALIDADE then 1 else 0 end as VENCIDA "
    "from POSSES_ESTACAO where CHAVE = :CHAVE");

struct Linha {
    bool existe = false;
    bool vencida = false;
    QString dono;
    OcupantePosse ocupante;
};

// One statement in a transaction of its own on that connection, committed.
struct Comando {
    ConsultaPtr consulta;
    TransacaoPtr transacao;
    explicit Comando(Conexao* conexao) {
        if (conexao) BD().FB_CriarQueryConexao(conexao, consulta, transacao);
    }
    Consulta& operator*() { return *consulta; }
    Consulta* operator->() { return consulta.get(); }
    bool rode() { return BD().FB_ExecQueryProtegidoSilencioso(*consulta, *transacao); }
};

enum class Leitura { Lida, Falha };

Leitura leia(Conexao* conexao, const QString& chave, Linha& linha) {
    linha = Linha();
    Comando c(conexao);
    c->definaSQL(SelecionePosse);
    c->parametro("CHAVE", chave);
    if (!BD().FB_OpenQuery(*c)) return Leitura::Falha;
    if (!c->eof()) {
        linha.existe = true;
        linha.dono = c->campo("DONO").texto().trimmed();
        linha.vencida = c->campo("VENCIDA").inteiro() != 0;
        linha.ocupante.maquina = c->campo("MAQUINA").texto().trimmed();
        linha.ocupante.processo = c->campo("PROCESSO").inteiro64();
        linha.ocupante.pasta = c->campo("PASTA").texto().trimmed();
        linha.ocupante.papel = c->campo("PAPEL").texto().trimmed();
        linha.ocupante.espaco = c->campo("ESPACO").texto().trimmed();
        linha.ocupante.idadeSegundos = c->campo("IDADE").inteiro64();
    }
    c->feche();
    c.transacao->confirme();
    return Leitura::Lida;
}

QString maquinaDestaExecucao() { return frmMain().NomeMaquina.trimmed().left(64); }

// Whether the process is gone, as this process sees its own namespace: a process of another user
// (the kill refused) is there.
bool processoSumiu(qint64 processo) {
    if (::kill(pid_t(processo), 0) == 0) return !ProcessoVivo(processo);  // a zombie, or SIGKILL pending
    return errno == ESRCH;
}

// A holder on this machine whose processes this one sees and whose process is gone (or whose
// number this very process now has) holds nothing: it was killed. The same machine name is not
// enough: another container of this machine, a till in a process namespace of its own or a
// machine copied with its name have numbers of their own, which here may belong to nobody.
bool donoMortoNestaMaquina(const OcupantePosse& o) {
    if (o.maquina.compare(maquinaDestaExecucao(), Qt::CaseInsensitive) != 0) return false;
    const QString aqui = EspacoProcessosDestaExecucao();
    if (aqui.isEmpty() || o.espaco != aqui || o.processo <= 0) return false;
    return o.processo == qint64(::getpid()) || processoSumiu(o.processo);
}

void vincule(Consulta& q, const QString& chave, const QString& dono, const QString& pasta, const QString& papel,
             int validade) {
    q.parametro("CHAVE", chave);
    q.parametro("DONO", dono);
    q.parametro("MAQUINA", maquinaDestaExecucao());
    q.parametro("PROCESSO", int32_t(::getpid()));
    q.parametro("PASTA", QDir::toNativeSeparators(pasta).left(512));
    q.parametro("PAPEL", papel.left(64));
    q.parametro("VALIDADE", int32_t(validade));
    q.parametro("ESPACO", EspacoProcessosDestaExecucao().left(80));
}

// The claim on that connection: this run's already, taken now, held by another, or unknown.
ResultadoPosse tomeNa(Conexao* conexao, const QString& chave, const QString& dono, const QString& pasta,
                      const QString& papel, int validade, OcupantePosse* ocupante) {
    if (!conexao) return ResultadoPosse::Falha;
    // A race lost between the read and the change reads again: the winner is then named.
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        Linha linha;
        if (leia(conexao, chave, linha) != Leitura::Lida) return ResultadoPosse::Falha;
        if (!linha.existe) {
            Comando c(conexao);
            c->definaSQL(QStringLiteral(
                "insert into POSSES_ESTACAO (CHAVE, DONO, MAQUINA, PROCESSO, PASTA, PAPEL, VALIDADE, ESPACO, INICIO, "
                "SINAL) values (:CHAVE, :DONO, :MAQUINA, :PROCESSO, :PASTA, :PAPEL, :VALIDADE, :ESPACO, "
                "current_timestamp, current_timestamp)"));
            vincule(*c, chave, dono, pasta, papel, validade);
            if (c.rode() && c->linhasAfetadas() == 1) return ResultadoPosse::Tomada;
            if (c->erro().conexaoPerdida || c.transacao->erro().conexaoPerdida) return ResultadoPosse::Falha;
            continue;
        }
        if (linha.dono == dono) {
            Comando c(conexao);
            c->definaSQL(QStringLiteral("update POSSES_ESTACAO set SINAL = current_timestamp, VALIDADE = :VALIDADE "
                                        "where CHAVE = :CHAVE and DONO = :DONO"));
            c->parametro("VALIDADE", int32_t(validade));
            c->parametro("CHAVE", chave);
            c->parametro("DONO", dono);
            if (!c.rode()) return ResultadoPosse::Falha;
            if (c->linhasAfetadas() == 1) return ResultadoPosse::Tomada;
            continue;
        }
        const bool morto = donoMortoNestaMaquina(linha.ocupante);
        if (!linha.vencida && !morto) {
            if (ocupante) *ocupante = linha.ocupante;
            return ResultadoPosse::Ocupada;
        }
        // Taken over only from the holder read, and only while it is still expired (or dead here):
        // a slow holder that renewed meanwhile keeps it.
        Comando c(conexao);
        c->definaSQL(QStringLiteral(
            "update POSSES_ESTACAO set DONO = :DONO, MAQUINA = :MAQUINA, PROCESSO = :PROCESSO, PASTA = :PASTA, "
            "PAPEL = :PAPEL, VALIDADE = :VALIDADE, ESPACO = :ESPACO, INICIO = current_timestamp, "
            "SINAL = current_timestamp "
            "where CHAVE = :CHAVE and DONO = :ANTERIOR and "
            "(:MORTO = 1 or datediff(second from SINAL to current_timestamp) > VALIDADE)"));
        vincule(*c, chave, dono, pasta, papel, validade);
        c->parametro("ANTERIOR", linha.dono);
        c->parametro("MORTO", int32_t(morto ? 1 : 0));
        if (c.rode() && c->linhasAfetadas() == 1) return ResultadoPosse::Tomada;
        if (c->erro().conexaoPerdida || c.transacao->erro().conexaoPerdida) return ResultadoPosse::Falha;
    }
    Linha linha;
    if (leia(conexao, chave, linha) == Leitura::Lida && linha.existe && linha.dono != dono) {
        if (ocupante) *ocupante = linha.ocupante;
        return ResultadoPosse::Ocupada;
    }
    return ResultadoPosse::Falha;
}

void libereNa(Conexao* conexao, const QString& chave, const QString& dono) {
    if (!conexao) return;
    Comando c(conexao);
    c->definaSQL(QStringLiteral("delete from POSSES_ESTACAO where CHAVE = :CHAVE and DONO = :DONO"));
    c->parametro("CHAVE", chave);
    c->parametro("DONO", dono);
    c.rode();
}

}  // namespace

QString EspacoProcessosDestaExecucao() {
#ifdef Q_OS_LINUX
    QFile arquivoBoot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    const QString boot =
        arquivoBoot.open(QIODevice::ReadOnly) ? QString::fromLatin1(arquivoBoot.readAll()).trimmed() : QString();
    char espaco[128] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", espaco, sizeof espaco - 1);
    if (boot.isEmpty() || n <= 0) return {};
    return boot + u'/' + QString::fromLatin1(espaco, int(n));
#else
    return {};
#endif
}

QString DescrevaOcupantePosse(const OcupantePosse& o) {
    QString texto = o.papel.isEmpty() ? QStringLiteral("um processo") : o.papel;
    texto += QStringLiteral(" na máquina ") + (o.maquina.isEmpty() ? QStringLiteral("(sem nome)") : o.maquina);
    texto += QStringLiteral(" (processo %1").arg(o.processo);
    if (!o.pasta.isEmpty()) texto += QStringLiteral(", pasta ") + o.pasta;
    texto += QStringLiteral("), último sinal de vida há %1 s").arg(qMax<int64_t>(0, o.idadeSegundos));
    return texto;
}

PossesEstacao& PossesEstacao::instancia() {
    // Never destroyed: the renewal thread may still be ending when the static objects go.
    static PossesEstacao* p = new PossesEstacao;
    return *p;
}

PossesEstacao::PossesEstacao() : estado_(std::make_shared<Estado>()) {}

QString PossesEstacao::dono() const {
    std::lock_guard<std::mutex> trava(estado_->mutex);
    if (estado_->processoDono != qint64(::getpid())) {
        estado_->processoDono = ::getpid();
        estado_->dono = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        estado_->mantidas.clear();
        estado_->perdidas.clear();
    }
    return estado_->dono;
}

void PossesEstacao::definaIdentidade(const QString& pasta, const QString& papel) {
    std::lock_guard<std::mutex> trava(estado_->mutex);
    estado_->pasta = pasta;
    estado_->papel = papel;
}

void PossesEstacao::definaValidade(int segundos) { estado_->validade = qMax(1, segundos); }

int PossesEstacao::validade() const { return estado_->validade; }

ResultadoPosse PossesEstacao::tome(const QString& chave, OcupantePosse* ocupante) {
    QString pasta, papel;
    const QString meu = dono();
    {
        std::lock_guard<std::mutex> trava(estado_->mutex);
        pasta = estado_->pasta;
        papel = estado_->papel;
    }
    const ResultadoPosse r = tomeNa(BD().FB_ConexaoServerDaThread(), chave, meu, pasta, papel, validade(), ocupante);
    std::lock_guard<std::mutex> trava(estado_->mutex);
    if (r == ResultadoPosse::Tomada) {
        estado_->mantidas.insert(chave);
        estado_->perdidas.erase(chave);
    } else if (r == ResultadoPosse::Ocupada && estado_->mantidas.erase(chave)) {
        estado_->perdidas.insert(chave);
    }
    return r;
}

bool PossesEstacao::mantida(const QString& chave) const {
    std::lock_guard<std::mutex> trava(estado_->mutex);
    return estado_->mantidas.count(chave) > 0;
}

bool PossesEstacao::perdida(const QString& chave) const {
    std::lock_guard<std::mutex> trava(estado_->mutex);
    return estado_->perdidas.count(chave) > 0;
}

void PossesEstacao::libere(const QString& chave) {
    {
        std::lock_guard<std::mutex> trava(estado_->mutex);
        if (!estado_->mantidas.erase(chave)) return;
    }
    libereNa(BD().FB_ConexaoServerDaThread(), chave, dono());
}

void PossesEstacao::libereTodas() {
    std::set<QString> chaves;
    {
        std::lock_guard<std::mutex> trava(estado_->mutex);
        chaves.swap(estado_->mantidas);
    }
    Conexao* conexao = BD().FB_ConexaoServerDaThread();
    const QString meu = dono();
    for (const QString& chave : chaves) libereNa(conexao, chave, meu);
}

bool PossesEstacao::outraExecucaoVivaNestaMaquina() {
    Comando c(BD().FB_ConexaoServerDaThread());
    if (!c.consulta) return true;
    c->definaSQL(QStringLiteral(
        "select PROCESSO, ESPACO from POSSES_ESTACAO where MAQUINA = :MAQUINA and DONO <> :DONO and "
        "datediff(second from SINAL to current_timestamp) <= VALIDADE"));
    c->parametro("MAQUINA", maquinaDestaExecucao());
    c->parametro("DONO", dono());
    if (!BD().FB_OpenQuery(*c)) return true;
    // A fresh life sign lives unless its process is seen gone from here.
    bool viva = false;
    for (; !c->eof(); c->proximo()) {
        OcupantePosse o;
        o.maquina = maquinaDestaExecucao();
        o.processo = c->campo("PROCESSO").inteiro64();
        o.espaco = c->campo("ESPACO").texto().trimmed();
        if (!donoMortoNestaMaquina(o)) viva = true;
    }
    c->feche();
    c.transacao->confirme();
    return viva;
}

namespace {

// One renewal of every claim of the run on that connection; the ones found another's are dropped
// and told.
void renove(const std::shared_ptr<PossesEstacao::Estado>& estado, Conexao* conexao, const QString& dono) {
    std::set<QString> chaves;
    QString pasta, papel;
    {
        std::lock_guard<std::mutex> trava(estado->mutex);
        chaves = estado->mantidas;
        pasta = estado->pasta;
        papel = estado->papel;
    }
    for (const QString& chave : chaves) {
        OcupantePosse ocupante;
        if (tomeNa(conexao, chave, dono, pasta, papel, estado->validade, &ocupante) != ResultadoPosse::Ocupada)
            continue;
        std::function<void(const QString&, const OcupantePosse&)> aviso;
        QPointer<QObject> contexto;
        {
            std::lock_guard<std::mutex> trava(estado->mutex);
            if (!estado->mantidas.erase(chave)) continue;
            estado->perdidas.insert(chave);
            aviso = estado->aoPerder;
            contexto = estado->contexto;
        }
        if (aviso && contexto)
            QMetaObject::invokeMethod(contexto, [aviso, chave, ocupante] { aviso(chave, ocupante); },
                                      Qt::QueuedConnection);
    }
}

// The renewal thread: a connection of its own, made again after a loss.
void rodeRenovacao(std::shared_ptr<PossesEstacao::Estado> estado, QString dono) {
    ConexaoPtr conexao;
    std::unique_lock<std::mutex> trava(estado->mutex);
    while (!estado->parar) {
        const int intervaloMs = qMax(250, estado->validade * 1000 / 4);
        estado->acordar.wait_for(trava, std::chrono::milliseconds(intervaloMs), [&] { return estado->parar; });
        if (estado->parar) break;
        if (estado->mantidas.empty()) continue;
        trava.unlock();
        try {
            if (!conexao || !conexao->conectada()) conexao = BD().FB_ObterNovaConexaoSERVER();
            renove(estado, conexao.get(), dono);
            // A connection that lost its server is made again at the next renewal.
            if (!conexao->verifique()) conexao.reset();
        } catch (const ExcecaoBD&) {
            conexao.reset();
        }
        trava.lock();
    }
    trava.unlock();
    conexao.reset();
}

}  // namespace

void PossesEstacao::inicieRenovacao(std::function<void(const QString& chave, const OcupantePosse& ocupante)> aoPerder) {
    const QString meu = dono();
    std::lock_guard<std::mutex> trava(estado_->mutex);
    estado_->aoPerder = std::move(aoPerder);
    estado_->contexto = QCoreApplication::instance();
    if (estado_->thread.joinable()) return;
    estado_->parar = false;
    estado_->thread = std::thread(rodeRenovacao, estado_, meu);
}

void PossesEstacao::pare() {
    {
        std::lock_guard<std::mutex> trava(estado_->mutex);
        estado_->parar = true;
    }
    estado_->acordar.notify_all();
    if (estado_->thread.joinable()) estado_->thread.join();
    std::lock_guard<std::mutex> trava(estado_->mutex);
    estado_->parar = false;
}

void PossesEstacao::renoveAgora() { renove(estado_, BD().FB_ConexaoServerDaThread(), dono()); }
