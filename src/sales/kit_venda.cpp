// A kit sold from the screen: the registry's kit registration drives the entry fields, the grid
// and the open document through this adapter, one ordinary item per component.
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/opn.h"
#include "registry/produtos/produtos.h"
#include "sales/tela_vendas.h"

class KitNaTela final : public TelaVendaKit {
public:
    explicit KitNaTela(TelaVendas& tela) : t_(tela) {}

    bool InventarioLivre() override { return t_.InventarioLivre(); }
    bool ModoPREVenda() const override { return t_.ModoPREVenda; }
    bool RegistrandoItensFicha() const override { return t_.RegistrandoItensFicha; }
    int32_t ProximoNumeroKIT() override { return ++t_.ProximoNumeroKIT; }
    int LinhaInicialKit() const override {
        return t_.lista_.emUso(1) ? t_.lista_.linhas() : 1;
    }

    bool RegistreComponente(const RegProduto& produto, Valor codigoBarras, const ComponenteKit& componente,
                            Valor quantidadeKits, int32_t idKit, int32_t numeroKit) override {
        (void)produto;
        const QString codigoPV = t_.CodigoPV_;
        t_.ClearItemFields();
        t_.CodigoPV_ = codigoPV;
        t_.VendendoItensKIT = true;
        t_.VenderUmaUnidade = false;
        t_.definaTexto(CampoVenda::Cod, IntToStrZeros(14, codigoBarras.parteInteira()));
        t_.CodExit();
        t_.VendendoItensKIT = true;
        t_.VenderUmaUnidade = false;
        if (t_.texto(CampoVenda::Tipo).isEmpty()) return false;  // the component was refused
        t_.definaTexto(CampoVenda::VendaFinal, ValorToTextoMilhar(2, componente.Preco));
        if (t_.campo(CampoVenda::Qde).habilitado) {
            t_.edite(CampoVenda::Qde).somenteLeitura = true;
            t_.definaTexto(CampoVenda::Qde, ValorToTexto3Dec(componente.Quantidade.vezes(quantidadeKits)));
            t_.QdeExit();
        } else {
            t_.edite(CampoVenda::Total).somenteLeitura = true;
            const Valor porKit = ArredondeValor(2, componente.Preco.vezes(componente.Quantidade));
            t_.definaTexto(CampoVenda::Total, ValorToTextoMilhar(3, porKit.vezes(quantidadeKits)));
            t_.TotalExit();
        }
        t_.VendendoKIT_ = QString::number(idKit);
        t_.SequencialKIT_ = numeroKit;
        const bool ok = t_.AddProduto();
        t_.edite(CampoVenda::Qde).somenteLeitura = false;
        return ok;
    }

    ResultadoLinhaKit GraveLinhaKit(const LinhaKit& linha) override {
        RegCupomProduto item;
        const int ultima = t_.lista_.ReturnLinhaUltimoItem();
        // Beside its components the row carries the last one's number; as the account's own row
        // it takes the next number.
        const bool propria = t_.ModoPREVenda;
        const int numero = ultima <= 0 ? 1 : (propria || frmMain().ModoPV ? ultima + 1 : ultima);
        item.grave<"INDEXFIELD_CUPOM_MAIN">(0);
        item.grave<"NUMERO_ITEM">(uint16_t(numero));
        item.grave<"BICO_COD">(-1);
        item.grave<"BICO_CODPEMU">(-1);
        item.grave<"TIPOITEM">(uint16_t(TipoProduto::Kit));
        item.grave<"PRODUTO_CODBARRAS">(linha.CodigoBarras);
        item.grave<"PRODUTO_COD">(linha.IdKit);
        item.grave<"PRODUTO_CODPEMU">(linha.IdKit);
        item.grave<"QUANTIDADE">(linha.Quantidade);
        item.grave<"VENDEDOR_CODPEMU">(uint16_t(t_.codPemuVendedorItem_));
        item.grave<"PRODUTO_DESC">(linha.Descricao);
        item.grave<"PRODUTO_FIGURACAO">(linha.Descricao);
        item.grave<"PRECO_VENDA">(linha.Preco);
        item.grave<"TOTAL">(linha.Total);
        item.grave<"AUTOMACAO_QDE">(linha.SomaComponentes);
        item.grave<"AUTOMACAO_ENC">(linha.Diferenca);
        item.grave<"PRECO_CUSTO">(linha.SomaCustos);
        item.grave<"AUTOMACAO_HORA">(-1);
        item.grave<"AUTOMACAO_DATA">(-1);
        item.grave<"INDEXFIELD_PEMUAUT">(-1);
        int linhaGrade = 0;
        if (propria) {
            linhaGrade = t_.lista_.NewRowPosition();
            t_.preenchaLinha(linhaGrade, item, nullptr,
                             {QString(), QString(), QString::number(linha.NumeroKit), t_.CodigoPV_});
            t_.lista_.defina(ColunaLista::DescontoAcrescimo, linhaGrade, QStringLiteral("0,00"));
        }
        if (!t_.abraDocumento()) {
            if (propria) t_.RemovaUltimaLinha();
            return ResultadoLinhaKit::DocumentoNaoAberto;
        }
        if (!OPN_WriteCupomProdutos(t_.buffer_, item)) {
            if (propria) t_.RemovaUltimaLinha();
            return ResultadoLinhaKit::ErroDisco;
        }
        t_.CalculeSubTotal();
        t_.ClearItemFields();
        t_.focalize(CampoVenda::Cod);
        return ResultadoLinhaKit::Gravada;
    }

    void DesfacaKit(Valor codigoBarras, Valor quantidadeKits, int linhaInicial) override {
        t_.ClearItemFields();
        t_.definaTexto(CampoVenda::Cod, "K" + QString::number(codigoBarras.parteInteira()));
        t_.CodExit();
        t_.edite(CampoVenda::Qde).somenteLeitura = false;
        t_.definaTexto(CampoVenda::Qde, ValorToTexto3Dec(quantidadeKits));
        t_.QdeExit();
        const int numero = t_.lista_.numeroItem(linhaInicial);
        if (numero > 0) {
            t_.lista_.definaLinhaAtual(linhaInicial);
            t_.CanceleItem(uint16_t(numero), true);
        }
    }

    void FimRegistroKit() override { t_.edite(CampoVenda::Qde).somenteLeitura = false; }

private:
    TelaVendas& t_;
};

bool TelaVendas::AddKITProduto() {
    KitNaTela kit(*this);
    const Valor codigo = TextoInteiroToValor(texto(CampoVenda::Cod));
    const Valor quantidade = TextoToValor3Dec(texto(CampoVenda::Qde));
    return ::AddKITProduto(kit, ProdutoCOD_, codigo, quantidade);
}
