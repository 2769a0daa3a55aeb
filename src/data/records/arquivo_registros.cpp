#include "data/records/arquivo_registros.h"

#include "common/arquivo_substituto.h"
#include "data/records/diario_registros.h"

#include <QFile>

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

int64_t ArquivoRegistros::registrosPorBloco() const {
    // About 256 KiB per block: few system calls when a large file opens or closes a place.
    return std::max<int64_t>(1, (256 * 1024) / tamanhoRegistro());
}

namespace {

// The locks between the openings of a record file, of the one kind every lock of the program is
// (open-file-description locks, common/arquivos.h): a reader holds the records shared for as long
// as its open lasts; a change holds the whole file alone. A writer first takes the byte past any
// record the file can hold, which a new reader must pass and leaves at once, so that a stream of
// readers that overlap one another never keeps a writer out.
constexpr off_t ByteIntencao = off_t(1) << 62;
// A move of a large file takes well under a second; a lock held longer than this belongs to a
// till that hangs, and the opening gives up rather than freeze its own till.
constexpr int EsperaTravaMs = 10000;

enum class ResultadoTrava { Tomada, Ocupada, SemSuporte };

// What was written through the descriptor, on the disk.
bool sincronizeDescritor(int fd) {
    int r;
    do r = ::fdatasync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

void libereMudancasDoPasso();
bool acessoDoSistema();

ResultadoTrava trave(int fd, short tipo, off_t inicio, off_t tamanho) {
    struct flock t {};
    t.l_type = tipo;
    t.l_whence = SEEK_SET;
    t.l_start = inicio;
    t.l_len = tamanho;
    int r;
    do r = ::fcntl(fd, F_OFD_SETLK, &t);
    while (r != 0 && errno == EINTR);
    if (r == 0) return ResultadoTrava::Tomada;
    return errno == EAGAIN || errno == EACCES ? ResultadoTrava::Ocupada : ResultadoTrava::SemSuporte;
}

// Tries until the lock is had or the time runs out, in pauses that grow from a fraction of a
// millisecond: a reader waits about as long as the writer's move. A file system without locks
// cannot exclude anyone, and the access goes on as it always did.
// The time counts from the first refusal: a lock had at once never reads the clock.
bool aguardeTrava(int fd, short tipo, off_t inicio, off_t tamanho, QElapsedTimer& desde) {
    auto pausa = std::chrono::microseconds(100);
    for (;;) {
        const ResultadoTrava r = trave(fd, tipo, inicio, tamanho);
        if (r != ResultadoTrava::Ocupada) return true;
        if (!desde.isValid()) desde.start();
        else if (desde.elapsed() >= EsperaTravaMs) return false;
        std::this_thread::sleep_for(pausa);
        pausa = std::min<std::chrono::microseconds>(pausa * 2, std::chrono::milliseconds(5));
    }
}

// The records and the byte of intent in one take (no writer has begun), then the byte let go: a
// writer that comes next waits only for the readers already in.
bool travePraLeitura(int fd) {
    QElapsedTimer desde;
    if (!aguardeTrava(fd, F_RDLCK, 0, ByteIntencao + 1, desde)) return false;
    trave(fd, F_UNLCK, ByteIntencao, 1);
    return true;
}

bool travePraMudanca(int fd) {
    QElapsedTimer desde;
    if (!aguardeTrava(fd, F_WRLCK, ByteIntencao, 1, desde)) return false;
    if (aguardeTrava(fd, F_WRLCK, 0, 0, desde)) return true;
    trave(fd, F_UNLCK, 0, 0);
    return false;
}

bool haDiario(const QString& nome) {
    return ::access(QFile::encodeName(DiarioRegistros::nomeDiario(nome)).constData(), F_OK) == 0;
}

void desfacaAbandonado(const QString& nome, ArquivoRegistros& arquivo);

// What tells one state of a file from another: device, inode, size, change and modification times.
struct Identidade {
    dev_t dispositivo = 0;
    ino_t inode = 0;
    off_t tamanho = 0;
    int64_t mudanca[4] = {};
    bool operator==(const Identidade&) const = default;
};

Identidade identidadeDe(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size,
            {int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec), int64_t(st.st_ctim.tv_sec),
             int64_t(st.st_ctim.tv_nsec)}};
}

