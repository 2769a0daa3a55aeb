#pragma once
// A consumption tab sold in the open sale: its items entered one by one through the sales
// screen's own item entry, each carrying the tab's key as its pre-sale number, cancelled items
// entered and cancelled at once so the fiscal document records both. The sales area gives its
// screen through VendaFicha; this area never sees the screen itself.
#include "common/valor.h"

#include <QList>
#include <QString>

#include <cstdint>

struct ItemFichaVenda {
    int32_t tipo = 0;  // TIPO_ITEM: 4 kit, 0 or 2 product or service
    int32_t vendedor = 0;
    Valor codigoBarras;
    Valor preco, quantidade, descontoAcrescimo;
    int64_t ficha = 0;  // the pre-sale number of the sale's item
    QString caracteristica;
    Valor impressaoCozinha, sequenciaPedido;
    int64_t origem = 0;  // TRANSF_DOCAUX_ORIGEM
    int32_t statusProducao = 0;
};

class VendaFicha {
public:
    virtual ~VendaFicha() = default;
    // A document is open on the sales screen.
    virtual bool vendaAberta() const = 0;
    // The pre-sale and tab numbers of the open sale's items.
    virtual QList<int64_t> fichasDaVenda() const = 0;
    // True when the sale gained the item's row.
    virtual bool registreItem(const ItemFichaVenda& item) = 0;
    // The last item of the sale cancelled without the password prompt.
    virtual bool canceleUltimoItem() = 0;
    // Items are being entered from a tab: the screen ignores the operator's keys meanwhile.
    virtual void definaRegistrandoItensFicha(bool registrando) = 0;
    // The sales screen is in its tab mode ("MODO CONTA-CLIENTE"): tabs are added to, not sold.
    virtual bool modoContaCliente() const { return false; }
    // The account is the sale's, under this PDV's lock: the sale takes its special prices.
    virtual void contaCarregada(const QString& identificacao) = 0;
    // The account's service charge as an item of the sale (food mode): the service product sold
    // as the charge's quantity at 1,00, on the sale's subtotal; false when it pays none.
    virtual bool taxaServico(const QString& identificacao, ItemFichaVenda& item) const {
        (void)identificacao;
        (void)item;
        return false;
    }
};

// Every item of the tab entered in the sale under this PDV's lock on the tab; false after the
// message that tells why (a tab held elsewhere is never entered, nor one already in the sale).
// An account of the pre-sale work is loaded even without items yet: they are entered next. A sold
// tab ends with its service charge; a refused charge is told and left to the operator.
bool RegistreFichaNoCupom(VendaFicha& venda, int64_t chave, bool contaCliente = false);
