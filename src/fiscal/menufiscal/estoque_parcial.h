#pragma once
// The stock picker of the partial stock: the operator types a fuel's code, a product's barcode or
// part of a description (the pick list then), and the items gather in a list, each at most once;
// F4 hands back the record indexes of the chosen products and fuels. TfrmMenuFiscal_Estoque
// draws it.
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class EstoqueParcial {
public:
    struct Item {
        QString codigo;  // 14 digits
        QString descricao;
        int32_t indice = 0;
        int tipo = 0;  // 0 product, 1 fuel
    };
    // Enter in the code field: the item found (or picked) added; false after the message, or when
    // nothing was chosen.
    bool Localize(const QString& texto);
    // Delete on the list.
    void Remova(int linha);
    // F4: the chosen record indexes by kind.
    void Processe(QStringList& produtos, QStringList& combustiveis) const;
    const QVector<Item>& itens() const { return itens_; }

private:
    bool adicione(const Item& item);
    QVector<Item> itens_;
};
