#pragma once
// The expense types registry ("Despesas"): the types of DESPESAS.DAT that the back office sends,
// created and renamed at the till where the station is not run from the back office, and marked
// deleted (a deleted type keeps its code, which is never given again).
#include <QList>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>

class CadastroDespesas {
public:
    struct Linha {
        int32_t Codigo = 0;
        QString Descricao;
    };
    enum Modo { Navegando = 0, Editando = 1 };

    // The valid types in file order, the first one shown.
    void CarregueListaDespesas();
    void MostreDespesa(int32_t codigo);
    void HabiliteBotoes(int modo);
    // A line chosen in the list: its type is shown, leaving an edit.
    void selecione(int linha);

    void btnNovoClick();      // F2
    bool btnSalvarClick();    // F4; true when written
    void btnAlterarClick();   // F5
    void btnCancelarClick();  // F6
    void btnExcluirClick();   // F8
    void definaDescricao(const QString& texto) { Desc_ = texto; }
    // Entering the edit panel: edit the type shown, or start a new one.
    void entreNaEdicao();
    // F2, F4, F5, F6 and F8 press their buttons when enabled; true when the key was one of them.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);

    const QList<Linha>& linhas() const { return linhas_; }
    int selecionada() const { return selecionada_; }
    QString Cod() const;
    const QString& Desc() const { return Desc_; }
    QString Total() const;
    int modo() const { return modo_; }
    bool botaoHabilitado(int tecla) const;  // by the key of the button

    std::function<void()> aoMudar;
    std::function<void()> aoFocarLista, aoFocarDescricao;

private:
    void mudou();
    void foqueLista();
    void limpeCampos();

    QList<Linha> linhas_;
    int selecionada_ = -1;
    int32_t codigo_ = 0;
    int32_t codigoPemu_ = 0;
    QString Desc_;
    int modo_ = Navegando;
};
