#pragma once
// The NF-e of a sale on the station the road's tests run: two additives paid in cash, as the
// station's NF-e builder reads the sale.
#include "dfe/nfce/documento_nfce.h"

#include <QDateTime>
#include <QTimeZone>

namespace EstradaTeste {

// A sale of two additives as the station's NF-e builder reads it.
inline CupomNFCe vendaNFeEstrada() {
    CupomNFCe c;
    c.Modelo = 55;
    c.Chave = 52817;
    c.Emitente.CNPJ = QStringLiteral("12345678000195");
    c.Emitente.RazaoSocial = QStringLiteral("POSTO DEMONSTRACAO LTDA");
    c.Emitente.Logradouro = QStringLiteral("AVENIDA BRASIL");
    c.Emitente.Numero = QStringLiteral("1000");
    c.Emitente.Bairro = QStringLiteral("CENTRO");
    c.Emitente.CodigoMunicipio = QStringLiteral("3550308");
    c.Emitente.Municipio = QStringLiteral("SAO PAULO");
    c.Emitente.UF = QStringLiteral("SP");
    c.Emitente.CEP = QStringLiteral("01000000");
    c.Emitente.IE = QStringLiteral("111111111119");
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
