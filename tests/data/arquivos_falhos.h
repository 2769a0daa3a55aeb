#pragma once
// Record files whose every step (open, create, remove, size, seek, read, write, cut) is counted and
// can be made to fail: step n alone, or every step from n on (or kill the process there). A failing write can first scribble
// over the place it was writing, as a write torn by a crash or a lost share would.
#include "data/records/arquivo_registros.h"

#include <QStringList>

class AcessoArquivosFalhos final : public AcessoArquivosRegistro {
public:
    AcessoArquivosFalhos();   // installs itself
    ~AcessoArquivosFalhos() override;

    // 0: nothing fails.
    int falharNoPasso = 0;
    bool falhaPersistente = false;
    bool escritaRasgada = false;
    // Records one block move carries; small, so that moves take several blocks.
    int64_t registrosPorBloco = 3;
    // The open of an existing file fails as if it were locked.
    bool arquivoInacessivel = false;
    // The same for the files of these names only (without their folder).
    QStringList nomesInacessiveis;
    // Every read of the files of these names fails (they open).
    QStringList nomesIlegiveis;
    // The failing step, when it is a read, succeeds but hands back a key one higher, as a record
    // that another station wrote over meanwhile.
    bool leituraComOutraChave = false;
    // The failing step kills the process (SIGKILL) before it runs, as a power cut or a crash
    // would: for child processes whose file the test then opens again.
    bool morrerNoPasso = false;

    // Every sync fails (it is counted all the same).
    bool sincronizacaoFalha = false;
    // The same for the files of these names only.
    QStringList nomesSemSincronia;
    // The writes and syncs of every file, in order: "grava NOME" and "sincroniza NOME", by the
    // file's name without its folder.
    QStringList escritasESincronizacoes;

    int passos() const { return passos_; }
    void zere() { passos_ = 0; }
    // Counts a step; false when it must fail.
    bool passo();

    std::unique_ptr<ArquivoRegistros> abra(const QString& nome, int tamanhoRegistro,
                                           ModoAbertura modo, FalhaAbertura* falha) override;
    std::unique_ptr<ArquivoRegistros> crieNovo(const QString& nome, int tamanhoRegistro) override;
    bool remova(const QString& nome) override;

private:
    AcessoArquivosSistema sistema_;
    int passos_ = 0;
};
