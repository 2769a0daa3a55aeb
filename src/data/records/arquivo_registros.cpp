#include "data/records/arquivo_registros.h"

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
    ArquivoSistema(int fd, int tamanhoRegistro) : ArquivoRegistros(tamanhoRegistro), fd_(fd) {}
    ~ArquivoSistema() override { ::close(fd_); }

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
    int64_t posicao_ = 0;
};

AcessoArquivosRegistro* g_acesso = nullptr;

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
    const QByteArray caminho = QFile::encodeName(nome);
    const int flags = (modo == ModoAbertura::Leitura ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    int fd;
    do fd = ::open(caminho.constData(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (falha) *falha = errno == ENOENT ? FalhaAbertura::Ausente : FalhaAbertura::Inacessivel;
        return nullptr;
    }
    if (falha) *falha = FalhaAbertura::Nenhuma;
    return std::make_unique<ArquivoSistema>(fd, tamanhoRegistro);
}

std::unique_ptr<ArquivoRegistros> AcessoArquivosSistema::crieNovo(const QString& nome,
                                                                  int tamanhoRegistro) {
    if (tamanhoRegistro <= 0) return nullptr;
    const QByteArray caminho = QFile::encodeName(nome);
    int fd;
    do fd = ::open(caminho.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    return std::make_unique<ArquivoSistema>(fd, tamanhoRegistro);
}

bool AcessoArquivosSistema::remova(const QString& nome) {
    return ::unlink(QFile::encodeName(nome).constData()) == 0;
}

std::unique_ptr<ArquivoRegistros> abraArquivoRegistros(const QString& nome, int tamanhoRegistro,
                                                       ModoAbertura modo, FalhaAbertura* falha) {
    return acessoArquivosRegistro().abra(nome, tamanhoRegistro, modo, falha);
}
