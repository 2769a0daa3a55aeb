#include "fiscal/coupons/linha_item_cupom.h"

#include "common/mensagens.h"
#include "common/teclas.h"
#include "common/valores.h"



QString& LinhaItemCupom::texto(Caixa c) {
    switch (c) {
    case Caixa::CodBarras: return codBarras;
    case Caixa::Descricao: return descricao;
    case Caixa::Quantidade: return quantidade;
    case Caixa::Preco: return preco;
    case Caixa::Total: return total;
    case Caixa::Desconto: return desconto;
    case Caixa::Situacao: return situacao;
    default: return item;
    }
}

bool LinhaItemCupom::TeclaAceita(Caixa c, QChar tecla) {
    if (c != Caixa::Item && c != Caixa::Quantidade && c != Caixa::Preco && c != Caixa::Total && c != Caixa::Desconto) return true;
    QChar filtrada = tecla;
    FiltreTeclaNumerica(filtrada, c != Caixa::Item, c == Caixa::Desconto);
    return filtrada != TeclaNula;
}

void LinhaItemCupom::limpe() {
    item = codBarras = descricao = quantidade = preco = total = desconto = QString();
    situacao = QStringLiteral("N");
    produto = LinhaItemEditor();
    quantidadeEditavel = true;
    totalEditavel = false;
    numeroItem_ = 0;
    linha = -1;
    mudou_ = false;
}

int LinhaItemCupom::ProximoNumeroItem() const {
    int n = 0;
    for (const LinhaItemEditor& l : editor_.itens) n += l.produto > 0 ? 1 : 0;
    return n + 1;
}

void LinhaItemCupom::Insira() {
    limpe();
    numeroItem_ = ProximoNumeroItem();
    item = IntToStrZeros(3, numeroItem_);
    visivel = true;
    entre(Caixa::Item);
}

bool LinhaItemCupom::Edite(int indice) {
    if (indice < 0 || indice >= editor_.itens.size() || editor_.itens[indice].produto <= 0) return false;
    limpe();
    const LinhaItemEditor& l = editor_.itens[indice];
    produto = l;
    linha = indice;
    numeroItem_ = l.cancelado ? (l.armazenado ? l.armazenado->leia<"NUMERO_ITEM">() : indice + 1) : TextoToInteiro(l.numero);
    item = l.cancelado ? QStringLiteral("***") : IntToStrZeros(3, numeroItem_);
    codBarras = l.codigoBarras;
    descricao = l.descricao;
    quantidade = ValorToTextoMilhar(3, l.quantidade);
    preco = ValorToTextoMilhar(3, l.preco);
    total = ValorToTextoMilhar(2, l.total);
    desconto = ValorToTextoMilhar(2, l.descAcres);
    situacao = l.cancelado ? QStringLiteral("C") : QStringLiteral("N");
    quantidadeEditavel = !EditorCupom::LinhaPeloTotal(l);
    totalEditavel = !quantidadeEditavel;
    regraTotal();
    visivel = true;
    entre(Caixa::Item);
    mudou_ = false;
    return true;
}

bool LinhaItemCupom::editavel(Caixa c) const {
    if (c == Caixa::Quantidade) return quantidadeEditavel;
    if (c == Caixa::Total) return totalEditavel;
    return c != Caixa::Nenhuma;
}

LinhaItemCupom::Caixa LinhaItemCupom::proxima(Caixa c) const {
    switch (c) {
    case Caixa::Item: return Caixa::CodBarras;
    case Caixa::CodBarras: return Caixa::Descricao;
    case Caixa::Descricao: return Caixa::Quantidade;
    case Caixa::Quantidade: return Caixa::Preco;
    case Caixa::Preco: return Caixa::Total;
    case Caixa::Total: return Caixa::Desconto;
    default: return Caixa::Situacao;
    }
}

void LinhaItemCupom::entre(Caixa c) {
    while (!editavel(c)) c = proxima(c);
    // The figures of a line mean nothing before its product.
    if (!temProduto() && (c == Caixa::Quantidade || c == Caixa::Preco || c == Caixa::Total || c == Caixa::Desconto)) c = Caixa::Descricao;
    foco = c;
    textoAoEntrar_ = texto(c);
}

