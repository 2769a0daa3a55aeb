#include "data/vigia_conexoes.h"

#include "data/conexao.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <vector>

namespace {

int64_t agoraMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool sondePadrao(const QString& banco, const QString& usuario, const QString& senha) {
    Conexao c;
    c.BancoDados = banco;
    c.Usuario = usuario;
    c.Senha = senha;
    c.naoVigiar();
    const bool ok = c.conecte();
    c.desconecte();
    return ok;
}

}  // namespace

VigiaConexoes& VigiaConexoes::instancia() {
    static VigiaConexoes vigia;
    return vigia;
}

VigiaConexoes::VigiaConexoes() : sonde(sondePadrao) {}

VigiaConexoes::~VigiaConexoes() {
    {
        std::lock_guard<std::mutex> trava(mutex_);
        parar_ = true;
    }
    acordar_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void VigiaConexoes::registre(Conexao* conexao) {
    std::lock_guard<std::mutex> trava(mutex_);
    conexoes_[conexao] = {conexao->BancoDados, conexao->Usuario, conexao->Senha};
    if (!thread_.joinable()) thread_ = std::thread([this] { rode(); });
}

void VigiaConexoes::esqueca(Conexao* conexao) {
    std::lock_guard<std::mutex> trava(mutex_);
    conexoes_.erase(conexao);
}

bool VigiaConexoes::semResposta(const QString& banco) {
    // A watch that stopped asking (its thread held up) no longer vouches for the silence.
    constexpr int64_t Validade = 2 * (Conexao::PrazoConexaoSegundos * 1000 + IntervaloSondagemMs);
    std::lock_guard<std::mutex> trava(mutex_);
    const auto it = perdidos_.find(banco);
    return it != perdidos_.end() && agoraMs() - it->second.ultimaFalha < Validade;
}

void VigiaConexoes::noPrincipal(std::function<void()> acao) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(app, std::move(acao), Qt::QueuedConnection);
}

void VigiaConexoes::rode() {
    std::unique_lock<std::mutex> trava(mutex_);
    while (!parar_) {
        acordar_.wait_for(trava, std::chrono::milliseconds(250));
        if (parar_) break;
        trava.unlock();
        verifique();
        sondePerdidos();
        trava.lock();
    }
}

// Calls that wait too long: the server is asked, outside the lock (the question may take the
// whole connection timeout), and the connection is cut only when it is still in that same call.
void VigiaConexoes::verifique() {
    struct Suspeita {
        Conexao* conexao;
        int64_t desde;
        Credenciais credenciais;
    };
    std::vector<Suspeita> suspeitas;
    const int64_t agora = agoraMs();
    {
        std::lock_guard<std::mutex> trava(mutex_);
        for (const auto& [conexao, credenciais] : conexoes_) {
            const int64_t desde = conexao->chamadaDesde();
            if (desde > 0 && agora - desde >= LimiteChamadaMs && agora - conexao->sondadaEm() >= LimiteChamadaMs)
                suspeitas.push_back({conexao, desde, credenciais});
        }
    }
    for (const Suspeita& s : suspeitas) {
        const bool responde = sonde(s.credenciais.banco, s.credenciais.usuario, s.credenciais.senha);
        std::lock_guard<std::mutex> trava(mutex_);
        const auto it = conexoes_.find(s.conexao);
        if (it == conexoes_.end() || s.conexao->chamadaDesde() != s.desde) continue;
        s.conexao->marqueSondada(agoraMs());
        if (responde) continue;  // a long statement on a server that answers: let it run
        s.conexao->interrompa();
        Credenciais perdido = s.credenciais;
        perdido.ultimaFalha = agoraMs();
        perdidos_[perdido.banco] = perdido;
        Conexao* cortada = s.conexao;
        noPrincipal([this, cortada] {
            if (aoInterromper) aoInterromper(cortada);
        });
    }
}

void VigiaConexoes::sondePerdidos() {
    std::map<QString, Credenciais> perdidos;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        perdidos = perdidos_;
    }
    for (const auto& [banco, c] : perdidos) {
        const int64_t inicio = agoraMs();
        if (sonde(banco, c.usuario, c.senha)) {
            {
                std::lock_guard<std::mutex> trava(mutex_);
                perdidos_.erase(banco);
            }
            noPrincipal([this, banco] {
                if (aoResponderDeNovo) aoResponderDeNovo(banco);
            });
            continue;
        }
        {
            std::lock_guard<std::mutex> trava(mutex_);
            const auto it = perdidos_.find(banco);
            if (it != perdidos_.end()) it->second.ultimaFalha = agoraMs();
        }
        // A refusal comes at once: the next question waits its interval.
        const int64_t resta = IntervaloSondagemMs - (agoraMs() - inicio);
        if (resta > 0) {
            std::unique_lock<std::mutex> trava(mutex_);
            acordar_.wait_for(trava, std::chrono::milliseconds(resta), [this] { return parar_; });
            if (parar_) return;
        }
    }
}
