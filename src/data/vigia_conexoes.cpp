#include "data/vigia_conexoes.h"

#include "data/firebird_api.h"
#include "data/servidor_estacao.h"

#include <chrono>
#include <cstdlib>
#include <utility>

using namespace Firebird;

namespace {

int64_t agoraVigiaMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A silent mark that nobody renews (the watch held up) stops counting after this long; the watch
// renews it at every question, well before that.
constexpr int64_t ValidadeSilencioMs =
    2 * (VigiaConexoes::PrazoSondagemSegundos * 1000 + VigiaConexoes::IntervaloSondagemMs);

// Whether the server of a database answers: a new attachment within the bound. A refusal (a file
// missing, a wrong password) is an answer too.
bool servidorResponde(VigiaConexoes::Banco banco) {
    // A plain path of a station reached through its server is asked there (data/servidor_estacao.h).
    if (banco.pelaEstacao) {
        AcessoServidorBanco acesso;
        QString motivo;
        if (!AcesseServidorBanco(banco.caminho, acesso, motivo)) return false;
        banco = {acesso.banco, QStringLiteral("SYSDBA"), acesso.senha};
    }
    fb::Status st;
    IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    if (st.falhou()) return false;
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    dpb->insertString(&st, isc_dpb_user_name, banco.usuario.toUtf8().constData());
    if (!banco.senha.isEmpty()) dpb->insertString(&st, isc_dpb_password, banco.senha.toUtf8().constData());
    dpb->insertInt(&st, isc_dpb_connect_timeout, VigiaConexoes::PrazoSondagemSegundos);
    if (st.falhou()) {
        dpb->dispose();
        return false;
    }
    const QByteArray caminho = banco.caminho.toUtf8();
    const unsigned tamanho = dpb->getBufferLength(&st);
    const unsigned char* buffer = dpb->getBuffer(&st);
    IAttachment* anexo = fb::provedor()->attachDatabase(&st, caminho.constData(), tamanho, buffer);
    dpb->dispose();
    if (st.falhou()) {
        if (anexo) anexo->release();
        return !st.erro().conexaoPerdida;
    }
    // Let go without a word to the server: should it freeze right now, a detach would wait with it.
    fb::Status corte;
    anexo->cancelOperation(&corte, fb_cancel_abort);
    fb::Status fim;
    anexo->detach(&fim);
    if (fim.falhou()) anexo->release();
    return true;
}

}  // namespace

VigiaConexoes& VigiaConexoes::instancia() {
    // Never destroyed: connections may end after the static objects; the thread ends at exit.
    static VigiaConexoes* vigia = new VigiaConexoes;
    return *vigia;
}

void VigiaConexoes::definaAvisador(Avisador avisador) {
    std::lock_guard<std::mutex> trava(mutexAviso_);
    avisador_ = std::move(avisador);
}

void VigiaConexoes::avise(Aviso aviso, const QString& banco) {
    std::lock_guard<std::mutex> trava(mutexAviso_);
    if (avisador_) avisador_(aviso, banco);
}

void VigiaConexoes::inicieThread() {
    if (thread_.joinable() || parar_) return;
    thread_ = std::thread([this] { rode(); });
    // Before the client library's own end, which must find no question under way.
    std::atexit([] { VigiaConexoes::instancia().pare(); });
}

uint64_t VigiaConexoes::comece(IAttachment* anexo, const Banco& banco) {
    anexo->addRef();
    std::lock_guard<std::mutex> trava(mutex_);
    inicieThread();
    const uint64_t id = proxima_++;
    chamadas_.emplace(id, Chamada{anexo, banco, agoraVigiaMs()});
    return id;
}

void VigiaConexoes::termine(uint64_t chamada) {
    IAttachment* anexo = nullptr;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        const auto it = chamadas_.find(chamada);
        if (it == chamadas_.end()) return;  // cut: the watch let its reference go
        anexo = it->second.anexo;
        chamadas_.erase(it);
    }
    anexo->release();
}