// A change made within the clock tick of the file's last one may leave its times as they were: a
// state seen that soon after its last change cannot tell a later change apart.
constexpr int64_t MargemEstadoNs = 100'000'000;

bool assentada(const Identidade& i) {
    timespec agora{};
    ::clock_gettime(CLOCK_REALTIME, &agora);
    const int64_t ultima = std::max(i.mudanca[0] * 1'000'000'000 + i.mudanca[1], i.mudanca[2] * 1'000'000'000 + i.mudanca[3]);
    return int64_t(agora.tv_sec) * 1'000'000'000 + agora.tv_nsec - ultima > MargemEstadoNs;
}

// The opens of files read and closed again, kept without any lock: the next reading of the same
// file takes its lock on the kept open and then looks at the name. While the name leads to the
// same file it is reused; while its state is also what it was at the last reading, and had
// settled then, no writer has touched it since (a journal is made only by a writer, which
// changes the file's times), so neither its state nor a journal is looked for again.
class OpensGuardadas {
public:
    static OpensGuardadas& instancia() {
        static OpensGuardadas* g = [] {
            // A process made by fork without exec is another till: an open it shares with this
            // one would let its lock and unlock act on this one's readings.
            ::pthread_atfork([] { instancia().mutex_.lock(); }, [] { instancia().mutex_.unlock(); },
                             [] {
                                 OpensGuardadas& o = instancia();
                                 for (const auto& [nome, g] : o.guardadas_)
                                     if (g.fd >= 0) ::close(g.fd);
                                 o.guardadas_.clear();
                                 ++o.geracao_;
                                 o.mutex_.unlock();
                             });
            return new OpensGuardadas;  // lives past every file closed at exit
        }();
        return *g;
    }
    struct Guardada {
        int fd = -1;
        Identidade identidade;
        bool assentada = false;  // settled when it was seen, and no journal beside it then
        QByteArray caminho;      // the name as the system takes it
        bool escrita = false;    // opened for writing: a change may take it too
    };
    // The kept open of the name, taken out of the keeping; fd -1 when there is none. The entry
    // stays, with the name's encoding, for the open to come back to.
    Guardada retire(const QString& nome) {
        std::lock_guard<std::mutex> trava(mutex_);
        const auto it = guardadas_.find(nome);
        if (it == guardadas_.end()) return {-1, {}, false, QFile::encodeName(nome), false};
        Guardada g = it->second;
        it->second.fd = -1;
        return g;
    }
    void guarde(const QString& nome, int fd, const Identidade& identidade, bool assentada, const QByteArray& caminho,
                bool escrita) {
        std::lock_guard<std::mutex> trava(mutex_);
        auto it = guardadas_.find(nome);
        if (it == guardadas_.end()) {
            if (guardadas_.size() >= Maximo) {
                if (guardadas_.begin()->second.fd >= 0) ::close(guardadas_.begin()->second.fd);
                guardadas_.erase(guardadas_.begin());
            }
            it = guardadas_.emplace(nome, Guardada{-1, {}, false, caminho, false}).first;
        }
        if (it->second.fd >= 0) ::close(it->second.fd);
        it->second.fd = fd;
        it->second.identidade = identidade;
        it->second.assentada = assentada;
        it->second.escrita = escrita;
    }
    // Counts the forks this process came out of: an open made before one is not this process's own.
    int geracao() const { return geracao_.load(std::memory_order_relaxed); }
    void descarte(const QString& nome) {
        std::lock_guard<std::mutex> trava(mutex_);
        const auto it = guardadas_.find(nome);
        if (it == guardadas_.end()) return;
        if (it->second.fd >= 0) ::close(it->second.fd);
        guardadas_.erase(it);
    }

private:
    static constexpr size_t Maximo = 32;
    std::mutex mutex_;
    std::map<QString, Guardada> guardadas_;
    std::atomic<int> geracao_{0};
};

