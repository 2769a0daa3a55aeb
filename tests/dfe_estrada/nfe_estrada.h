#pragma once
// The NF-e of a sale on the station the road's tests run: two additives paid in cash, as the
// station's NF-e builder reads the sale.
#include "dfe/nfce/documento_nfce.h"
#include "support/emitente_nfce_teste.h"

#include <QDateTime>
#include <QTimeZone>

namespace EstradaTeste {

// A sale of two additives as the station's NF-e builder reads it.
inline CupomNFCe vendaNFeEstrada() {
    CupomNFCe c;
    c.Modelo = 55;
    c.Chave = 52817;
    c.Emitente = EmitenteDemoNFCe();
    c.Emissao = QDateTime::currentDateTime().toTimeZone(QTimeZone(-3 * 3600));
    ItemNFCe i;
    i.CodigoBarras = Valor::deInteiro(7891000315507);
    i.Descricao = QStringLiteral("ADITIVO");
    i.Unidade = QStringLiteral("UN");
    i.NCM = 38111900;
    i.CFOP = 5102;
    i.CST = 102;
    i.Quantidade = Valor::deInteiro(2);
    i.PrecoVenda = Valor::deInteiro(25);
    i.Total = Valor::deInteiro(50);
    c.Itens = {i};
    c.Total = i.Total;
    PagamentoNFCe dinheiro;
    dinheiro.Quantia = c.Total;
    c.Pagamentos = {dinheiro};
    return c;
}

}  // namespace EstradaTeste
