#pragma once
// The transfer of items between accounts ("   Transferência de Mesa") without a screen: the
// active items of the origin account (the tab chosen on the tab screen's "+") with the quantity
// each keeps and the quantity each moves, the destination typed by its identification, and F4
// that moves them: every item untouched or every item whole is the whole account (merged into an
// open destination, or carried to a new one), anything else only the quantities typed. Nothing is
// written before the operator confirms. TfrmFOOD_TransferenciaMesa shows it.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct LinhaTransferenciaMesa {
    QString descricao, codigo;
    Valor fica, transferir, lancada;  // transferir zero: the row moves nothing
    int32_t numero = 0;               // NUMERO_ITEM
    int32_t unidade = 0;              // the product's unit, 0 by the unit
};

class TransferenciaMesa {
public:
    enum class Campo { Destino, Grade, Quantidade };

    // fracionadaUnidade: the till lets products sold by the unit be split.
    TransferenciaMesa(int64_t origem, bool fracionadaUnidade);

    // The origin's active items with their products; false (after its message, none when the
    // product files cannot be opened or the account has no item) when nothing can be shown.
    bool CarregueItensMesa();

    const QList<LinhaTransferenciaMesa>& linhas() const { return linhas_; }
    QString consumosRegistrados() const { return identificacaoOrigem_; }  // lblConsumosRegistradosMesa
    int64_t origem() const { return origem_; }

    void digiteDestino(const QString& texto) { destino_ = texto.toUpper().left(30); }
    QString destino() const { return destino_; }

    int linhaAtual() const { return atual_; }
    void selecione(int linha) { atual_ = linha >= 0 && linha < linhas_.size() ? linha : -1; }
    // Enter or a double click on a row: the quantity box over its column, with its text.
    void AbraQuantidade();
    void digiteQuantidade(const QString& texto);
    QString textoQuantidade() const { return quantidade_; }
    bool quantidadeVisivel() const { return quantidadeVisivel_; }
    // Enter in the box: the quantity checked (not a fraction of a unit product unless allowed,
    // never above what was launched) and split between the columns.
    void QuantidadeEnter();
    // Esc in the box: emptied and hidden.
    void QuantidadeEsc();
    // Del: the row moves nothing.
    void LimpeLinha();
    // Ctrl+T: the row moves whole.
    void TransfiraTudo();

    // F4.
    void Transfira();
    // Esc with the box hidden, or "ESC - Cancelar".
    void Cancele() { fechada_ = true; }

    bool fechada() const { return fechada_; }
    bool transferida() const { return transferida_; }
    bool botoesHabilitados() const { return !ocupada_; }
    QString ajuda(bool gradeComFoco) const;
    Campo foco() const { return foco_; }
    bool focoPedido() const { return focoPedido_; }
    void focoAtendido() { focoPedido_ = false; }
    void focalize(Campo c) { foco_ = c; }

    // The closing's release: this till's lock on the origin and on the open account of the text
    // in the destination box.
    void LibereTravas() const;

private:
    void peca(Campo c) {
        foco_ = c;
        focoPedido_ = true;
    }
    void transfira();

    int64_t origem_;
    bool fracionadaUnidade_;
    QString identificacaoOrigem_, destino_, quantidade_;
    QList<LinhaTransferenciaMesa> linhas_;
    int atual_ = -1;
    bool quantidadeVisivel_ = false, fechada_ = false, transferida_ = false, ocupada_ = false;
    Campo foco_ = Campo::Destino;
    bool focoPedido_ = true;
};

// The entry from the tab screen's "+": the origin held by this till (refused, with the holder's
// name, when another holds it), its items loaded and the window shown; the locks are released
// when it closes. True when items were moved.
bool ExibaTransferencia(int64_t origem, bool fracionadaUnidade);
