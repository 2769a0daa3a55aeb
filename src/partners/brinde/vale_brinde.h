#pragma once
// The gift voucher ("VALE-BRINDE") at a coupon's end: the back office's sales bonus rules
// (WC6169047.PEMU) give money, points or goods for the products, groups or items bought, in
// quantity or amount ranges, for the payment forms they name; a station with TORMIDEL.PRO in its
// program folder has instead its own fuel promotion of bread and meal vouchers.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// What the voucher rules read of the closed sale.
struct ItemValeBrinde {
    int tipo = 0;         // 0 shop product, 1 fuel, 2 service
    int32_t produto = 0;  // the product's record index
    Valor quantidade, total;
    bool cancelado = false;
};
struct VendaValeBrinde {
    QList<ItemValeBrinde> itens;
    QList<int32_t> formas;      // the back-office codes of the sale's payment forms
    int32_t cliente = 0;        // the identified customer's record index, 0 none
    QString promocoesCliente;   // the customer's promotion codes, each wrapped in 0xFE
    bool soClientes = false;    // bonuses only for identified customers
    int largura = 40;           // the printer's line width
};

struct ValeBrinde {
    QStringList linhas;
    QString titulo;        // the headline (a fixed voucher: its text)
    QString confirmacao;   // what the question names
    bool perguntar = false;
};

// The vouchers the rules give the sale, in the order they print; `aplicou` false when the rules
// did not apply (fewer than three lines, no items, a customer required).
QList<ValeBrinde> ValesBrindeDaVenda(const QStringList& regras, const VendaValeBrinde& venda, bool* aplicou = nullptr);
// The station's own fuel promotion (TORMIDEL.PRO lines); true with lines for exactly one match.
bool PromocaoClienteDaVenda(const QStringList& tormidel, const VendaValeBrinde& venda, QStringList& linhas);

// The closing's step: TORMIDEL.PRO's promotion when the file is there (its lines for the closing
// to offer), else the rules' vouchers printed here, each asked first when its promotion says so.
bool EmitaValeBrindeFinalCupom(QStringList& linhas, const QStringList& regras, const VendaValeBrinde& venda);
