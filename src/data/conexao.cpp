#include "data/conexao.h"

#include "common/processos.h"
#include "data/anexacao.h"
#include "data/consulta.h"
#include "data/consulta_impl.h"
#include "data/firebird_api.h"
#include "data/modelo_banco_novo.h"
#include "data/servidor_estacao.h"
#include "data/transacao.h"
#include "data/vigia_conexoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace Firebird;

namespace {

// Kept statements per connection: the hot ones of a sale and its closing, with room to spare.
constexpr int MaximoPreparadas = 64;

// Bumped by every change of the schema in the process.
std::atomic<uint64_t> g_geracaoEsquema{0};

// The connections holding kept statements, with the thread that kept them.
struct RegistroPreparadas {
    std::mutex trava;
    QHash<Conexao*, std::thread::id> fios;
};
RegistroPreparadas& registroPreparadas() {
    static RegistroPreparadas* r = new RegistroPreparadas;  // outlives static connections
    return *r;
}

// Each connection's attach number, beside it as its read transaction is.
struct Anexacoes {
    std::mutex trava;
    uint64_t ultima = 0;
    std::unordered_map<const Conexao*, uint64_t> porConexao;
};
Anexacoes& anexacoes() {
    static Anexacoes* a = new Anexacoes;  // outlives static connections
    return *a;
}

void numereAnexacao(const Conexao* conexao, bool anexada) {
    Anexacoes& a = anexacoes();
    std::lock_guard<std::mutex> trava(a.trava);
    if (anexada) a.porConexao[conexao] = ++a.ultima;
    else a.porConexao.erase(conexao);
}

}  // namespace

uint64_t NumeroAnexacao(const Conexao& conexao) {
    if (!conexao.conectada()) return 0;
    Anexacoes& a = anexacoes();
    std::lock_guard<std::mutex> trava(a.trava);
    const auto i = a.porConexao.find(&conexao);
    return i == a.porConexao.end() ? 0 : i->second;
}

Conexao::Conexao() = default;

namespace {

// The shared read transactions, kept beside their connections.
struct Leituras {
    std::mutex trava;
    std::unordered_map<const Conexao*, std::unique_ptr<Transacao>> porConexao;
};
Leituras& leituras() {
    static Leituras l;
    return l;
}

void libereLeitura(const Conexao* conexao) {
    std::unique_ptr<Transacao> t;
    {
        Leituras& l = leituras();
        std::lock_guard<std::mutex> trava(l.trava);
        const auto i = l.porConexao.find(conexao);
        if (i == l.porConexao.end()) return;
        t = std::move(i->second);
        l.porConexao.erase(i);
    }
}

}  // namespace

Conexao::~Conexao() {
    desconecte();
    if (anexo_) {  // the engine refused the detach: let the handle go all the same
        anexo_->release();
        anexo_ = nullptr;
    }
    padrao_.reset();
    libereLeitura(this);
    numereAnexacao(this, false);
    // Whatever is still bound outlives us: cut the ties.
    for (Consulta* c : std::vector<Consulta*>(consultas_.begin(), consultas_.end())) c->abandoneConexao();
    for (Transacao* t : std::vector<Transacao*>(transacoes_.begin(), transacoes_.end())) t->definaConexao(nullptr);
    descartePreparadas();
    RegistroPreparadas& r = registroPreparadas();
    std::lock_guard<std::mutex> trava(r.trava);
    r.fios.remove(this);
}

Transacao& Conexao::transacaoPadrao() {
    if (!padrao_) {
        padrao_ = std::make_unique<Transacao>(this);
        padrao_->AutoCommit = true;
    }
    return *padrao_;
}

Transacao& Conexao::transacaoLeitura() {
    Leituras& l = leituras();
    std::lock_guard<std::mutex> trava(l.trava);
    std::unique_ptr<Transacao>& t = l.porConexao[this];
    if (!t) {
        t = std::make_unique<Transacao>(this);
        t->SomenteLeitura = true;
    }
    return *t;
}

bool Conexao::conecte() { return anexe(false); }

bool Conexao::crieBanco() { return anexe(true); }

bool Conexao::conecteDefinindoEscritaSincrona(bool sincrona) { return anexe(false, sincrona ? 1 : 0); }

int Conexao::escritaSincrona() {
    if (!anexo_) return -1;
    const unsigned char itens[] = {isc_info_forced_writes, isc_info_end};
    unsigned char resposta[16] = {};
    fb::Status st;
    anexo_->getInfo(&st, sizeof itens, itens, sizeof resposta, resposta);
    if (st.falhou() || resposta[0] != isc_info_forced_writes) return -1;
    const int tamanho = resposta[1] | (resposta[2] << 8);
    if (tamanho < 1 || tamanho > 4) return -1;
    // A little-endian integer of the length given.
    int64_t valor = 0;
    for (int i = tamanho - 1; i >= 0; --i) valor = (valor << 8) | resposta[3 + i];
    return valor != 0 ? 1 : 0;
}