// The writers' opens a step keeps, each still holding its file alone, until the step's end or
// until this thread opens the same file again (its lock would shut that open out too).
struct MudancaGuardada {
    QString nome;
    int fd = -1;
    dev_t dispositivo = 0;
    ino_t inode = 0;
    QByteArray caminho;  // the name as the system takes it; empty when not known
};
struct PassoEmCurso {
    int niveis = 0;
    std::vector<MudancaGuardada> mudancas;
};
thread_local PassoEmCurso t_passo;
// A process made by fork without exec is another till: the holds it would inherit are this one's.
[[maybe_unused]] const int passoBifurcado = ::pthread_atfork(nullptr, nullptr, [] {
    for (const MudancaGuardada& m : t_passo.mudancas) ::close(m.fd);
    t_passo.mudancas.clear();
});

void libereMudanca(std::vector<MudancaGuardada>::iterator it) {
    ::close(it->fd);
    t_passo.mudancas.erase(it);
}

// Before this thread locks an open of the file (device and inode given).
void libereMudancaDoArquivo(dev_t dispositivo, ino_t inode) {
    for (auto it = t_passo.mudancas.begin(); it != t_passo.mudancas.end(); ++it)
        if (it->dispositivo == dispositivo && it->inode == inode) return libereMudanca(it);
}

void libereMudancaDoDescritor(int fd) {
    if (t_passo.mudancas.empty()) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0) libereMudancaDoArquivo(st.st_dev, st.st_ino);
    else libereMudancasDoPasso();
}

const MudancaGuardada* mudancaGuardada(const QString& nome) {
    for (const MudancaGuardada& m : t_passo.mudancas)
        if (m.nome == nome) return &m;
    return nullptr;
}

class ArquivoSistema final : public ArquivoRegistros {
public:
    ArquivoSistema(int fd, int tamanhoRegistro, QString nome, bool escrita)
        : ArquivoRegistros(tamanhoRegistro), fd_(fd), nome_(std::move(nome)), escrita_(escrita) {}
    ~ArquivoSistema() override {
        // A change closed inside a step keeps its open and its hold for the step's sync.
        if (mudanca_ && t_passo.niveis > 0 && acessoDoSistema()) {
            struct stat st {};
            if (idMudanca_ || ::fstat(fd_, &st) == 0) {
                const dev_t dispositivo = idMudanca_ ? dispositivo_ : st.st_dev;
                const ino_t inode = idMudanca_ ? inode_ : st.st_ino;
                libereMudancaDoArquivo(dispositivo, inode);
                t_passo.mudancas.push_back({nome_, fd_, dispositivo, inode, caminho_});
                return;
            }
        }
        // A reader's open is kept for the next reading once its lock is let go; one whose
        // unlock fails is closed, which lets go of everything.
        if (guardavel_ && geracao_ == OpensGuardadas::instancia().geracao() &&
            trave(fd_, F_UNLCK, 0, 0) == ResultadoTrava::Tomada) {
            OpensGuardadas::instancia().guarde(nome_, fd_, identidade_, assentada_, caminho_, escritaDescritor_);
            return;
        }
        ::close(fd_);
    }
    // A reader's open that may be kept after it closes, under the file's state seen under its
    // lock, which holds while the open lasts.
    void definaGuardavel(const Identidade& identidade, bool assentada, const QByteArray& caminho, bool escrita) {
        guardavel_ = true;
        escritaDescritor_ = escrita;
        caminho_ = caminho;
        geracao_ = OpensGuardadas::instancia().geracao();
        identidade_ = identidade;
        assentada_ = assentada;
    }

    // The name as the system takes it, for the open kept after the step.
    void definaCaminho(const QByteArray& caminho) { caminho_ = caminho; }

    QString nome() const override { return nome_; }

    int64_t quantidade() override {
        if (guardavel_) return int64_t(identidade_.tamanho) / tamanhoRegistro();
        // Held alone for a change, the file's size moves only by this open's own writes.
        if (mudanca_ && tamanhoSob_ >= 0) return tamanhoSob_ / tamanhoRegistro();
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return -1;
        if (mudanca_) tamanhoSob_ = int64_t(st.st_size);
        return int64_t(st.st_size) / tamanhoRegistro();
    }

