#pragma once
// What the till's small "code + description" registries (registers, expense types) share: the list,
// the line shown, the two button states and what F2, F5, F6, F8 do. Each registry keeps its file,
// its texts and its own save.
#include <QList>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>

class CadastroCodigoDescricao {
public:
    struct Linha {
        int32_t Codigo = 0;
        QString Descricao;
    };
    enum Modo { Navegando = 0, Editando = 1 };
    // The texts the registry shows, spelled as each one spells them.
    struct Textos {
        const char* umCadastrado;        // Total() with one line
        const char* variosCadastrados;   // Total() after the count
        const char* novoSomenteEscritorio;
        const char* nadaParaAlterar;
        const char* pergunteExclusao;    // before the quoted description
    };

    virtual ~CadastroCodigoDescricao() = default;

    void HabiliteBotoes(int modo);
    // A line chosen in the list: its record is shown, leaving an edit.
    void selecione(int linha);

    void btnNovoClick();              // F2
    virtual bool btnSalvarClick() = 0;  // F4; true when written
    void btnAlterarClick();           // F5
    void btnCancelarClick();          // F6
    void btnExcluirClick();           // F8
    void definaDescricao(const QString& texto) { Desc_ = texto; }
    // Entering the edit panel: edit the record shown, or start a new one.
    void entreNaEdicao();
    // F2, F4, F5, F6 and F8 press their buttons when enabled; true when the key was one of them.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);

    const QList<Linha>& linhas() const { return linhas_; }
    int selecionada() const { return selecionada_; }
    QString Cod() const;
    const QString& Desc() const { return Desc_; }
    QString Total() const;
    int modo() const { return modo_; }
    bool botaoHabilitado(int tecla) const;  // by the key of the button (F2, F4, F5, F6, F8)

    std::function<void()> aoMudar;
    std::function<void()> aoFocarLista, aoFocarDescricao;

protected:
    explicit CadastroCodigoDescricao(const Textos& textos) : textos_(textos) {}

    // The record of this code read and shown; a failure says so and leaves the fields.
    virtual void mostre(int32_t codigo) = 0;
    virtual void limpeCampos();
    virtual void marqueExcluido(int32_t codigo) = 0;
    // After a record was written: the list follows it and the edit ends.
    void concluaGravacao(bool novo);
    // A save that failed on disk: the status cleared, the message shown; false.
    bool falheGravacao(const char* mensagem);
    void mudou();
    void foqueLista();

    QList<Linha> linhas_;
    int selecionada_ = -1;
    int32_t codigo_ = 0;
    int32_t codigoPemu_ = 0;
    QString Desc_;
    int modo_ = Navegando;

private:
    const Textos textos_;
};