bool LinhaItemCupom::Va(Caixa destino) {
    if (!visivel) return false;
    if (destino == foco) return true;
    if (foco != Caixa::Nenhuma && !saia(foco)) return false;
    entre(destino);
    return true;
}

void LinhaItemCupom::Altere(Caixa c, const QString& novo) {
    texto(c) = novo;
    mudou_ = true;
    // A changed description names no product until it is looked up again.
    if (c == Caixa::Descricao) produto.produto = 0;
    if (c == Caixa::Total && peloTotal()) quantidade.clear();
}

void LinhaItemCupom::TecleSituacao(QChar tecla) {
    const QChar t = tecla.toUpper();
    mudou_ = true;
    if (t == QLatin1Char('C') && situacao != QLatin1String("C")) {
        situacao = QStringLiteral("C");
        item = QStringLiteral("***");
    } else if (t == QLatin1Char('N') && situacao == QLatin1String("C")) {
        situacao = QStringLiteral("N");
        item = IntToStrZeros(3, numeroItem_);
    }
}

bool LinhaItemCupom::saia(Caixa c) {
    const bool mudouTexto = texto(c) != textoAoEntrar_;
    switch (c) {
    case Caixa::Item:
        if (situacao == QLatin1String("N")) {
            numeroItem_ = TextoToInteiro(item);
            item = IntToStrZeros(3, numeroItem_);
        }
        return true;
    case Caixa::CodBarras:
    case Caixa::Descricao:
        if (!mudouTexto || texto(c).trimmed().isEmpty()) return true;
        procureProduto(c);
        return false;
    case Caixa::Quantidade:
        if (temProduto() && TextoToValor3Dec(quantidade) != Valor()) regraQuantidade();
        return true;
    case Caixa::Preco: {
        if (!temProduto()) return true;
        const Valor v = TextoToValor3Dec(preco);
        if (v <= Valor()) {
            MostreInformacao(QStringLiteral("Preço de venda inválido!"));
            entre(Caixa::Preco);
            return false;
        }
        preco = ValorToTextoMilhar(3, v);
        if (mudouTexto) {
            if (peloTotal()) {
                if (TextoToValor(total) != Valor()) regraTotal();
            } else if (TextoToValor3Dec(quantidade) != Valor()) {
                regraQuantidade();
            }
        }
        return true;
    }
    case Caixa::Total:
        if (temProduto() && TextoToValor(total) != Valor()) regraTotal();
        return true;
    case Caixa::Desconto:
        desconto = ValorToTextoMilhar(2, TextoToValor(desconto));
        if (temProduto() && TextoToValor(total) != Valor()) regraTotal();
        return true;
    case Caixa::Situacao:
        if (situacao != QLatin1String("C") && situacao != QLatin1String("N")) {
            situacao = QStringLiteral("N");
            item = IntToStrZeros(3, numeroItem_);
        }
        return true;
    default: return true;
    }
}

void LinhaItemCupom::procureProduto(Caixa origem) {
    const QString t = texto(origem).trimmed();
    const int largura = origem == Caixa::CodBarras ? 14 : 13;
    bool numero = t.size() <= largura;
    for (QChar ch : t) numero = numero && ch.isDigit();
    LinhaItemEditor l;
    if (!numero) {
        // A description: from the barcode box it moves to the description box.
        if (origem == Caixa::CodBarras) codBarras.clear();
        descricao = t;
        l.descricao = t;
        if (editor_.EscolhaProdutoPorDescricao(l, t)) {
            produto = l;
            preenchaComProduto(true);
            return;
        }
        descricao = l.descricao;  // emptied by the fuel message; kept when nothing was chosen
        entre(Caixa::Descricao);
        return;
    }
    texto(origem) = t.rightJustified(largura, QLatin1Char('0'));
    if (!editor_.PreenchaProduto(l, t)) {
        texto(origem).clear();
        produto.produto = 0;
        entre(origem);
        return;
    }
    produto = l;
    preenchaComProduto(false);
}

