#pragma once
// The production characteristics of a sale's item ("   Características para produção do ítem")
// without a screen: the product's characteristics marked or not, and one free text typed at the
// till (the "MANUAL" row, a special request). TfrmProdutos_CaracteristicasProducao_DropList shows it.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

class CaracteristicasProducao {
public:
    struct Linha {
        bool marcada = false;
        QString texto;
    };

    // disponiveis: "MANUAL" first, then the product's characteristics; escolhidas: the item's, its
    // free text first when it has one.
    CaracteristicasProducao(const QStringList& escolhidas, const QStringList& disponiveis);

    const QList<Linha>& linhas() const { return linhas_; }
    int linhaAtual() const { return atual_; }
    void selecione(int linha) {
        if (linha >= 0 && linha < linhas_.size()) atual_ = linha;
    }

    // Space (the cursor then moves on) or a click on a row: its mark toggled.
    void Espaco();
    void Clique(int linha);

    bool painelManual() const { return painel_; }
    QString descricao() const { return descricao_; }  // "Descrição" of the manual panel
    void digiteDescricao(const QString& texto) { descricao_ = texto; }
    QString textoManual() const { return textoManual_; }
    // F4 in the panel: the free text kept; Esc: the panel closed.
    void RegistreManual();
    void CanceleManual();

    // Enter or "OK  ENTER": the choice, one entry per line; false (after its message) while it is
    // too long or the manual panel is open.
    bool Confirme();
    // Esc outside the manual panel.
    void Cancele() {
        if (!painel_) fechado_ = true;
    }

    bool fechado() const { return fechado_; }
    bool confirmado() const { return confirmado_; }
    const QStringList& resultado() const { return resultado_; }

private:
    void alterne(int linha);

    QList<Linha> linhas_;
    int manual_ = -1, atual_ = 0;
    QString textoManual_, descricao_;
    QStringList resultado_;
    bool painel_ = false, fechado_ = false, confirmado_ = false;
};

// The pick list for an item: true when confirmed, escolhidas then replaced by the new choice;
// false, unchanged, when nothing is available or the operator cancelled.
bool SelecioneCaracteristicas(QStringList& escolhidas, const QStringList& disponiveis);

// The characteristics the back office allows for a product, by its barcode, in text order.
QStringList CaracteristicasDoProduto(Valor codigoBarras);

// An item's choice as the sale keeps it with the item: the entries joined by one 0xFD byte.
QString JunteCaracteristicasItem(const QStringList& escolhidas);
// Never empty: one empty entry for an item without characteristics.
QStringList SepareCaracteristicasItem(const QString& texto);

// The pick list for an item that keeps its choice as above, given its product's barcode: the new
// choice in texto once the operator confirmed it; unchanged when he cancelled or the product has
// no characteristics (no list shown). The sales screen's "+" and the touch flow open it here.
enum class EscolhaCaracteristicas { SemCaracteristicas, Cancelada, Confirmada };
EscolhaCaracteristicas SelecioneCaracteristicasItem(Valor codigoBarras, QString& texto);
