#include "data/records/arquivo_registros.h"

#include "data/records/diario_registros.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int64_t ArquivoRegistros::registrosPorBloco() const {
    // About 256 KiB per block: few system calls when a large file opens or closes a place.
    return std::max<int64_t>(1, (256 * 1024) / tamanhoRegistro());
}

namespace {

class ArquivoSistema final : public ArquivoRegistros {
public:
    ArquivoSistema(int fd, int tamanhoRegistro, QString nome)
        : ArquivoRegistros(tamanhoRegistro), fd_(fd), nome_(std::move(nome)) {}
    ~ArquivoSistema() override { ::close(fd_); }

    QString nome() const override { return nome_; }

    int64_t quantidade() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return -1;
        return int64_t(st.st_size) / tamanhoRegistro();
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
        return transfira(n, [&](int64_t feito, int64_t resta, off_t onde) {
            return ::pwrite(fd_, origem + feito, size_t(resta), onde);
        });
    }

    bool trunque(int64_t registros) override {
        if (registros < 0) return false;
        int r;
        do r = ::ftruncate(fd_, off_t(registros * tamanhoRegistro()));
        while (r != 0 && errno == EINTR);
        if (r != 0) return false;
        posicao_ = std::min(posicao_, registros);
        return true;
    }

    bool sincronize() override {
        int r;
        do r = ::fdatasync(fd_);
        while (r != 0 && errno == EINTR);
        return r == 0;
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
    int64_t posicao_ = 0;
};

AcessoArquivosRegistro* g_acesso = nullptr;

int abraDescritor(const QString& nome, int flags) {
    const QByteArray caminho = QFile::encodeName(nome);
    int fd;
    do fd = ::open(caminho.constData(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A journal beside the file is the trace of a writer that died in the middle of a change (or
// failed and could not take it back): its records go back before anyone reads the file.
void recupereDiario(const QString& nome) {
    if (::access(QFile::encodeName(DiarioRegistros::nomeDiario(nome)).constData(), F_OK) != 0) return;
    DiarioRegistros diario = DiarioRegistros::assumaAbandonado(nome);
    if (!diario.aberto()) return;
    const int fd = abraDescritor(nome, O_RDWR);
    if (fd < 0) return;
    ArquivoSistema arquivo(fd, diario.tamanhoRegistro(), nome);
    diario.desfaca(arquivo);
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
    recupereDiario(nome);
    const int fd = abraDescritor(nome, modo == ModoAbertura::Leitura ? O_RDONLY : O_RDWR);
    if (fd < 0) {
        if (falha) *falha = errno == ENOENT ? FalhaAbertura::Ausente : FalhaAbertura::Inacessivel;
        return nullptr;
    }
    if (falha) *falha = FalhaAbertura::Nenhuma;
    return std::make_unique<ArquivoSistema>(fd, tamanhoRegistro, nome);
}

std::unique_ptr<ArquivoRegistros> AcessoArquivosSistema::crieNovo(const QString& nome,
                                                                  int tamanhoRegistro) {
    if (tamanhoRegistro <= 0) return nullptr;
    const int fd = abraDescritor(nome, O_RDWR | O_CREAT | O_EXCL);
    if (fd < 0) return nullptr;
    return std::make_unique<ArquivoSistema>(fd, tamanhoRegistro, nome);
}

bool AcessoArquivosSistema::remova(const QString& nome) {
    return ::unlink(QFile::encodeName(nome).constData()) == 0;
}

std::unique_ptr<ArquivoRegistros> abraArquivoRegistros(const QString& nome, int tamanhoRegistro,
                                                       ModoAbertura modo, FalhaAbertura* falha) {
    return acessoArquivosRegistro().abra(nome, tamanhoRegistro, modo, falha);
}
