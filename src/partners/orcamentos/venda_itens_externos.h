#pragma once
// The open sale as the quotes of the Habilis system and the oil-change orders see it: items
// entered through the sales screen's own item entry, and taken out again when a quote or order
// cannot go in whole. The sales area gives its screen through VendaItensExternos; this area never
// sees the screen itself.
#include "common/valor.h"

#include <QList>
#include <QString>

#include <cstdint>

struct ItemExterno {
    Valor codigoBarras;  // the product's barcode as the code field takes it
    int32_t tipo = 0;    // product kind: 0 shop product, 2 service
    Valor preco, quantidade, total, desconto;
    int64_t orcamento = 0;  // the Habilis quote the item comes from (the sale's quote column)
    QString referencia, descricaoReferencia;  // "TO-" + order and its text (the tab columns)
    int32_t vendedor = 0;  // the item's seller (back-office code); 0 none
};

struct AbastecimentoOrcado {
    int32_t abastecimento = 0;  // key in the automation database
    int32_t bico = 0;
};

class VendaItensExternos {
public:
    virtual ~VendaItensExternos() = default;
    // True when the sale gained the item's row.
    virtual bool registreItem(const ItemExterno& item) = 0;
    // The sale's last item taken out again (no password: it never reached the customer).
    virtual bool canceleUltimoItem() = 0;
    // Items are being entered for the operator: the screen ignores his keys meanwhile.
    virtual void definaRegistrando(bool registrando) = 0;
    // The quote's fuelings sold through the fuelings list, after its products.
    virtual bool vendaAbastecimentos(const QList<AbastecimentoOrcado>& abastecimentos, int64_t orcamento) = 0;
    // The sale has no customer yet: the quote's plate may name one.
    virtual bool clienteIdentificado() const = 0;
    virtual void identifiqueClientePorPlaca(const QString& placa) = 0;
};