    QByteArray versao() override {
        // A reader's open knows the file's state from its opening, seen under its lock: the
        // state of what it reads.
        if (guardavel_) {
            const int64_t campos[] = {int64_t(identidade_.dispositivo), int64_t(identidade_.inode),
                                      int64_t(identidade_.tamanho), identidade_.mudanca[0], identidade_.mudanca[1],
                                      identidade_.mudanca[2], identidade_.mudanca[3]};
            return QByteArray(reinterpret_cast<const char*>(campos), sizeof campos);
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return {};
        const int64_t campos[] = {int64_t(st.st_dev), int64_t(st.st_ino), int64_t(st.st_size),
                                  int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec),
                                  int64_t(st.st_ctim.tv_sec), int64_t(st.st_ctim.tv_nsec)};
        return QByteArray(reinterpret_cast<const char*>(campos), sizeof campos);
    }

    // Positioned reads and writes make a seek free; a place beyond the end shows as the failure
    // of the read that follows.
    bool posicione(int64_t registro) override {
        if (registro < 0) return false;
        posicao_ = registro;
        return true;
    }

    int64_t posicao() const override { return posicao_; }

    bool leia(char* destino, int64_t n) override {
        return transfira(n, [&](int64_t feito, int64_t resta, off_t onde) {
            return ::pread(fd_, destino + feito, size_t(resta), onde);
        });
    }

    bool grave(const char* origem, int64_t n) override {
        const int64_t inicio = posicao_ * tamanhoRegistro();
        const bool ok = transfira(n, [&](int64_t feito, int64_t resta, off_t onde) {
            return ::pwrite(fd_, origem + feito, size_t(resta), onde);
        });
        // A write that failed part-way leaves a size unknown.
        if (!ok) tamanhoSob_ = -1;
        else if (tamanhoSob_ >= 0) tamanhoSob_ = std::max(tamanhoSob_, inicio + n * tamanhoRegistro());
        return ok;
    }

    bool trunque(int64_t registros) override {
        if (registros < 0) return false;
        int r;
        do r = ::ftruncate(fd_, off_t(registros * tamanhoRegistro()));
        while (r != 0 && errno == EINTR);
        if (r != 0) {
            tamanhoSob_ = -1;
            return false;
        }
        if (tamanhoSob_ >= 0) tamanhoSob_ = registros * tamanhoRegistro();
        posicao_ = std::min(posicao_, registros);
        return true;
    }

    bool sincronize() override { return sincronizeDescritor(fd_); }

    void inicieSincronia() override { ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE); }

    bool tomeParaMudanca() override {
        if (mudanca_) return true;
        if (!escrita_) return false;
        if (!travePraMudanca(fd_)) return false;
        mudanca_ = true;
        desfacaAbandonado(nome_, *this);
        // Its size seen once under the hold (a dead writer's change may have been taken back
        // through another open just now); from here on only this open's writes move it.
        struct stat st {};
        if (::fstat(fd_, &st) == 0) {
            tamanhoSob_ = int64_t(st.st_size);
            dispositivo_ = st.st_dev;
            inode_ = st.st_ino;
            idMudanca_ = true;
        } else {
            tamanhoSob_ = -1;
        }
        return true;
    }

private:
    // n whole records at the position, in as many calls as the system needs; a short count at
    // the end of the file inside a record is a failure.
    template <class Operacao>
    bool transfira(int64_t n, Operacao operacao) {
        const int64_t total = n * tamanhoRegistro();
        int64_t feito = 0;
        while (feito < total) {
            const ssize_t r = operacao(feito, total - feito, off_t(posicao_ * tamanhoRegistro() + feito));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            feito += r;
        }
        posicao_ += n;
        return true;
    }

    int fd_;
    QString nome_;
    bool escrita_;
    int64_t posicao_ = 0;
    bool mudanca_ = false;
    int64_t tamanhoSob_ = -1;  // the size in bytes while held for a change; -1 unknown
    bool idMudanca_ = false;   // the file's device and inode, seen when taken for the change
    dev_t dispositivo_ = 0;
    ino_t inode_ = 0;
    bool guardavel_ = false;
    bool assentada_ = false;
    QByteArray caminho_;
    bool escritaDescritor_ = false;  // a reader's open that can write: a change's kept open
    int geracao_ = 0;
    Identidade identidade_;
};

