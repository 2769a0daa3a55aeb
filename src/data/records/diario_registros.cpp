#include "data/records/diario_registros.h"

#include "common/arquivo_substituto.h"
#include "common/crc32.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The journal: a header, the copied records, and a closing mark written last, so that a journal
// cut short by a crash is told from a finished one.
//   0  "PDVJRNL1"
//   8  int32 record size, int32 0
//  16  int64 first record copied, int64 records in the file before the change
//  32  uint64 device and uint64 inode of the data file (a file put in its place since is not it)
//  48  uint32 CRC-32 of bytes 0-47, uint32 0
//  56  the records [first, count)
//  ... "PDVJRNOK"
namespace {

constexpr char Marca[] = "PDVJRNL1";
constexpr char MarcaFim[] = "PDVJRNOK";
constexpr int64_t TamanhoCabecalho = 56;
constexpr int64_t TamanhoFim = 8;

QByteArray caminhoDe(const QString& arquivo) { return QFile::encodeName(arquivo); }

template <class T>
void poe(char* p, T v) {
    std::memcpy(p, &v, sizeof v);  // the journal never leaves the machine that wrote it
}
template <class T>
T tire(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// n bytes at onde, in as many calls as the system needs.
template <class Operacao>
bool transfiraTudo(Operacao operacao, int64_t n, int64_t onde) {
    for (int64_t feito = 0; feito < n;) {
        const ssize_t r = operacao(feito, size_t(n - feito), off_t(onde + feito));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        feito += r;
    }
    return true;
}

bool escrevaTudo(int fd, const char* p, int64_t n, int64_t onde) {
    return transfiraTudo([&](int64_t feito, size_t resta, off_t em) { return ::pwrite(fd, p + feito, resta, em); },
                         n, onde);
}

bool leiaTudo(int fd, char* p, int64_t n, int64_t onde) {
    return transfiraTudo([&](int64_t feito, size_t resta, off_t em) { return ::pread(fd, p + feito, resta, em); },
                         n, onde);
}

enum class Trava { Tomada, Ocupada, SemSuporte };

// An exclusive open-file-description lock: it conflicts with every other open of the file, in
// this process too, and goes away with the process that holds it.
Trava tomeTrava(int fd) {
    struct flock t {};
    t.l_type = F_WRLCK;
    t.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &t) == 0) return Trava::Tomada;
    return errno == EAGAIN || errno == EACCES ? Trava::Ocupada : Trava::SemSuporte;
}

std::function<void()>& entreCriacaoETrava() {
    static std::function<void()> acao;
    return acao;
}

bool aindaLigado(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

}  // namespace

DiarioRegistros::DiarioRegistros(const QString& arquivo, int tamanhoRegistro)
    : arquivo_(arquivo), tamanho_(tamanhoRegistro) {}

DiarioRegistros::DiarioRegistros(DiarioRegistros&& o) noexcept
    : arquivo_(std::move(o.arquivo_)), tamanho_(o.tamanho_), fd_(o.fd_), posicao_(o.posicao_),
      quantidade_(o.quantidade_) {
    o.fd_ = -1;
}

DiarioRegistros::~DiarioRegistros() { feche(); }

void DiarioRegistros::feche() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool DiarioRegistros::removaDiario() {
    // Removed while still locked, so that nobody takes back a journal that is on its way out.
    // Gone only once its folder is on the disk: a journal back after a power cut would take back a
    // change its writer reported done.
    const bool removido = (::unlink(caminhoDe(nomeDiario(arquivo_)).constData()) == 0 || errno == ENOENT) &&
                          SincronizePastaDoArquivo(arquivo_);
    feche();
    return removido;
}

