// A tab's item typed into the sales screen as the operator would: its barcode in the code field
// (a kit as "K" + barcode), the tab's price, quantity and discount, then the registration.
#include "sales/ficha_venda.h"

#include "common/estado.h"
#include "common/valores.h"
#include "food/food_cfg.h"
#include "food/precos_especiais_conta.h"
#include "sales/config_vendas.h"
#include "sales/tela_vendas.h"

#include <QScopeGuard>

class FichaNaTela final : public VendaFicha {
public:
    explicit FichaNaTela(TelaVendas& tela) : t_(tela) {}

    bool vendaAberta() const override { return t_.CupomAbertoNaTela() || t_.documento().BUFFER_CupomFiscalAberto(); }

    QList<int64_t> fichasDaVenda() const override { return t_.ReturnDAVsDoCupom(true); }

    bool registreItem(const ItemFichaVenda& item) override {
        if (item.codigoBarras.bruto() <= 0) return false;
        // The code field asking for the seller would take the item's barcode for one: a tab's
        // items enter whether or not a seller logged in.
        bool& vendedorNoCodigo = configVendas().VendedorNoCampoCodigo;
        const bool vendedorAntes = vendedorNoCodigo;
        vendedorNoCodigo = false;
        const auto restaure = qScopeGuard([&vendedorNoCodigo, vendedorAntes] { vendedorNoCodigo = vendedorAntes; });
        const int antes = t_.lista_.ReturnLinhaUltimoItem();
        const QString ficha = QString::number(item.ficha);
        t_.ClearItemFields();
        t_.CodigoPV_ = ficha;
        if (item.tipo == 4) t_.definaTexto(CampoVenda::Cod, "K" + QString::number(item.codigoBarras.parteInteira()));
        else if (item.tipo == 0 || item.tipo == 2) t_.definaTexto(CampoVenda::Cod, IntToStrZeros(14, item.codigoBarras.parteInteira()));
        else return false;
        t_.CodExit();
        if (t_.texto(CampoVenda::Tipo).isEmpty()) {
            t_.ClearItemFields();
            return false;
        }
        t_.CodigoPV_ = ficha;
        t_.definaTexto(CampoVenda::VendaFinal, ValorToTexto3Dec(item.preco));
        if (t_.campo(CampoVenda::Qde).habilitado) {
            t_.definaTexto(CampoVenda::Qde, ValorToTexto3Dec(item.quantidade));
            t_.QdeExit();
        } else {
            t_.definaTexto(CampoVenda::Total, ValorToTexto(ArredondeValor(2, item.preco.vezes(item.quantidade))));
            t_.TotalExit();
        }
        t_.DescAcresITEM_ = ValorToTexto(item.descontoAcrescimo);
        t_.CodigoPV_ = ficha;
        const bool ok = item.tipo == 4 ? t_.AddKITProduto() : t_.AddProduto();
        if (ok && t_.lista_.ReturnLinhaUltimoItem() > antes) return true;
        t_.ClearItemFields();
        return false;
    }

    bool canceleUltimoItem() override { return t_.CanceleItem(0, true); }

    void definaRegistrandoItensFicha(bool registrando) override { t_.RegistrandoItensFicha = registrando; }

    bool modoContaCliente() const override { return t_.ModoPREVenda; }

    // Items sold to the account from now on are priced by its tables and the shift's.
    void contaCarregada(const QString& identificacao) override {
        bool marca = false;
        CarreguePrecosEspeciais(identificacao, t_.PDV_Caixa(), t_.PrecosEspeciais, marca);
    }

    // The account's own percentage, as its statement shows it.
    bool taxaServico(const QString& identificacao, ItemFichaVenda& item) const override {
        const TFoodCFG& cfg = FoodCFG();
        const Valor percentual = cfg.PercentualServicoMesaComanda(identificacao);
        if (!frmMain().ModoFood || cfg.ProdutoServico_IndexField <= 0 || percentual <= Valor()) return false;
        const Valor taxa = ArredondeValor(2, t_.SubTotal().vezes(percentual).divididoPor(Valor::deInteiro(100)));
        if (taxa <= Valor()) return false;
        item.tipo = 0;
        item.codigoBarras = cfg.ProdutoServico_CodigoBarras;
        item.preco = Valor::deInteiro(1);
        item.quantidade = taxa;
        return true;
    }

private:
    TelaVendas& t_;
};

QList<int64_t> TelaVendas::ReturnDAVsDoCupom(bool comCancelados) const {
    QList<int64_t> documentos;
    for (int linha = 1; linha < lista_.linhas(); ++linha) {
        if (!comCancelados && lista_.celula(ColunaLista::Numero, linha).contains(QLatin1String("***"))) continue;
        const int64_t documento = lista_.celula(ColunaLista::PreVenda, linha).toLongLong();
        if (documento > 0 && !documentos.contains(documento)) documentos << documento;
    }
    return documentos;
}

// Cancelled items leave their quote: a quote taken out of the sale whole stays open.
QList<int64_t> TelaVendas::ListeOrcamentosHabilisDaVenda() const {
    QList<int64_t> orcamentos;
    for (int linha = 1; linha < lista_.linhas(); ++linha) {
        if (lista_.celula(ColunaLista::Numero, linha).contains(QLatin1String("***"))) continue;
        const int64_t orcamento = lista_.celula(ColunaLista::Pedido, linha).trimmed().toLongLong();
        if (orcamento > 0 && !orcamentos.contains(orcamento)) orcamentos << orcamento;
    }
    return orcamentos;
}

std::unique_ptr<VendaFicha> VendaFichaDaTela(TelaVendas& tela) { return std::make_unique<FichaNaTela>(tela); }
