// A document a crash left open on the fiscal printer, put back on the screen for the operator to
// finish: the same rows, totals and open state the registration of its items had left, so that
// F11 closes it and the cancel key cancels it as any other sale.
#include "common/estado.h"
#include "common/valores.h"
#include "registry/produtos/produtos.h"
#include "sales/config_vendas.h"
#include "sales/tela_vendas.h"

void TelaVendas::ExibaCupomRecuperado(const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens,
                                      const QString& codigosAutomacao) {
    RegCupom c = cabecalho;
    buffer_.BUFFER_LimpeCupom();
    buffer_.BUFFER_GraveCupom(c);
    lista_.esvazie();
    ClearItemFields();

    // The seller the document was opened with.
    NomeVendedorCupom_.clear();
    FuncionarioVenda vendedor;
    if (c.leia<"VENDEDOR_COD">() > 0 && FuncionarioPorIndice(c.leia<"VENDEDOR_COD">(), vendedor)) {
        definaTexto(CampoVenda::CodVendedor, IntToStrZeros(3, vendedor.Codigo));
        NomeVendedorCupom_ = vendedor.Nome;
    }
    btnOpen_ = false;
    paginaOpcoes_ = 0;
    cupomVisivel_ = true;

    totalVendaBruta_ = Valor();
    for (const RegCupomProduto& item : itens) {
        buffer_.BUFFER_AddProduto(item);
        // A kit's own row stays in memory: its components are the rows.
        if (item.leia<"TIPOITEM">() == TipoProduto::Kit) continue;
        RegProduto produto;
        const bool comProduto = ReturnProdutoMain_ByIndex(item.leia<"PRODUTO_COD">(), produto);
        const Valor ajuste = item.leia<"DESCACRES_ITEM">();
        const int linha = lista_.NewRowPosition();
        preenchaLinha(linha, item, comProduto ? &produto : nullptr,
                      {QString::number(item.leia<"INDEXFIELD_PEMUAUT">()), ValorToTexto(ajuste), QStringLiteral("0"),
                       QStringLiteral("0")});
        totalVendaBruta_ += item.leia<"TOTAL">() + (ajuste.bruto() < 0 ? -ajuste : ajuste);
        if (item.leia<"CANCELADO">()) {
            lista_.defina(ColunaLista::Numero, linha, QStringLiteral("***"));
            lista_.definaCor(linha, CorLinha::Vermelha);
            continue;
        }
        if (item.leia<"TIPOITEM">() == TipoProduto::Combustivel) CombustivelCupom = item.leia<"PRODUTO_CODPEMU">();
        if (configVendas().PermitirVendaDeApenasUmTipoDeProduto) TipoProdutoCupom = item.leia<"TIPOITEM">();
    }
    codigosAutomacao_ = codigosAutomacao;
    if (codigosAutomacao_.isEmpty()) RecrieCodigosAutomacaoCupom();

    CalculeSubTotal();
    telaVendendo(c.leia<"NUMERO_COO">());
    // The printer's own subtotal when the station reads it from there.
    ShowCupomSubTotal();
    c.grave<"TOTAL">(SubTotal());
    buffer_.BUFFER_GraveCupom(c);
    focalize(CampoVenda::Cod);
    mudou();
}