bool DiarioRegistros::inicie(ArquivoRegistros& arquivo, int64_t posicao, int64_t quantidade) {
    feche();
    posicao_ = posicao;
    quantidade_ = quantidade;
    struct stat dados {};
    if (tamanho_ <= 0 || posicao < 0 || quantidade < posicao ||
        ::stat(caminhoDe(arquivo_).constData(), &dados) != 0)
        return false;
    do fd_ = ::open(caminhoDe(nomeDiario(arquivo_)).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return false;  // another writer's journal, or the folder refuses it
    if (entreCriacaoETrava()) entreCriacaoETrava()();
    // Between the creation and the lock an opening may have taken this empty journal for a dead
    // writer's and removed it: then it is not ours to use.
    if (tomeTrava(fd_) == Trava::Ocupada || !aindaLigado(fd_)) {
        feche();
        return false;
    }

    char cabecalho[TamanhoCabecalho] = {};
    std::memcpy(cabecalho, Marca, 8);
    poe<int32_t>(cabecalho + 8, tamanho_);
    poe<int64_t>(cabecalho + 16, posicao);
    poe<int64_t>(cabecalho + 24, quantidade);
    poe<uint64_t>(cabecalho + 32, uint64_t(dados.st_dev));
    poe<uint64_t>(cabecalho + 40, uint64_t(dados.st_ino));
    poe<uint32_t>(cabecalho + 48, CRC32(QByteArrayView(cabecalho, 48)));
    bool ok = escrevaTudo(fd_, cabecalho, TamanhoCabecalho, 0);

    const int64_t porBloco = arquivo.registrosPorBloco();
    std::vector<char> bloco;
    for (int64_t a = posicao; ok && a < quantidade; a += porBloco) {
        const int64_t n = std::min(porBloco, quantidade - a);
        bloco.resize(size_t(n * tamanho_));
        ok = arquivo.posicione(a) && arquivo.leia(bloco.data(), n) &&
             escrevaTudo(fd_, bloco.data(), n * tamanho_, TamanhoCabecalho + (a - posicao) * tamanho_);
    }
    const int64_t fim = TamanhoCabecalho + (quantidade - posicao) * tamanho_;
    ok = ok && escrevaTudo(fd_, MarcaFim, TamanhoFim, fim) && ::fdatasync(fd_) == 0;
    if (!ok) {
        removaDiario();
        return false;
    }
    // A journal that a power cut could take away would leave the moves it guards without it.
    if (!SincronizePastaDoArquivo(arquivo_)) {
        removaDiario();
        return false;
    }
    return true;
}

bool DiarioRegistros::leia(int64_t de, char* destino, int64_t n) const {
    if (fd_ < 0 || de < posicao_ || n < 0 || de + n > quantidade_) return false;
    return leiaTudo(fd_, destino, n * tamanho_, TamanhoCabecalho + (de - posicao_) * tamanho_);
}

bool DiarioRegistros::conclua(ArquivoRegistros& arquivo) {
    if (fd_ < 0) return false;
    if (!arquivo.sincronize()) return false;
    return removaDiario();
}

bool DiarioRegistros::desfaca(ArquivoRegistros& arquivo) {
    if (fd_ < 0) return false;
    const int64_t porBloco = arquivo.registrosPorBloco();
    std::vector<char> bloco;
    for (int64_t a = posicao_; a < quantidade_; a += porBloco) {
        const int64_t n = std::min(porBloco, quantidade_ - a);
        bloco.resize(size_t(n * tamanho_));
        if (!leia(a, bloco.data(), n) || !arquivo.posicione(a) || !arquivo.grave(bloco.data(), n))
            return false;
    }
    if (!arquivo.trunque(quantidade_) || !arquivo.sincronize()) return false;
    return removaDiario();
}

DiarioRegistros DiarioRegistros::assumaAbandonado(const QString& arquivo) {
    DiarioRegistros d(arquivo, 0);
    int fd;
    do fd = ::open(caminhoDe(nomeDiario(arquivo)).constData(), O_RDWR | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return d;
    d.fd_ = fd;
    if (tomeTrava(fd) == Trava::Ocupada || !aindaLigado(fd)) {  // a writer at work, or gone
        d.feche();
        return d;
    }

    struct stat st {};
    char cabecalho[TamanhoCabecalho] = {};
    char fim[TamanhoFim] = {};
    bool valido = ::fstat(fd, &st) == 0 && st.st_size >= TamanhoCabecalho + TamanhoFim &&
                  leiaTudo(fd, cabecalho, TamanhoCabecalho, 0) &&
                  std::memcmp(cabecalho, Marca, 8) == 0 &&
                  tire<uint32_t>(cabecalho + 48) == CRC32(QByteArrayView(cabecalho, 48));
    if (valido) {
        d.tamanho_ = tire<int32_t>(cabecalho + 8);
        d.posicao_ = tire<int64_t>(cabecalho + 16);
        d.quantidade_ = tire<int64_t>(cabecalho + 24);
        valido = d.tamanho_ > 0 && d.posicao_ >= 0 && d.quantidade_ >= d.posicao_ &&
                 st.st_size == TamanhoCabecalho + (d.quantidade_ - d.posicao_) * d.tamanho_ + TamanhoFim &&
                 leiaTudo(fd, fim, TamanhoFim, st.st_size - TamanhoFim) &&
                 std::memcmp(fim, MarcaFim, TamanhoFim) == 0;
    }
    // A journal cut short: its writer died before it touched the file.
    if (!valido) {
        d.removaDiario();
        return d;
    }
    // The file must be the one the journal was written for, still within one record of the
    // change; anything else was put there since, and the journal no longer applies to it.
    struct stat dados {};
    const bool mesmo = ::stat(caminhoDe(arquivo).constData(), &dados) == 0 &&
                       uint64_t(dados.st_dev) == tire<uint64_t>(cabecalho + 32) &&
                       uint64_t(dados.st_ino) == tire<uint64_t>(cabecalho + 40) &&
                       dados.st_size / d.tamanho_ >= d.quantidade_ - 1 &&
                       dados.st_size / d.tamanho_ <= d.quantidade_ + 1;
    if (!mesmo) d.removaDiario();
    return d;
}

void instaleEntreCriacaoETravaDiario(std::function<void()> acao) { entreCriacaoETrava() = std::move(acao); }