AcessoArquivosRegistro* g_acesso = nullptr;

bool acessoDoSistema() { return g_acesso == nullptr; }

void libereMudancasDoPasso() {
    for (const MudancaGuardada& m : t_passo.mudancas) ::close(m.fd);
    t_passo.mudancas.clear();
}

// At the step's end each file is let go as a close would, and its open kept for the next change
// or reading of the name (not settled: the next reading looks for a journal). One whose unlock
// fails is closed, which lets go of everything.
void devolvaMudancasDoPasso() {
    OpensGuardadas& guardadas = OpensGuardadas::instancia();
    for (const MudancaGuardada& m : t_passo.mudancas) {
        if (m.caminho.isEmpty() || trave(m.fd, F_UNLCK, 0, 0) != ResultadoTrava::Tomada) {
            ::close(m.fd);
            continue;
        }
        Identidade identidade;
        identidade.dispositivo = m.dispositivo;
        identidade.inode = m.inode;
        guardadas.guarde(m.nome, m.fd, identidade, false, m.caminho, true);
    }
    t_passo.mudancas.clear();
}

int abraDescritor(const QByteArray& caminho, int flags) {
    int fd;
    do fd = ::open(caminho.constData(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int abraDescritor(const QString& nome, int flags) { return abraDescritor(QFile::encodeName(nome), flags); }

// A journal found while the file is held for a change cannot belong to a live writer, who holds
// the file from before its journal is made until after it is gone: it is the trace of one that
// died in the middle of its change (or failed and could not take it back), and its records go
// back before anyone reads the file.
void desfacaAbandonado(const QString& nome, ArquivoRegistros& arquivo) {
    if (!haDiario(nome)) return;
    DiarioRegistros diario = DiarioRegistros::assumaAbandonado(nome);
    if (!diario.aberto()) return;
    if (diario.tamanhoRegistro() == arquivo.tamanhoRegistro()) {
        diario.desfaca(arquivo);
        return;
    }
    // Opened with another record size (a conversion reading the old one): the records go back
    // in the journal's size, through an open that needs no lock of its own.
    const int fd = abraDescritor(nome, O_RDWR);
    if (fd < 0) return;
    ArquivoSistema outro(fd, diario.tamanhoRegistro(), nome, true);
    diario.desfaca(outro);
}

// A dead writer's change taken back before the file is opened: under the file held for a change,
// on an open of its own (a reader's open cannot write).
void recupereDiario(const QString& nome, int tamanhoRegistro) {
    if (!haDiario(nome)) return;
    libereMudancasDoPasso();
    const int fd = abraDescritor(nome, O_RDWR);
    if (fd < 0) return;
    ArquivoSistema arquivo(fd, tamanhoRegistro, nome, true);
    arquivo.tomeParaMudanca();
}

// A reading's open: the kept one when the name still leads to its file, a fresh one otherwise,
// held with the reader's lock. Its state is seen under the lock, and a dead writer's journal is
// looked for whenever the state is not the one a settled earlier reading left (found, the
// reader lets go, takes the change back and opens again).
std::unique_ptr<ArquivoRegistros> abraLeitura(const QString& nome, int tamanhoRegistro, FalhaAbertura* falha) {
    OpensGuardadas::Guardada g = OpensGuardadas::instancia().retire(nome);
    const QByteArray caminho = g.caminho;
    for (int vez = 1;; ++vez) {
        int fd = g.fd;
        g.fd = -1;
        Identidade identidade;
        bool conhecida = false;
        bool escrita = false;
        if (fd >= 0) {
            if (!t_passo.mudancas.empty()) libereMudancaDoArquivo(g.identidade.dispositivo, g.identidade.inode);
            if (!travePraLeitura(fd)) {
                ::close(fd);
                if (falha) *falha = FalhaAbertura::Inacessivel;
                return nullptr;
            }
            struct stat st {};
            if (::stat(caminho.constData(), &st) == 0 && st.st_dev == g.identidade.dispositivo &&
                st.st_ino == g.identidade.inode) {
                identidade = identidadeDe(st);
                conhecida = g.assentada && identidade == g.identidade;
                escrita = g.escrita;
            } else {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd < 0) {
            fd = abraDescritor(caminho, O_RDONLY);
            if (fd < 0) {
                if (falha) *falha = errno == ENOENT ? FalhaAbertura::Ausente : FalhaAbertura::Inacessivel;
                return nullptr;
            }
            libereMudancaDoDescritor(fd);
            if (!travePraLeitura(fd)) {
                ::close(fd);
                if (falha) *falha = FalhaAbertura::Inacessivel;
                return nullptr;
            }
            struct stat st {};
            if (::fstat(fd, &st) != 0) {
                ::close(fd);
                if (falha) *falha = FalhaAbertura::Inacessivel;
                return nullptr;
            }
            identidade = identidadeDe(st);
        }
        // A writer that died in the middle of its change left its journal: the reader lets go and
        // takes it back. One that cannot be taken back (another user's file, a journal still held)
        // is read as it stands.
        bool semDiario = conhecida;
        if (!conhecida && haDiario(nome)) {
            if (vez == 1) {
                ::close(fd);
                recupereDiario(nome, tamanhoRegistro);
                continue;
            }
        } else {
            semDiario = true;
        }
        if (falha) *falha = FalhaAbertura::Nenhuma;
        auto arquivo = std::make_unique<ArquivoSistema>(fd, tamanhoRegistro, nome, false);
        arquivo->definaGuardavel(identidade, conhecida || (semDiario && assentada(identidade)), caminho, escrita);
        return arquivo;
    }
}

// A change's open: the kept open that can write while the name still leads to its file, as a new
// open of the name would find it at this instant; a new one otherwise. The hold and the journal's
// look come with tomeParaMudanca.
std::unique_ptr<ArquivoRegistros> abraMudanca(const QString& nome, int tamanhoRegistro, FalhaAbertura* falha) {
    OpensGuardadas::Guardada g = OpensGuardadas::instancia().retire(nome);
    if (g.fd >= 0) {
        struct stat st {};
        if (g.escrita && ::stat(g.caminho.constData(), &st) == 0 && st.st_dev == g.identidade.dispositivo &&
            st.st_ino == g.identidade.inode) {
            if (!t_passo.mudancas.empty()) libereMudancaDoArquivo(st.st_dev, st.st_ino);
            if (falha) *falha = FalhaAbertura::Nenhuma;
            auto arquivo = std::make_unique<ArquivoSistema>(g.fd, tamanhoRegistro, nome, true);
            arquivo->definaCaminho(g.caminho);
            return arquivo;
        }
        // A reader's open cannot write: it stays for the readers.
        if (!g.escrita) OpensGuardadas::instancia().guarde(nome, g.fd, g.identidade, g.assentada, g.caminho, false);
        else ::close(g.fd);
    }
    const int fd = abraDescritor(g.caminho, O_RDWR);
    if (fd < 0) {
        if (falha) *falha = errno == ENOENT ? FalhaAbertura::Ausente : FalhaAbertura::Inacessivel;
        return nullptr;
    }
    libereMudancaDoDescritor(fd);
    if (falha) *falha = FalhaAbertura::Nenhuma;
    auto arquivo = std::make_unique<ArquivoSistema>(fd, tamanhoRegistro, nome, true);
    arquivo->definaCaminho(g.caminho);
    return arquivo;
}

}  // namespace

AcessoArquivosRegistro& acessoArquivosRegistro() {
    static AcessoArquivosSistema sistema;
    return g_acesso ? *g_acesso : sistema;
}

void instaleAcessoArquivosRegistro(AcessoArquivosRegistro* novo) { g_acesso = novo; }

std::unique_ptr<ArquivoRegistros> AcessoArquivosSistema::abra(const QString& nome,
                                                              int tamanhoRegistro,
                                                              ModoAbertura modo,
                                                              FalhaAbertura* falha) {
    if (tamanhoRegistro <= 0) {
        if (falha) *falha = FalhaAbertura::Inacessivel;
        return nullptr;
    }
    const bool leitura = modo == ModoAbertura::Leitura;
    if (leitura) return abraLeitura(nome, tamanhoRegistro, falha);
    // Taken for a change at once, the file's journal is looked for under the hold.
    if (modo == ModoAbertura::Mudanca) return abraMudanca(nome, tamanhoRegistro, falha);
    recupereDiario(nome, tamanhoRegistro);
    const int fd = abraDescritor(nome, O_RDWR);
    if (fd < 0) {
        if (falha) *falha = errno == ENOENT ? FalhaAbertura::Ausente : FalhaAbertura::Inacessivel;
        return nullptr;
    }
    libereMudancaDoDescritor(fd);
    if (falha) *falha = FalhaAbertura::Nenhuma;
    return std::make_unique<ArquivoSistema>(fd, tamanhoRegistro, nome, true);
}

std::unique_ptr<ArquivoRegistros> AcessoArquivosSistema::crieNovo(const QString& nome,
                                                                  int tamanhoRegistro) {
    if (tamanhoRegistro <= 0) return nullptr;
    const int fd = abraDescritor(nome, O_RDWR | O_CREAT | O_EXCL);
    if (fd < 0) return nullptr;
    // The new name on the disk before any record goes in: a file's sync then keeps its records,
    // and a power cut never takes the file away from under them.
    if (!SincronizePastaDoArquivo(nome)) {
        ::close(fd);
        ::unlink(QFile::encodeName(nome).constData());
        return nullptr;
    }
    return std::make_unique<ArquivoSistema>(fd, tamanhoRegistro, nome, true);
}

bool AcessoArquivosSistema::remova(const QString& nome) {
    OpensGuardadas::instancia().descarte(nome);
    for (auto it = t_passo.mudancas.begin(); it != t_passo.mudancas.end(); ++it)
        if (it->nome == nome) {
            libereMudanca(it);
            break;
        }
    return ::unlink(QFile::encodeName(nome).constData()) == 0;
}

std::unique_ptr<ArquivoRegistros> abraArquivoRegistros(const QString& nome, int tamanhoRegistro,
                                                       ModoAbertura modo, FalhaAbertura* falha) {
    return acessoArquivosRegistro().abra(nome, tamanhoRegistro, modo, falha);
}

namespace {

// The sync of a file this step changed, through the change's own open; -1 when the step keeps none.
int sincronizeMudancaDoPasso(const QString& nome) {
    if (!acessoDoSistema()) return -1;
    const MudancaGuardada* m = mudancaGuardada(nome);
    if (!m) return -1;
    return sincronizeDescritor(m->fd) ? 1 : 0;
}

}  // namespace

PassoArquivosRegistros::PassoArquivosRegistros() { ++t_passo.niveis; }

PassoArquivosRegistros::~PassoArquivosRegistros() {
    if (--t_passo.niveis == 0) devolvaMudancasDoPasso();
}

bool SincronizeArquivoRegistros(const QString& nome, int tamanhoRegistro) {
    if (const int r = sincronizeMudancaDoPasso(nome); r >= 0) return r == 1;
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    std::unique_ptr<ArquivoRegistros> arquivo =
        acessoArquivosRegistro().abra(nome, tamanhoRegistro, ModoAbertura::Leitura, &falha);
    if (!arquivo) return falha == FalhaAbertura::Ausente;
    return arquivo->sincronize();
}

namespace {
std::atomic<uint64_t> g_sincroniasAdiante{0};
}

uint64_t SincroniaArquivosEmCurso::SincroniasFeitasAdiante() { return g_sincroniasAdiante.load(); }

struct SincroniaArquivosEmCurso::Impl {
    std::vector<std::pair<QString, int>> arquivos;
    std::vector<std::pair<QString, int>> depois;   // opened again by espere()
    std::vector<std::pair<QString, int>> abertos;  // name and an open of its own
    // The opens' syncs, on a thread of their own, while the caller goes on; the index of the
    // first that failed (abertos.size() when none).
    std::thread sincronias;
    size_t primeiraFalha = 0;
    bool esperada = false;
};

SincroniaArquivosEmCurso::SincroniaArquivosEmCurso(const std::vector<std::pair<QString, int>>& arquivos)
    : d_(std::make_unique<Impl>()) {
    d_->arquivos = arquivos;
    for (const auto& arquivo : arquivos) {
        const MudancaGuardada* m = acessoDoSistema() ? mudancaGuardada(arquivo.first) : nullptr;
        // An open of its own, never locked: the step's open is not shared, since a hold ends by
        // closing it. Only while the name still leads to the file the step changed (a change
        // opened to read and write, as the stock's, knows it only by the name it was opened by).
        const QByteArray caminho = !m ? QByteArray() : !m->caminho.isEmpty() ? m->caminho : QFile::encodeName(m->nome);
        int fd = m ? ::open(caminho.constData(), O_RDONLY | O_CLOEXEC) : -1;
        struct stat st {};
        if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_dev != m->dispositivo || st.st_ino != m->inode)) {
            ::close(fd);
            fd = -1;
        }
        if (fd < 0) {
            d_->depois.push_back(arquivo);
            continue;
        }
        ::sync_file_range(m->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        d_->abertos.emplace_back(arquivo.first, fd);
    }
    d_->primeiraFalha = d_->abertos.size();
    if (d_->abertos.empty()) return;
    // Each sync waits for the disk: they wait there while the caller goes on, not after it.
    std::vector<int> fds;
    for (const auto& aberto : d_->abertos) fds.push_back(aberto.second);
    Impl* d = d_.get();
    try {
        d->sincronias = std::thread([d, fds = std::move(fds)] {
            for (size_t i = 0; i < fds.size(); ++i) {
                if (!sincronizeDescritor(fds[i]) && d->primeiraFalha == fds.size()) d->primeiraFalha = i;
                ++g_sincroniasAdiante;
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: espere() syncs them itself.
    }
}

SincroniaArquivosEmCurso::~SincroniaArquivosEmCurso() { espere(); }

const std::vector<std::pair<QString, int>>& SincroniaArquivosEmCurso::arquivos() const { return d_->arquivos; }

QString SincroniaArquivosEmCurso::espere() {
    if (d_->esperada) return {};
    d_->esperada = true;
    QString falhou;
    if (d_->sincronias.joinable()) {
        d_->sincronias.join();
        if (d_->primeiraFalha < d_->abertos.size()) falhou = d_->abertos[d_->primeiraFalha].first;
        for (const auto& aberto : d_->abertos) ::close(aberto.second);
    } else {
        for (const auto& [nome, fd] : d_->abertos) {
            if (!sincronizeDescritor(fd) && falhou.isEmpty()) falhou = nome;
            ::close(fd);
        }
    }
    if (!d_->depois.empty())
        if (const QString depois = SincronizeArquivosRegistros(d_->depois); falhou.isEmpty()) falhou = depois;
    return falhou;
}

QString SincronizeArquivosRegistros(const std::vector<std::pair<QString, int>>& arquivos) {
    // A file this step changed is synced through the change's open, still held.
    std::vector<int> guardadas(arquivos.size(), -1);
    std::vector<std::unique_ptr<ArquivoRegistros>> abertos(arquivos.size());
    for (size_t i = 0; i < arquivos.size(); ++i) {
        const auto& [nome, tamanho] = arquivos[i];
        const MudancaGuardada* m = acessoDoSistema() ? mudancaGuardada(nome) : nullptr;
        if (m) {
            guardadas[i] = m->fd;
            ::sync_file_range(m->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            continue;
        }
        FalhaAbertura falha = FalhaAbertura::Nenhuma;
        abertos[i] = acessoArquivosRegistro().abra(nome, tamanho, ModoAbertura::Leitura, &falha);
        if (!abertos[i] && falha != FalhaAbertura::Ausente) return nome;
        if (abertos[i]) abertos[i]->inicieSincronia();
    }
    QString falhou;
    for (size_t i = 0; i < arquivos.size(); ++i) {
        bool ok = true;
        if (guardadas[i] >= 0) {
            ok = sincronizeDescritor(guardadas[i]);
        } else if (abertos[i]) {
            ok = abertos[i]->sincronize();
        }
        if (!ok && falhou.isEmpty()) falhou = arquivos[i].first;
    }
    return falhou;
}
