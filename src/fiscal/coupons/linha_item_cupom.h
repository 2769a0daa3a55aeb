#pragma once
// The item edit line of the coupon editor: the boxes laid over a row of the item grid (number,
// barcode, description, quantity, price, total, discount, situation), what each box does when it
// is entered, typed in, left or confirmed, and the line put into the grid. The rules, driven
// without a screen; the editor's form only shows the boxes and forwards the events.
#include "fiscal/coupons/editor_cupom.h"

#include <QString>

class LinhaItemCupom {
public:
    enum class Caixa { Nenhuma, Item, CodBarras, Descricao, Quantidade, Preco, Total, Desconto, Situacao };

    explicit LinhaItemCupom(EditorCupom& editor) : editor_(editor) {}

    // The boxes, as texts.
    QString item, codBarras, descricao, quantidade, preco, total, desconto, situacao;
    // Shown while a row is being typed; the row it replaces (-1 adds one).
    bool visivel = false;
    int linha = -1;
    bool editandoLinha() const { return linha >= 0; }
    // A line follows its quantity (the total read-only) or its total (the quantity read-only).
    bool quantidadeEditavel = true, totalEditavel = false;
    // Where the focus is, or goes after the last event; Nenhuma: back to the grid.
    Caixa foco = Caixa::Nenhuma;
    // The product of the line: key, kind, nozzle, unit, the stored item it came from.
    LinhaItemEditor produto;

    // The grid's keys: Insert, and Enter on a row that holds a product.
    void Insira();
    bool Edite(int indice);
    // The focus moved to a box (a click, Tab): the rules of leaving the focused box, then the new
    // box entered; false when the focused box keeps the focus or sent it elsewhere (see foco).
    bool Va(Caixa destino);
    // Typed text of a box.
    void Altere(Caixa c, const QString& texto);
    // Enter: the next box (from the situation, the line checked and put into the grid); Esc:
    // the line abandoned, back to the grid.
    void Enter();
    void Esc();
    // The situation box takes "C" and "N" as they are typed.
    void TecleSituacao(QChar tecla);
    // Only the keys the box accepts: digits and separators, and the minus sign in the discount.
    static bool TeclaAceita(Caixa c, QChar tecla);

    // The checks before the line goes into the grid, each with its message; then the line in.
    bool ValideLinhaItem();
    bool ApliqueLinhaItem();
    int ProximoNumeroItem() const;

private:
    EditorCupom& editor_;
    int numeroItem_ = 0;        // the item's own number, kept while the line is cancelled
    bool mudou_ = false;        // a box of the line was typed in since it was laid over the row
    QString textoAoEntrar_;     // the box's text when it got the focus
    bool peloTotal() const { return !quantidadeEditavel; }
    bool temProduto() const { return produto.produto > 0; }
    QString& texto(Caixa c);
    void limpe();
    void entre(Caixa c);
    bool saia(Caixa c);
    bool editavel(Caixa c) const;
    void procureProduto(Caixa origem);
    void preenchaComProduto(bool porDescricao);
    void regraQuantidade();
    void regraTotal();
    Caixa proxima(Caixa c) const;
};
