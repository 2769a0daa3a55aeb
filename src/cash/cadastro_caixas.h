#pragma once
// The register registry ("Cadastro de Caixas"): the registers of CAIXAS.DAT, added, renamed and
// deleted at the till where the station is not run from the back office.
#include <QList>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>

class CadastroCaixas {
public:
    struct Linha {
        int32_t Codigo = 0;
        QString Descricao;
    };
    enum Modo { Navegando = 0, Editando = 1 };

    void CarregueListaCaixas();
    void MostreCaixa(int32_t codigo);
    void LimpeCampos();
    void HabiliteBotoes(int modo);
    // A line chosen in the list: its register is shown, leaving an edit.
    void selecione(int linha);

    void btnNovoClick();     // F2
    bool btnSalvarClick();   // F4; true when written
    void btnAlterarClick();  // F5
    void btnCancelarClick(); // F6
    void btnExcluirClick();  // F8
    void definaDescricao(const QString& texto) { Desc_ = texto; }
    // Entering the edit panel: edit the register shown, or start a new one.
    void entreNaEdicao();
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);

    const QList<Linha>& linhas() const { return linhas_; }
    int selecionada() const { return selecionada_; }
    QString Cod() const;
    const QString& Desc() const { return Desc_; }
    bool acertoVisivel() const { return acerto_; }
    QString Total() const;
    int modo() const { return modo_; }
    bool botaoHabilitado(int tecla) const;  // by the key of the button (F2, F4, F5, F6, F8)

    std::function<void()> aoMudar;
    std::function<void()> aoFocarLista, aoFocarDescricao, aoFechar;

private:
    void mudou();
    void foqueLista();

    QList<Linha> linhas_;
    int selecionada_ = -1;
    int32_t codigo_ = 0;
    int32_t codigoPemu_ = 0;
    QString Desc_;
    bool acerto_ = false;
    int modo_ = Navegando;
};