void LinhaItemCupom::preenchaComProduto(bool porDescricao) {
    descricao = produto.descricao;
    codBarras = produto.codigoBarras;
    quantidadeEditavel = !EditorCupom::LinhaPeloTotal(produto);
    totalEditavel = !quantidadeEditavel;
    if (produto.tipo == 1 && !porDescricao) {
        preco = ValorToTextoMilhar(3, produto.preco);
        entre(Caixa::Preco);
        return;
    }
    preco = ValorToTextoMilhar(2, produto.preco);
    if (peloTotal()) {
        // A product sold by a measure is typed by its total, as fuel is.
        quantidade.clear();
        entre(Caixa::Preco);
        return;
    }
    entre(Caixa::Quantidade);
    if (TextoToValor3Dec(quantidade) != Valor()) regraQuantidade();
}

void LinhaItemCupom::regraQuantidade() {
    const Valor p = TextoToValor3Dec(preco);
    Valor q = TextoToValor3Dec(quantidade);
    if (!peloTotal()) {
        const Valor t = ArredondeValor(2, p.vezes(q));
        total = ValorToTextoMilhar(2, t);
        CalculeQuantidadePeloTotal(q, t, p);
        quantidade = ValorToTextoMilhar(3, q);
        return;
    }
    if (q <= Valor()) {
        quantidade.clear();
        return;
    }
    const Valor t = ArredondeValor(2, TextoToValor(preco).vezes(q));
    total = ValorToTextoMilhar(2, t);
    CalculeQuantidadePeloTotal(q, t, p);
    quantidade = ValorToTextoMilhar(3, q);
}

void LinhaItemCupom::regraTotal() {
    const Valor t = TextoToValor(total), p = TextoToValor3Dec(preco);
    Valor q = TextoToValor3Dec(quantidade);
    if (t != ArredondeValor(2, p.vezes(q))) q = ArredondeValor(3, t.divididoPor(p));
    CalculeQuantidadePeloTotal(q, t, p);
    total = ValorToTextoMilhar(2, t);
    quantidade = ValorToTextoMilhar(3, q);
}

void LinhaItemCupom::Enter() {
    if (!visivel) return;
    if (foco != Caixa::Situacao) {
        Va(proxima(foco));
        return;
    }
    saia(Caixa::Situacao);
    if (ValideLinhaItem()) ApliqueLinhaItem();
}

void LinhaItemCupom::Esc() {
    limpe();
    visivel = false;
    foco = Caixa::Nenhuma;
}

bool LinhaItemCupom::ValideLinhaItem() {
    const auto falhe = [&](Caixa c, const QString& mensagem) {
        MostreInformacao(mensagem);
        foco = c;
        textoAoEntrar_ = texto(c);
        return false;
    };
    if (!temProduto()) return falhe(Caixa::Descricao, QStringLiteral("Informe o produto"));
    if (quantidadeEditavel && TextoToValor3Dec(quantidade) <= Valor()) return falhe(Caixa::Quantidade, QStringLiteral("Informe a Quantidade"));
    if (TextoToValor3Dec(preco) <= Valor()) return falhe(Caixa::Preco, QStringLiteral("Informe o preço de venda"));
    if (totalEditavel && TextoToValor(total) <= Valor()) return falhe(Caixa::Total, QStringLiteral("Informe o total"));
    return true;
}

bool LinhaItemCupom::ApliqueLinhaItem() {
    const Valor q = TextoToValor3Dec(quantidade), p = TextoToValor3Dec(preco), t = TextoToValor(total);
    if (!temProduto() || q <= Valor() || p <= Valor() || t <= Valor()) return false;
    LinhaItemEditor l = produto;
    l.quantidade = q;
    l.preco = p;
    l.total = t;
    l.descAcres = TextoToValor(desconto);
    l.cancelado = situacao == QLatin1String("C");
    if (editandoLinha() && !mudou_) {
        // A row gone through without typing stays as stored, even where the rules would have
        // figured its quantity otherwise.
        Esc();
        return true;
    }
    if (!editor_.ApliqueLinhaItem(l, editandoLinha() ? linha : -1)) return false;
    Esc();
    return true;
}
