#include "fiscal/menufiscal/estoque_parcial.h"

#include "common/mensagens.h"
#include "common/valores.h"
#include "registry/escolhas.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"

namespace {

QString catorze(int64_t codigo) { return QString::number(codigo).rightJustified(14, u'0'); }

bool produto(int32_t indice, EstoqueParcial::Item& item) {
    RegProduto p;
    if (indice <= 0 || !ReturnProdutoMain_ByIndex(indice, p)) return false;
    item = {catorze(p.leia<"CODIGOBARRA">().parteInteira()), p.leia<"DESCRICAO">().trimmed(), indice, 0};
    return true;
}

}  // namespace

bool EstoqueParcial::Localize(const QString& texto) {
    const QString t = texto.trimmed();
    bool numero = false;
    const qlonglong codigo = t.toLongLong(&numero);
    if (numero && codigo > 0) {
        RegCombustivel c;
        const int32_t indice = ReturnCombustivel_ByCodigo(Valor::deInteiro(codigo), c);
        if (indice > 0) return adicione({catorze(codigo), c.leia<"Descricao">().trimmed(), indice, 1});
        const int32_t p = ReturnIndexProduto_ByCodBarra(Valor::deInteiro(codigo));
        if (p <= 0) {
            MostreErro(QStringLiteral("O produto de código \"") + catorze(codigo) + QStringLiteral("\" não foi encontrado!"));
            return false;
        }
        Item item;
        if (produto(p, item)) return adicione(item);
    }
    int tipo = 0;
    const int32_t escolhido = EscolhaProdutoOuCombustivel(t, tipo);
    if (escolhido <= 0) return false;
    if (tipo == 1) {
        RegCombustivel c;
        if (!ReturnCombustivel_ByIndex(escolhido, c)) return false;
        return adicione({catorze(c.leia<"CodigoCombustivel">().parteInteira()), c.leia<"Descricao">().trimmed(), escolhido, 1});
    }
    Item item;
    return produto(escolhido, item) && adicione(item);
}

bool EstoqueParcial::adicione(const Item& item) {
    for (const Item& i : itens_)
        if (i.indice == item.indice && i.tipo == item.tipo) {
            MostreErro(QStringLiteral("O produto já está adicionado na lista"));
            return false;
        }
    itens_.append(item);
    return true;
}

void EstoqueParcial::Remova(int linha) {
    if (linha >= 0 && linha < itens_.size()) itens_.remove(linha);
}

void EstoqueParcial::Processe(QStringList& produtos, QStringList& combustiveis) const {
    produtos.clear();
    combustiveis.clear();
    for (const Item& i : itens_)
        if (i.indice > 0) (i.tipo == 1 ? combustiveis : produtos) << QString::number(i.indice);
}
