#include "arquivos_falhos.h"

#include <QFileInfo>

#include <csignal>
#include <vector>

namespace {

class ArquivoFalho final : public ArquivoRegistros {
public:
    ArquivoFalho(std::unique_ptr<ArquivoRegistros> real, AcessoArquivosFalhos& acesso)
        : ArquivoRegistros(real->tamanhoRegistro()), real_(std::move(real)), acesso_(acesso) {}

    int64_t quantidade() override { return acesso_.passo() ? real_->quantidade() : -1; }
    bool posicione(int64_t r) override { return acesso_.passo() && real_->posicione(r); }
    int64_t posicao() const override { return real_->posicao(); }
    bool leia(char* destino, int64_t n) override {
        if (acesso_.nomesIlegiveis.contains(QFileInfo(real_->nome()).fileName())) return false;
        if (acesso_.passo()) return real_->leia(destino, n);
        if (!acesso_.leituraComOutraChave || !real_->leia(destino, n)) return false;
        ++destino[0];  // the key's low byte: small positive keys grow by one
        return true;
    }
    bool grave(const char* origem, int64_t n) override {
        anote(QStringLiteral("grava "));
        if (acesso_.passo()) return real_->grave(origem, n);
        if (acesso_.escritaRasgada) {
            std::vector<char> lixo(origem, origem + n * tamanhoRegistro());
            std::fill(lixo.end() - tamanhoRegistro() / 2, lixo.end(), char(0xEE));
            const int64_t p = real_->posicao();
            real_->grave(lixo.data(), n);
            real_->posicione(p);
        }
        return false;
    }
    bool trunque(int64_t registros) override { return acesso_.passo() && real_->trunque(registros); }
    // Flushing is not a step of its own: the steps' numbers stay those of the moves.
    bool sincronize() override {
        anote(QStringLiteral("sincroniza "));
        if (acesso_.sincronizacaoFalha || acesso_.nomesSemSincronia.contains(QFileInfo(real_->nome()).fileName()))
            return false;
        return real_->sincronize();
    }
    QString nome() const override { return real_->nome(); }
    // The hold is not a step: the steps' numbers stay those of the moves.
    bool tomeParaMudanca() override { return real_->tomeParaMudanca(); }
    int64_t registrosPorBloco() const override { return acesso_.registrosPorBloco; }

private:
    void anote(const QString& o) { acesso_.escritasESincronizacoes << o + QFileInfo(real_->nome()).fileName(); }

    std::unique_ptr<ArquivoRegistros> real_;
    AcessoArquivosFalhos& acesso_;
};

}  // namespace

AcessoArquivosFalhos::AcessoArquivosFalhos() { instaleAcessoArquivosRegistro(this); }
AcessoArquivosFalhos::~AcessoArquivosFalhos() { instaleAcessoArquivosRegistro(nullptr); }

bool AcessoArquivosFalhos::passo() {
    ++passos_;
    if (falharNoPasso <= 0) return true;
    if (morrerNoPasso && passos_ == falharNoPasso) std::raise(SIGKILL);
    return falhaPersistente ? passos_ < falharNoPasso : passos_ != falharNoPasso;
}

std::unique_ptr<ArquivoRegistros> AcessoArquivosFalhos::abra(const QString& nome,
                                                             int tamanhoRegistro,
                                                             ModoAbertura modo,
                                                             FalhaAbertura* falha) {
    std::unique_ptr<ArquivoRegistros> real = sistema_.abra(nome, tamanhoRegistro, modo, falha);
    if (real && (arquivoInacessivel || nomesInacessiveis.contains(QFileInfo(nome).fileName()))) {
        if (falha) *falha = FalhaAbertura::Inacessivel;
        return nullptr;
    }
    if (!passo()) {
        if (falha && real) *falha = FalhaAbertura::Inacessivel;
        return nullptr;
    }
    if (!real) return nullptr;
    return std::make_unique<ArquivoFalho>(std::move(real), *this);
}

std::unique_ptr<ArquivoRegistros> AcessoArquivosFalhos::crieNovo(const QString& nome,
                                                                 int tamanhoRegistro) {
    if (!passo()) return nullptr;
    std::unique_ptr<ArquivoRegistros> real = sistema_.crieNovo(nome, tamanhoRegistro);
    if (!real) return nullptr;
    return std::make_unique<ArquivoFalho>(std::move(real), *this);
}

bool AcessoArquivosFalhos::remova(const QString& nome) { return passo() && sistema_.remova(nome); }
