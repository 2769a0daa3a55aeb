#pragma once
// Sales per employee: what each seller sold in a period from this till's stored coupons, the
// valid and cancelled items with their discounts and surcharges, optionally the products, and
// the period's coupon counts and totals; 80 columns on the report printer, or the receipt
// printer's width in its preview.
#include <QString>
#include <QStringList>

#include <cstdint>

struct OpcoesVendasFuncionario {
    QString DataInicial, DataFinal;
    bool SalvarArquivo = false;
    QString SelecaoFuncionarios, SelecaoProdutos;
    int TipoProduto = -1;
    bool ProcessarNaoIdentificados = false, PaginaPorVendedor = false, ListarProdutos = false, DataPorCaixa = false;
};

inline const QString MarcadorPaginaVendedor = QStringLiteral("[#NOVA PAGINA]");

// The report's lines in the width; false (the message shown, when there is one) when nothing
// was produced.
bool MonteVendasPorFuncionario(const OpcoesVendasFuncionario& o, int largura, QStringList& linhas);
// Builds, saves when asked and prints (on the receipt printer's preview with naoFiscal).
bool GerarRelatorioVendasFuncionario(const OpcoesVendasFuncionario& o, bool naoFiscal);
QString ArquivoVendasFuncionario(const OpcoesVendasFuncionario& o);
