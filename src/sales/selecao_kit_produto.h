#pragma once
// The choice when one barcode is both a product and a kit: two rows, the one the setting names
// selected, F4 sells the selected one and Esc sells neither. The rules without a screen;
// frmvendas_selecao_kit_produto.h shows them.
#include "common/valor.h"
#include "data/records/layouts_produtos.h"

#include <QString>

#include <array>

class SelecaoKitProduto {
public:
    enum Resposta { Cancelada = 0, Produto = 1, Kit = 2 };
    struct Linha {
        QString tipo, descricao, preco;
    };
    // conflito: the setting OP89_ConflitoKitProduto (1 selects the kit, anything else the product).
    SelecaoKitProduto(Valor codigo, const RegProduto& produto, const RegProduto& kit, int conflito);

    QString topo() const { return topo_; }
    const std::array<Linha, 2>& linhas() const { return linhas_; }
    int selecionada() const { return selecionada_; }
    // The picture of the row clicked: 1 the product's, 2 the kit's; 0 before any click.
    int figura() const { return figura_; }

    void Clique(int linha);
    // The arrows move the selection without a picture.
    void Selecione(int linha) {
        if (linha == 0 || linha == 1) selecionada_ = linha;
    }
    void F4();
    void Esc();
    bool fechada() const { return fechada_; }
    int resposta() const { return resposta_; }

private:
    QString topo_;
    std::array<Linha, 2> linhas_;
    int selecionada_ = 0;
    int figura_ = 0;
    bool fechada_ = false;
    int resposta_ = Cancelada;
};

// The dialog over the operator; its answer (Cancelada when closed without a choice).
int EscolhaKitOuProduto(Valor codigo, const RegProduto& produto, const RegProduto& kit, int conflito);
