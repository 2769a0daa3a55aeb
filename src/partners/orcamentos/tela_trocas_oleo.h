#pragma once
// The window of the oil-change orders ("TO" in the sales screen's code field) without a screen:
// the finished, unsold orders with the till that holds each, the items of the order under the
// cursor, Enter ringing the whole order up, and the panel that asks for the responsible employee
// of an order nobody took responsibility for. TfrmVendas_PEMUOleo shows it.
#include "partners/orcamentos/trocas_oleo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class TelaTrocasOleo {
public:
    enum class Foco { Ordens, Itens, Painel };

    // One row of the order grid bLista.
    struct Linha {
        TrocaOleo troca;
        int32_t indiceFuncionario = 0;  // record index of the responsible employee; 0 not found
        bool registradoAqui = false;    // the responsible employee was registered at this till ("T")
        QStringList colunas() const;    // the ten columns, as shown and kept
        bool retida() const { return troca.pdv > 0; }
    };

    // The typed code ("TO" and the order's digits).
    TelaTrocasOleo(VendaItensExternos& venda, const QString& codigo);

    int64_t numeroDigitado() const { return numero_; }
    // The start-up timer: the orders read (the one typed, else every open one) and the items of
    // the first. With none the window closes (-1).
    void LeiaTrocasOleo();
    // A click on the order grid: the cursor there and its items read.
    void bListaClick(int linha);
    // Enter or a double click on the order grid: the order under the cursor rung up.
    void bListaDblClick();
    // Esc: the panel hidden; from the item grid back to the order grid; from the order grid the
    // window closes (-1).
    void Esc();
    // F4 anywhere: the panel's registration while it is shown.
    void F4();
    void focalize(Foco foco) { foco_ = foco; }

    const QList<Linha>& ordens() const { return ordens_; }
    const QList<ItemTrocaOleo>& itens() const { return itens_; }
    // The six columns of an item row as shown, then CODIGO_PEMU and CODIGO_PISTA.
    QStringList colunasItem(int i) const;
    int selecionada() const { return selecionada_; }
    Foco foco() const { return foco_; }
    bool gradesHabilitadas() const { return gradesHabilitadas_; }
    QString info() const { return info_; }
    int resultado() const { return resultado_; }  // 0 open, 1 rung up and closed, -1 closed

    // The responsible employee's panel pnIdentificaUsuario.
    struct Painel {
        bool visivel = false;
        QString codigo, nome, senha;  // the three fields
        int32_t codigoPemu = 0, indice = 0;
        int64_t ordem = 0;
    };
    const Painel& painel() const { return painel_; }
    void definaSenha(const QString& senha) { painel_.senha = senha; }
    // Leaving the code field after a change: looked up, or the employee pick list.
    void pnIdentificaUsuario_CodVendedorExit(const QString& codigo);
    // F4 or "F4 - Registrar" of the panel.
    void btnRegistrarClick();

private:
    void abraPainel(int64_t ordem);
    void leiaItens();
    bool preenchaFuncionario(int32_t indice);

    VendaItensExternos& venda_;
    int64_t numero_ = 0;
    QList<Linha> ordens_;
    QList<ItemTrocaOleo> itens_;
    int selecionada_ = 0;
    Foco foco_ = Foco::Ordens;
    bool gradesHabilitadas_ = true;
    bool lendo_ = false;
    QString info_;
    int resultado_ = 0;
    Painel painel_;
};

// The sales screen's "TO": the window shown modally over the sale. 0 always, as the code field
// expects.
int SelecioneTrocaOleo(VendaItensExternos& venda, const QString& codigo);