void VigiaConexoes::perdido(const Banco& banco) {
    {
        std::lock_guard<std::mutex> trava(mutex_);
        if (!perdidos_.count(banco.caminho)) perdidos_.emplace(banco.caminho, Perdido{banco, agoraVigiaMs()});
        inicieThread();
    }
    acordar_.notify_all();
}

bool VigiaConexoes::silencioso(const QString& banco, int64_t agora) const {
    const auto it = perdidos_.find(banco);
    return it != perdidos_.end() && agora - it->second.ultimaFalha < ValidadeSilencioMs;
}

bool VigiaConexoes::semResposta(const QString& banco) {
    std::lock_guard<std::mutex> trava(mutex_);
    return silencioso(banco, agoraVigiaMs());
}

void VigiaConexoes::pare() {
    {
        std::lock_guard<std::mutex> trava(mutex_);
        parar_ = true;
    }
    acordar_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

// The attachments of those calls are cut outside the lock; each cut call is forgotten here, its
// reference let go by the watch.
void VigiaConexoes::corte(std::unique_lock<std::mutex>& trava, const std::vector<uint64_t>& ids) {
    std::vector<std::pair<IAttachment*, QString>> cortes;
    for (uint64_t id : ids) {
        const auto it = chamadas_.find(id);
        if (it == chamadas_.end()) continue;
        cortes.emplace_back(it->second.anexo, it->second.banco.caminho);
        chamadas_.erase(it);
    }
    if (cortes.empty()) return;
    trava.unlock();
    for (const auto& [anexo, banco] : cortes) {
        fb::Status st;
        anexo->cancelOperation(&st, fb_cancel_abort);
        anexo->release();
    }
    trava.lock();
    QString avisado;
    for (const auto& [anexo, banco] : cortes) {
        if (banco == avisado) continue;
        avisado = banco;
        avise(Aviso::ChamadaCortada, banco);
    }
}

void VigiaConexoes::rode() {
    std::unique_lock<std::mutex> trava(mutex_);
    while (!parar_) {
        acordar_.wait_for(trava, std::chrono::milliseconds(250), [this] { return parar_; });
        if (parar_) break;
        int64_t agora = agoraVigiaMs();
        // Calls to a silent server are cut at once; a call that waited too long gets its server
        // asked, once per limit.
        std::vector<uint64_t> cortar;
        std::map<QString, Banco> perguntar;
        for (auto& [id, c] : chamadas_) {
            if (silencioso(c.banco.caminho, agora)) {
                cortar.push_back(id);
            } else if (agora - c.desde >= LimiteChamadaMs && agora - c.sondadaEm >= LimiteChamadaMs) {
                c.sondadaEm = agora;
                perguntar.emplace(c.banco.caminho, c.banco);
            }
        }
        corte(trava, cortar);
        for (const auto& [caminho, p] : perdidos_)
            if (agora - p.sondadoEm >= IntervaloSondagemMs) perguntar.emplace(caminho, p.banco);
        for (const auto& [caminho, banco] : perguntar) {
            if (parar_) break;
            trava.unlock();
            const bool responde = servidorResponde(banco);
            trava.lock();
            agora = agoraVigiaMs();
            const auto it = perdidos_.find(caminho);
            if (responde) {
                if (it == perdidos_.end()) continue;
                perdidos_.erase(it);
                avise(Aviso::ServidorResponde, caminho);
                continue;
            }
            if (it == perdidos_.end()) {
                perdidos_.emplace(caminho, Perdido{banco, agora, agora});
            } else {
                it->second.ultimaFalha = agora;
                it->second.sondadoEm = agora;
            }
            std::vector<uint64_t> esperando;
            for (const auto& [id, c] : chamadas_)
                if (c.banco.caminho == caminho) esperando.push_back(id);
            corte(trava, esperando);
        }
    }
}
