// The Habilis quotes (Ctrl+H) and the oil-change orders ("TO" in the code field) rung up into the
// open sale in one step: each item typed into the sales screen as the operator would, with the
// quote in the grid's quote column or "TO-" + order as its tab reference.
#include "common/campos.h"
#include "common/costuras.h"
#include "common/dialogs/frmdroplist_padrao.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "customers/registry/placas_clientes.h"
#include "partners/orcamentos/orcamentos_habilis.h"
#include "partners/orcamentos/tela_trocas_oleo.h"
#include "partners/orcamentos/trocas_oleo.h"
#include "sales/config_vendas.h"
#include "sales/lista_orcamentos_habilis.h"
#include "sales/tela_vendas.h"

#include <QScopeGuard>

class OrcamentoNaTela final : public VendaItensExternos {
public:
    explicit OrcamentoNaTela(TelaVendas& tela) : t_(tela) {}

    bool registreItem(const ItemExterno& item) override {
        if (item.codigoBarras <= Valor() || (item.tipo != 0 && item.tipo != 2)) return false;
        // The code field asking for the seller would take the item's barcode for one.
        bool& vendedorNoCodigo = configVendas().VendedorNoCampoCodigo;
        const bool vendedorAntes = vendedorNoCodigo;
        vendedorNoCodigo = false;
        const int32_t vendedorItemAntes = t_.codPemuVendedorItem_;
        const auto restaure = qScopeGuard([&, vendedorAntes, vendedorItemAntes] {
            vendedorNoCodigo = vendedorAntes;
            t_.codPemuVendedorItem_ = vendedorItemAntes;
            t_.OrcamentoHabilis_.clear();
            t_.FichaReferencia_.clear();
            t_.FichaDescricao_.clear();
        });
        const int antes = t_.lista_.ReturnLinhaUltimoItem();
        t_.ClearItemFields();
        t_.definaTexto(CampoVenda::Cod, IntToStrZeros(14, item.codigoBarras.parteInteira()));
        t_.CodExit();
        if (t_.texto(CampoVenda::Tipo).isEmpty()) {
            t_.ClearItemFields();
            return false;
        }
        t_.definaTexto(CampoVenda::VendaFinal, ValorToTexto3Dec(item.preco));
        if (t_.campo(CampoVenda::Qde).habilitado) {
            t_.definaTexto(CampoVenda::Qde, ValorToTexto3Dec(item.quantidade));
            t_.QdeExit();
        } else {
            t_.definaTexto(CampoVenda::Total, ValorToTexto(item.total));
            t_.TotalExit();
        }
        t_.DescAcresITEM_ = ValorToTexto(-item.desconto);
        t_.codPemuVendedorItem_ = item.vendedor;
        t_.OrcamentoHabilis_ = item.orcamento > 0 ? QString::number(item.orcamento) : QString();
        t_.FichaReferencia_ = item.referencia;
        t_.FichaDescricao_ = item.descricaoReferencia;
        const bool ok = t_.AddProduto();
        const int linha = t_.lista_.ReturnLinhaUltimoItem();
        if (ok && linha > antes) {
            entrados_ << uint16_t(TextoToInteiro(t_.lista_.celula(ColunaLista::Numero, linha).left(3)));
            return true;
        }
        t_.ClearItemFields();
        return false;
    }

    // The printer keeps what it printed: an item taken out is cancelled in the document, and its
    // row, marked cancelled, no longer counts for the quote or the order.
    bool canceleUltimoItem() override { return !entrados_.isEmpty() && t_.CanceleItem(entrados_.takeLast(), true); }

    void definaRegistrando(bool registrando) override { t_.RegistrandoItensFicha = registrando; }

    // The quote's fuelings go through the pending-fuelings list, after its products; the panel of
    // quotes steps aside meanwhile (the nozzles are typed in the code field) and comes back after.
    bool vendaAbastecimentos(const QList<AbastecimentoOrcado>& abastecimentos, int64_t orcamento) override {
        const auto& vendaLista = servicosVendas().VendaAbastecimentosOrcamento;
        if (!vendaLista) {
            AviseFuncionalidadeAusente(QStringLiteral("Orçamentos Habilis: abastecimentos do orçamento"));
            return false;
        }
        t_.orcamentosHabilis().FecheParaAbastecimentos();
        const int antes = t_.lista_.ReturnLinhaUltimoItem();
        const bool ok = vendaLista(abastecimentos, orcamento);
        // Whatever went in is the quote's: taken out with its products when the quote cannot go in whole.
        for (int linha = antes + 1; linha <= t_.lista_.ReturnLinhaUltimoItem(); ++linha)
            if (!t_.lista_.ItemCancelado(linha))
                entrados_ << uint16_t(TextoToInteiro(t_.lista_.celula(ColunaLista::Numero, linha).left(3)));
        return ok;
    }

    bool clienteIdentificado() const override { return t_.ClienteSelected; }
    // Only a plate a customer owns names him; any other leaves the sale without one, with no list
    // to choose from.
    void identifiqueClientePorPlaca(const QString& placa) override {
        if (ReturnIndexCliente_ByPlaca(placa.left(8)) > 0) t_.IdentifiqueClientePorPlaca(placa.left(8));
    }

private:
    TelaVendas& t_;
    QList<uint16_t> entrados_;  // the item numbers this quote or order entered, in order
};

QList<int64_t> TelaVendas::ListeTrocasOleoDaVenda() const {
    QList<int64_t> ordens;
    for (int linha = 1; linha < lista_.linhas(); ++linha) {
        if (lista_.celula(ColunaLista::Numero, linha).contains(QLatin1String("***"))) continue;
        const QString ficha = lista_.celula(ColunaLista::Ficha, linha).trimmed();
        if (!ficha.startsWith(QLatin1String("TO-"))) continue;
        const int64_t ordem = ficha.mid(3).toLongLong();
        if (ordem > 0 && !ordens.contains(ordem)) ordens << ordem;
    }
    return ordens;
}

namespace {

QString linhaLista(const QStringList& campos) {
    QString r;
    for (const QString& c : campos) r += DelimitadorCampos + c + DelimitadorCampos;
    return r;
}

}  // namespace

ListaOrcamentosHabilis& TelaVendas::orcamentosHabilis() {
    if (!orcamentosHabilis_) {
        orcamentosHabilis_ = std::make_unique<ListaOrcamentosHabilis>(*this);
        orcamentosHabilis_->aoMudar = [this] { mudou(); };
    }
    return *orcamentosHabilis_;
}

bool TelaVendas::ListaOrcamentosVisivel() const { return orcamentosHabilis_ && orcamentosHabilis_->existe; }

void TelaVendas::MostreListaOrcamentos(bool focarGrade) { orcamentosHabilis().MostreListaOrcamentos(focarGrade); }

bool TelaVendas::VendaOrcamentoHabilis(int64_t orcamento) {
    OrcamentoNaTela venda(*this);
    const bool ok = VendaOrcamento(venda, orcamento);
    mudou();
    return ok;
}

bool TelaVendas::VendaTrocaOleoNaTela(const TrocaOleo& troca) {
    OrcamentoNaTela venda(*this);
    const bool ok = VendaTrocaOleo(venda, troca);
    mudou();
    return ok;
}

void TelaVendas::SelecioneTrocaOleo(const QString& codigo) {
    definaTexto(CampoVenda::Cod, QString());
    OrcamentoNaTela venda(*this);
    ::SelecioneTrocaOleo(venda, codigo);
    mudou();
}
