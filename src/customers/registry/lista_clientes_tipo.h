#pragma once
// The customers by name with their code and type (TfrmClientes_Tipo_DropList, "Lista de clientes
// cadastrados por tipo") without a screen: a window of at most 17 rows read from CLIENTES.IDX,
// paged by the keys, all customers or only the blocked ones, and a search by part of the name.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class ListaClientesTipo {
public:
    static constexpr int Pagina = 17;
    struct Linha {
        QString nome, codigo, tipo;  // the code as 13 digits
        int32_t indice = 0;          // record index
        int64_t posicao = 0;         // in CLIENTES.IDX
        bool bloqueado = false;
        Valor creditoDisponivel;     // LIMITE + SALDO
    };

    explicit ListaClientesTipo(bool selecao) : selecao_(selecao) {}

    const QList<Linha>& linhas() const { return linhas_; }
    int selecionada() const { return selecionada_; }
    void selecione(int linha) { if (linha >= 0 && linha < linhas_.size()) selecionada_ = linha; }
    bool soBloqueados() const { return filtro_ == 1; }
    QString dica() const;

    void PosicioneListaClientesTipo(const QString& texto);
    void Home();
    void End();
    void PageDown();
    void PageUp();
    void Down();
    void Up();
    void Tab();  // all customers, or only the blocked ones
    // The search by part of the name; F4 again shows the next match. False when none was found.
    bool LocalizeClientePorNome(const QString& texto, bool editado);

    // The search panel: opened by Space (empty) or a character key (that character, upper-cased
    // without accent, as the start of the name); F4 or Enter there finds the next name holding
    // the text; Esc closes it.
    void abraBusca(const QString& inicio);
    void digiteBusca(const QString& texto);
    bool localize();
    void fecheBusca() { buscaVisivel_ = false; }
    bool buscaVisivel() const { return buscaVisivel_; }
    const QString& textoBusca() const { return textoBusca_; }

    // The selected customer's credit still available (limit plus balance), where the settings
    // show it; below 500,00 it is shown as low.
    bool limiteVisivel() const;
    QString limiteDisponivel() const;
    bool limiteBaixo() const;

    // Enter or a double click on the selected row: in selection mode the customer's code (-1 for
    // a blocked customer), otherwise his record index; 0 when no row holds a customer.
    int64_t resultado() const;

private:
    bool passa(int64_t posicao, Linha& linha) const;
    void preenchaAbaixo(int64_t posicao, bool incluir);
    int64_t total() const;

    bool selecao_;
    int filtro_ = 2;
    QList<Linha> linhas_;
    int selecionada_ = -1;
    QList<int64_t> achados_;
    int proximo_ = 0;
    bool buscaVisivel_ = false;
    bool buscaEditada_ = true;
    QString textoBusca_;
};

// The modal list; -1 when left with Esc.
int64_t EscolhaClientePorTipo(const QString& texto, bool selecao);
