#include "coupon/ibpt.h"

#include "common/valores.h"
#include "registry/produtos/produtos.h"

namespace {

const QChar Separador(u'\u00FE');

// value × rate ÷ 100, to the cent.
Valor parcela(Valor valor, Valor taxa) { return ArredondeValor(2, valor.vezes(taxa).divididoPor(Valor::deInteiro(100))); }

void aplique(const LinhaIBPT& l, Valor valor, TributosItem& t) {
    t.Total = parcela(valor, l.Total);
    t.Federal = parcela(valor, l.Federal);
    t.Estadual = parcela(valor, l.Estadual);
    t.Municipal = parcela(valor, l.Municipal);
}

}  // namespace

const LinhaIBPT* TabelaIBPT::linha(const QString& chave) const {
    const auto it = linhas_.constFind(chave);
    return it == linhas_.constEnd() ? nullptr : &it.value();
}

TabelaIBPT& tabelaIBPT() {
    static TabelaIBPT t;
    return t;
}

TributosItem IBPT_CalculeTributosItem(const RegProduto& produto, Valor valorItem) {
    TributosItem t;
    const TabelaIBPT& tabela = tabelaIBPT();
    if (tabela.vazia()) return t;
    const int tipo = produto.leia<"TIPO">();
    QString classe;
    if (tipo == TipoProduto::Produto) classe = QStringLiteral("1");
    else if (tipo == TipoProduto::Combustivel) classe = QStringLiteral("0");
    else if (tipo == TipoProduto::Servico) classe = QStringLiteral("2");
    if (!classe.isEmpty()) {
        const QString chave = classe + Separador + QString::number(produto.leia<"CODIGOBARRA">().parteInteira());
        if (const LinhaIBPT* l = tabela.linha(chave)) {
            aplique(*l, valorItem, t);
            return t;
        }
    }
    const Valor ncm = produto.leia<"CODIGONCM">();
    if (tipo != TipoProduto::Servico && ncm.bruto() > 0) {
        const QString chave = QStringLiteral("9") + Separador + IntToStrZeros(8, ncm.parteInteira()).left(8);
        if (const LinhaIBPT* l = tabela.linha(chave)) {
            aplique(*l, valorItem, t);
            t.PeloNCM = true;
            t.Fonte = l->Fonte;
        }
    }
    return t;
}
