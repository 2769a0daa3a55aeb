#pragma once
// The pick list of registered customers without a screen: pages of sixteen entries of
// CLIENTES.IDX read as they are shown (never the whole index, so it opens at once on large
// files), the keys that page and scroll, and the search by any part of the name.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct LinhaListaClientes {
    QString nome;
    int64_t codigo = 0;
    int32_t indice = 0;    // the customer's record index
    int64_t posicao = 0;   // the entry's position in CLIENTES.IDX
    bool bloqueado = false;
};

class ListaClientesPaginada {
public:
    static constexpr int TamanhoPagina = 16;

    ListaClientesPaginada();

    // The page from an entry of the index (clamped to it); the selection kept on its row.
    void mostrePagina(int64_t posicao);
    // The page at the first name that begins with the text, that row selected.
    void posicioneNoTexto(const QString& texto);
    // Home, End, PgDn, PgUp, Down and Up as the grid takes them (Qt key codes); true when taken.
    bool tecla(int chave);
    void selecione(int linha);

    const QList<LinhaListaClientes>& linhas() const { return linhas_; }
    int selecionada() const { return selecionada_; }
    int64_t entradas() const { return entradas_; }
    // The record index of the selected row, 0 when none.
    int32_t escolhido() const;

    // The search panel: opened empty (space) or with a typed character in capitals.
    void abraBusca(const QString& caractere);
    void fecheBusca() { buscaVisivel_ = false; }
    bool buscaVisivel() const { return buscaVisivel_; }
    const QString& textoBusca() const { return textoBusca_; }
    // The operator typed in the search field: the next F4 scans the index again.
    void digiteBusca(const QString& texto);
    // F4: the next entry whose name holds the text as the first row; false when none (said).
    bool localize();

    // The available credit of the selected customer ("LIMITE + SALDO"), when the station shows it.
    bool limiteVisivel() const;
    QString limiteDisponivel() const;
    bool limiteBaixo() const;  // below 500,00

private:
    bool leia(int64_t posicao, LinhaListaClientes& linha) const;

    QString arquivo_;
    int64_t entradas_ = 0;
    QList<LinhaListaClientes> linhas_;
    int selecionada_ = 0;
    bool ocupado_ = false;
    bool buscaVisivel_ = false;
    QString textoBusca_;
    bool digitado_ = false;
    bool abortado_ = false;
    QList<int64_t> achados_;
    int proximoAchado_ = 0;
    Valor limite_;
};
