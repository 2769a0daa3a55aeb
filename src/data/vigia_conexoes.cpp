#include "data/vigia_conexoes.h"

#include "data/firebird_api.h"
#include "data/servidor_estacao.h"

#include <QUrl>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The host and port of a network database string; false for a plain path.
bool enderecoDoBanco(const QString& banco, QString& host, QString& porta) {
    porta = QStringLiteral("3050");
    for (const char* esquema : {"inet://", "inet4://", "inet6://"}) {
        if (!banco.startsWith(QLatin1String(esquema), Qt::CaseInsensitive)) continue;
        const QUrl url(QStringLiteral("tcp://") + banco.mid(int(qstrlen(esquema))));
        host = url.host();
        if (url.port() > 0) porta = QString::number(url.port());
        return !host.isEmpty();
    }
    QString resto = banco;
    if (resto.startsWith(u'[')) {  // "[::1]/port:path"
        const qsizetype fim = resto.indexOf(u']');
        if (fim < 0) return false;
        host = resto.mid(1, fim - 1);
        resto = resto.mid(fim + 1);
        if (!resto.startsWith(u'/') && !resto.startsWith(u':')) return false;
    } else {
        const qsizetype doisPontos = resto.indexOf(u':');
        // A plain path ("/...", "C:\...") has no host.
        if (doisPontos <= 1 || resto.startsWith(u'/')) return false;
        const qsizetype barra = resto.left(doisPontos).indexOf(u'/');
        host = resto.left(barra >= 0 ? barra : doisPontos);
        resto = resto.mid(host.size());
    }
    if (resto.startsWith(u'/')) {
        const qsizetype doisPontos = resto.indexOf(u':');
        if (doisPontos < 0) return false;
        porta = resto.mid(1, doisPontos - 1);
        // The client's default service name is its default port.
        if (porta.compare(QLatin1String("gds_db"), Qt::CaseInsensitive) == 0) porta = QStringLiteral("3050");
    }
    return !host.isEmpty() && !porta.isEmpty();
}

// The server a database is served by: the station's own for its files, else host and port.
QString chaveServidor(const VigiaConexoes::Banco& banco) {
    if (banco.pelaEstacao) return QStringLiteral("estacao:") + EstacaoDoServidorBanco();
    QString host, porta;
    if (!enderecoDoBanco(banco.caminho, host, porta)) return banco.caminho;
    return host.toLower() + u'/' + porta;
}

// Whether the server of a database answers: its port within the TCP bound, then a new attachment
// within the question's bound. A refusal (a file missing, a wrong password) is an answer too.
bool servidorResponde(VigiaConexoes::Banco banco) {
    // A plain path of a station reached through its server is asked there (data/servidor_estacao.h).
    if (banco.pelaEstacao) {
        AcessoServidorBanco acesso;
        QString motivo;
        if (!AcesseServidorBanco(banco.caminho, acesso, motivo)) return false;
        banco = {acesso.banco, QStringLiteral("SYSDBA"), acesso.senha};
    }
    switch (VigiaConexoes::AlcanceServidor(banco.caminho)) {
    case VigiaConexoes::Alcance::Silencio:
    case VigiaConexoes::Alcance::Recusa: return false;
    case VigiaConexoes::Alcance::Responde:
    case VigiaConexoes::Alcance::Desconhecido: break;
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

VigiaConexoes::Alcance VigiaConexoes::AlcanceServidor(const QString& banco, int limiteMs) {
    QString host, porta;
    if (!enderecoDoBanco(banco, host, porta)) return Alcance::Desconhecido;
    addrinfo dica{};
    dica.ai_socktype = SOCK_STREAM;
    dica.ai_flags = AI_ADDRCONFIG;
    addrinfo* enderecos = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), porta.toUtf8().constData(), &dica, &enderecos) != 0 || !enderecos)
        return Alcance::Desconhecido;
    const auto inicio = std::chrono::steady_clock::now();
    // Any address that answers is an answer; one silent holds the client library's connect, which
    // tries them in turn, even when another refuses.
    Alcance alcance = Alcance::Desconhecido;
    for (addrinfo* a = enderecos; a && alcance != Alcance::Responde; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) continue;
        int erro = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        if (erro == EINPROGRESS) {
            const auto passado = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - inicio)
                                     .count();
            pollfd p{fd, POLLOUT, 0};
            int r;
            do r = ::poll(&p, 1, int(std::max<int64_t>(0, limiteMs - passado)));
            while (r < 0 && errno == EINTR);
            socklen_t tamanho = sizeof erro;
            if (r <= 0) erro = ETIMEDOUT;
            else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0) erro = errno;
        }
        ::close(fd);
        if (erro == 0) alcance = Alcance::Responde;
        else if (erro == ECONNREFUSED || erro == ENETUNREACH || erro == EHOSTUNREACH) {
            if (alcance == Alcance::Desconhecido) alcance = Alcance::Recusa;
        } else {
            alcance = Alcance::Silencio;
        }
    }
    ::freeaddrinfo(enderecos);
    return alcance;
}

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
    chamadas_.emplace(id, Chamada{anexo, banco, agoraVigiaMs(), 0, chaveServidor(banco)});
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

bool VigiaConexoes::silencioso(const Banco& banco, int64_t agora) const {
    const auto it = perdidos_.find(banco.caminho);
    if (it != perdidos_.end() && agora - it->second.ultimaFalha < ValidadeSilencioMs) return true;
    const auto mudo = mudos_.find(chaveServidor(banco));
    return mudo != mudos_.end() && agora - mudo->second < ValidadeSilencioMs;
}

bool VigiaConexoes::semResposta(const Banco& banco) {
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
            if (silencioso(c.banco, agora)) {
                cortar.push_back(id);
            } else if (agora - c.desde >= LimiteChamadaMs && agora - c.sondadaEm >= LimiteChamadaMs) {
                c.sondadaEm = agora;
                perguntar.emplace(c.banco.caminho, c.banco);
            }
        }
        corte(trava, cortar);
        for (const auto& [caminho, p] : perdidos_)
            if (agora - p.sondadoEm >= IntervaloSondagemMs) perguntar.emplace(caminho, p.banco);
        // One question per server a round: its databases share its answer.
        std::map<QString, bool> respostas;
        for (const auto& [caminho, banco] : perguntar) {
            if (parar_) break;
            const QString servidor = chaveServidor(banco);
            bool responde;
            if (const auto r = respostas.find(servidor); r != respostas.end()) {
                responde = r->second;
            } else {
                trava.unlock();
                responde = servidorResponde(banco);
                trava.lock();
                respostas.emplace(servidor, responde);
            }
            agora = agoraVigiaMs();
            const auto it = perdidos_.find(caminho);
            if (responde) {
                mudos_.erase(servidor);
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
            mudos_[servidor] = agora;
            // Every call waiting on that server, whatever its database.
            std::vector<uint64_t> esperando;
            for (const auto& [id, c] : chamadas_)
                if (c.servidor == servidor) esperando.push_back(id);
            corte(trava, esperando);
        }
    }
}
