#pragma once
// The server window's panel of active named flags (FLAGS: a holder keeps a key until an expiry),
// with the Delete key that frees the selected one.
#include <QString>
#include <QVector>

#include <array>

class PainelFlags {
public:
    using Linha = std::array<QString, 3>;  // "CHAVE", "VALOR", "VALIDADE"

    // Reads the flags again, keeping the selection (or the last row when it is gone).
    void ListeFlags();
    // The Delete key on the grid: a message when the selected row is blank, otherwise the flag
    // of that exact key and holder is deleted and the list read again; true when deleted.
    bool ExcluaFlagSelecionado();
    // The grid's click: the selected row's key and value in the two detail labels.
    void MostreDetalheFlag();
    void selecione(int linha);

    const QVector<Linha>& linhas() const { return linhas_; }  // empty: the grid's blank row
    int selecionada() const { return selecionada_; }
    QString detalheChave, detalheValor;

private:
    QVector<Linha> linhas_;
    int selecionada_ = 0;
};