bool Conexao::anexe(bool criar, int escritaSincrona) {
    erro_.limpe();
    if (anexo_ && !desconecte()) return false;
    const bool remota = this->remota();
    // A file of a station that goes through its server is reached there (data/servidor_estacao.h).
    pelaEstacao_ = !remota && !EstacaoDoServidorBanco().isEmpty();
    if (vigiada() && VigiaConexoes::instancia().semResposta(bancoVigiado())) {
        erro_ = ErroBD::doPrograma(QStringLiteral("Servidor de banco de dados sem resposta"));
        erro_.conexaoPerdida = true;
        return false;
    }
    QString banco = BancoDados, usuario = Usuario, senha = Senha;
    if (pelaEstacao_) {
        AcessoServidorBanco acesso;
        QString motivo;
        if (!AcesseServidorBanco(BancoDados, acesso, motivo)) {
            erro_ = ErroBD::doPrograma(motivo);
            erro_.conexaoPerdida = true;
            return false;
        }
        banco = acesso.banco;
        usuario = QStringLiteral("SYSDBA");
        senha = acesso.senha;
    }
    if (criar && !remota && !pelaEstacao_ && !semModelo_) {
        const QString pasta = PastaModelosBancoNovo();
        if (!pasta.isEmpty() && !QFileInfo::exists(banco) &&
            crieDoModelo(pasta, EscritaSincrona ? escritaSincrona : 0))
            return true;
        erro_.limpe();  // the engine makes it, and says why when it cannot
    }
    // A server machine cut off the network would hold the attach for minutes in the TCP connect,
    // which the client library's timeout does not bound.
    if (vigiada() && VigiaConexoes::AlcanceServidor(banco) == VigiaConexoes::Alcance::Silencio) {
        erro_ = ErroBD::doPrograma(QStringLiteral("Servidor de banco de dados sem resposta"));
        erro_.conexaoPerdida = true;
        VigiaConexoes::instancia().perdido(bancoVigiado());
        return false;
    }
    fb::Status st;
    IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    if (st.falhou()) {
        erro_ = st.erro();
        return false;
    }
    // Names and paths go as UTF-8; the engine converts the path to the server's own encoding.
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    dpb->insertString(&st, isc_dpb_user_name, usuario.toUtf8().constData());
    if (!senha.isEmpty()) dpb->insertString(&st, isc_dpb_password, senha.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    // The client's own default would hold the till for minutes on a server that does not answer.
    if (vigiada()) dpb->insertInt(&st, isc_dpb_connect_timeout, PrazoConexaoSegundos);
    if (criar) {
        dpb->insertInt(&st, isc_dpb_page_size, TamanhoPagina);
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
        if (!EscritaSincrona) escritaSincrona = 0;
    }
    if (escritaSincrona >= 0) dpb->insertInt(&st, isc_dpb_force_write, escritaSincrona);
    if (st.falhou()) {
        erro_ = st.erro();
        dpb->dispose();
        return false;
    }
    const QByteArray alvo = banco.toUtf8();
    const unsigned tamanho = dpb->getBufferLength(&st);
    const unsigned char* buffer = dpb->getBuffer(&st);
    anexo_ = criar ? fb::provedor()->createDatabase(&st, alvo.constData(), tamanho, buffer)
                   : fb::provedor()->attachDatabase(&st, alvo.constData(), tamanho, buffer);
    dpb->dispose();
    if (st.falhou()) {
        erro_ = st.erro();
        if (anexo_) anexo_->release();
        anexo_ = nullptr;
        if (vigiada() && erro_.conexaoPerdida) VigiaConexoes::instancia().perdido(bancoVigiado());
        return false;
    }
    numereAnexacao(this, true);
    // The engine in this process has its database file open without close-on-exec: a program
    // started later would keep the file and its lock, and the next reopen of it here would fail.
    if (!remota && !pelaEstacao_) MarqueArquivosAbertosFecharNoExec();
    return true;
}

bool Conexao::crieDoModelo(const QString& pasta, int escritaSincrona) {
    const QString modelo = ArquivoModeloBancoNovo(pasta, Usuario, TamanhoPagina, escritaSincrona,
                                                  QByteArray::number(fb::util()->getClientVersion()));
    if (!QFileInfo::exists(modelo)) {
        // Made under a name of this process's and renamed whole: a process copying it never
        // finds it half made.
        const QString provisorio = modelo + u'.' + QString::number(QCoreApplication::applicationPid());
        Conexao m;
        m.BancoDados = provisorio;
        m.Usuario = Usuario;
        m.Senha = Senha;
        m.TamanhoPagina = TamanhoPagina;
        m.semModelo_ = true;
        QFile::remove(provisorio);
        const bool feito = QDir().mkpath(pasta) && m.anexe(true, escritaSincrona) && m.desconecte();
        if (!feito || ::rename(QFile::encodeName(provisorio).constData(), QFile::encodeName(modelo).constData()) != 0) {
            QFile::remove(provisorio);
            return false;
        }
    }
    if (!CopieModeloBancoNovo(modelo, BancoDados)) return false;
    if (anexe(false)) return true;
    QFile::remove(BancoDados);
    return false;
}

bool Conexao::remota() const {
    // A plain path ("/..." or a drive "C:\...") is opened in this process.
    const qsizetype doisPontos = BancoDados.indexOf(u':');
    return doisPontos > 1 && !BancoDados.startsWith(u'/');
}

VigiaConexoes::Banco Conexao::bancoVigiado() const { return {BancoDados, Usuario, Senha, pelaEstacao_}; }

void Conexao::libereDependentes() {
    for (Consulta* c : consultas_) c->abandonePreparo();
    for (Transacao* t : transacoes_) t->encerrePelaConexao();
    descartePreparadas();
}

void Conexao::descartePreparadas() {
    if (preparadas_.isEmpty()) return;
    ChamadaServidor chamada(this);
    for (const std::shared_ptr<PreparadaGuardada>& p : std::as_const(preparadas_)) p->libere();
    preparadas_.clear();
}

void Conexao::confiraGeracaoPreparadas() {
    const uint64_t atual = g_geracaoEsquema.load();
    if (geracaoPreparadas_ == atual) return;
    descartePreparadas();
    geracaoPreparadas_ = atual;
}

bool Conexao::tomePreparada(const QByteArray& texto, PreparadaGuardada& destino) {
    confiraGeracaoPreparadas();
    auto it = preparadas_.find(texto);
    if (it == preparadas_.end()) return false;
    destino = std::move(*it.value());
    preparadas_.erase(it);
    return true;
}

void Conexao::guardePreparada(const QByteArray& texto, PreparadaGuardada&& guardada) {
    confiraGeracaoPreparadas();
    if (!anexo_ || preparadas_.size() >= MaximoPreparadas) {
        ChamadaServidor chamada(this);
        guardada.libere();
        return;
    }
    preparadas_.insert(texto, std::make_shared<PreparadaGuardada>(std::move(guardada)));
    RegistroPreparadas& r = registroPreparadas();
    std::lock_guard<std::mutex> trava(r.trava);
    r.fios.insert(this, std::this_thread::get_id());
}

uint64_t GeracaoEsquemaProcesso() { return g_geracaoEsquema.load(); }

void Conexao::descartePreparadasMudancaEsquema() {
    ++g_geracaoEsquema;
    std::vector<Conexao*> doFio;
    {
        RegistroPreparadas& r = registroPreparadas();
        std::lock_guard<std::mutex> trava(r.trava);
        for (auto it = r.fios.begin(); it != r.fios.end();)
            if (it.value() == std::this_thread::get_id()) {
                doFio.push_back(it.key());
                it = r.fios.erase(it);
            } else {
                ++it;
            }
    }
    for (Conexao* c : doFio) c->confiraGeracaoPreparadas();
}

bool Conexao::desconecte() {
    if (!anexo_) return true;
    libereDependentes();
    fb::Status st;
    {
        ChamadaServidor chamada(this);
        anexo_->detach(&st);
    }
    if (!st.falhou()) {  // detach released the handle
        anexo_ = nullptr;
        return true;
    }
    erro_ = st.erro();
    if (erro_.conexaoPerdida) {
        anexo_->release();
        anexo_ = nullptr;
        return true;
    }
    return false;
}

bool Conexao::verifique() {
    if (!anexo_) return false;
    ChamadaServidor chamada(this);
    fb::Status st;
    anexo_->ping(&st);
    if (st.falhou()) {
        erro_ = st.erro();
        return false;
    }
    return true;
}

void Conexao::notifiqueErro(ErroBD& erro, const QStringList& sql) {
    if (erro.conexaoPerdida && vigiada()) VigiaConexoes::instancia().perdido(bancoVigiado());
    if (!tratador_) return;
    // The handler may wait for the operator and reconnect meanwhile: that is no call on the
    // server, and what it runs is watched as calls of their own.
    const int chamadas = chamadas_;
    const bool vigiada = chamadaVigiada_ != 0;
    if (vigiada) VigiaConexoes::instancia().termine(chamadaVigiada_);
    chamadas_ = 0;
    chamadaVigiada_ = 0;
    tratador_(*this, erro, sql);
    chamadas_ = chamadas;
    if (vigiada && anexo_) chamadaVigiada_ = VigiaConexoes::instancia().comece(anexo_, bancoVigiado());
}

ChamadaServidor::ChamadaServidor(Conexao* conexao) : conexao_(conexao) {
    if (!conexao_ || conexao_->chamadas_++ > 0 || !conexao_->anexo_ || !conexao_->vigiada()) return;
    conexao_->chamadaVigiada_ = VigiaConexoes::instancia().comece(
        conexao_->anexo_, conexao_->bancoVigiado());
}

ChamadaServidor::~ChamadaServidor() {
    if (!conexao_ || --conexao_->chamadas_ > 0 || !conexao_->chamadaVigiada_) return;
    VigiaConexoes::instancia().termine(conexao_->chamadaVigiada_);
    conexao_->chamadaVigiada_ = 0;
}
