#pragma once
// Products sold by form of payment: what a period sold, per product (or per product group) and
// per the first form of payment of its coupons, with quantities and values, on the report
// printer and optionally saved as "PRODUTOS FORMA PGTO <de> ATE <ate>[ CUPOM DE ...].TXT".
#include <QString>
#include <QStringList>

#include <cstdint>

struct OpcoesProdutosForma {
    QString DataInicial, DataFinal;
    int32_t CupomInicial = 0, CupomFinal = 0;
    bool Ordenar = true, SalvarArquivo = false, TotalizarPorGrupo = false;
    int32_t Terminal = 0;
    bool ContabilizarDescAcres = false;
};

enum class ResultadoProdutosForma { SemCupons, SemVendas, Pronto };
// The report's lines; SemCupons when CUPOM.DAT cannot be opened, SemVendas when nothing was sold
// (each with its message shown).
ResultadoProdutosForma MonteProdutosFormaPagamento(const OpcoesProdutosForma& o, QStringList& linhas);
// Builds, saves when asked and prints; false when CUPOM.DAT cannot be opened.
bool RelatorioProdutosFormaPagamento(const OpcoesProdutosForma& o);
QString ArquivoProdutosFormaPagamento(const OpcoesProdutosForma& o);
