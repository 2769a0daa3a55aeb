#include "sales/lista_itens.h"

#include "common/valores.h"

#include <QSet>

#include <atomic>

ListaItens::ListaItens() { esvazie(); }

void ListaItens::mude() {
    // One counter for every list: a revision is never given to two contents.
    static std::atomic<uint64_t> revisoes{0};
    revisao_ = ++revisoes;
}

void ListaItens::leiaNumero(Linha& linha, int coluna) {
    const QString& texto = linha.celulas[coluna];
    switch (coluna) {
    case ColunaLista::Produto: linha.numeros.produto = TextoToInteiro(texto); break;
    case ColunaLista::Total: linha.numeros.total = TextoToValor(texto); break;
    case ColunaLista::Tributos: linha.numeros.tributos = TextoToValor(texto); break;
    case ColunaLista::Tipo: linha.numeros.tipo = TextoToInteiro(texto); break;
    case ColunaLista::Numero: linha.numeros.cancelado = texto.contains(QLatin1StringView("***")); break;
    default: break;
    }
}

ListaItens::Linha ListaItens::novaLinha() const {
    Linha l;
    l.celulas.resize(ColunaLista::ColunasLimpeza);
    for (int c : {ColunaLista::Produto, ColunaLista::Total, ColunaLista::Tributos, ColunaLista::Quantidade,
                  ColunaLista::Tipo, ColunaLista::Numero})
        leiaNumero(l, c);
    return l;
}

QString ListaItens::celula(int coluna, int linha) const {
    if (!valida(linha) || coluna < 0 || coluna >= ColunaLista::ColunasLimpeza) return {};
    return linhas_[linha].celulas[coluna];
}

void ListaItens::defina(int coluna, int linha, const QString& texto) {
    if (!valida(linha) || coluna < 0 || coluna >= ColunaLista::ColunasLimpeza) return;
    Linha& l = linhas_[linha];
    l.celulas[coluna] = texto;
    leiaNumero(l, coluna);
    mude();
}

CorLinha ListaItens::cor(int linha) const { return valida(linha) ? linhas_[linha].cor : CorLinha::Branca; }

void ListaItens::definaCor(int linha, CorLinha cor) {
    if (!valida(linha)) return;
    linhas_[linha].cor = cor;
    mude();
}

int ListaItens::altura(int linha) const {
    if (!valida(linha)) return 0;
    if (linha == 0) return linhas_[0].altura > 0 ? linhas_[0].altura : AlturaTitulo;
    return linhas_[linha].altura > 0 ? linhas_[linha].altura : alturaPadrao_;
}

void ListaItens::definaAltura(int linha, int altura) {
    if (!valida(linha)) return;
    linhas_[linha].altura = altura;
    mude();
}

void ListaItens::definaLinhaAtual(int linha) {
    if (!valida(linha) || linha <= 0) return;
    atual_ = linha;
    mude();
}

void ListaItens::esvazie() {
    const QStringList titulos = linhas_.isEmpty() ? QStringList() : linhas_[0].celulas;
    linhas_.clear();
    Linha titulo = novaLinha();
    for (int c = 0; c < titulos.size() && c < titulo.celulas.size(); ++c) {
        titulo.celulas[c] = titulos[c];
        leiaNumero(titulo, c);
    }
    linhas_ << titulo << novaLinha();
    atual_ = 1;
    alturaPadrao_ = AlturaPadrao;
    mude();
}

void ListaItens::removaLinha(int linha) {
    if (!valida(linha) || linha == 0) return;
    if (linhas() > 2) linhas_.removeAt(linha);
    else linhas_[1] = novaLinha();
    if (atual_ >= linhas()) atual_ = linhas() - 1;
    mude();
}

int ListaItens::NewRowPosition() {
    if (!emUso(1)) return 1;
    linhas_ << novaLinha();
    mude();
    return linhas() - 1;
}

int ListaItens::ReturnLinhaUltimoItem() const {
    const int ultima = linhas() - 1;
    return ultima > 0 && emUso(ultima) ? ultima : 0;
}

bool ListaItens::emUso(int linha) const { return valida(linha) && linhas_[linha].numeros.produto > 0; }

int ListaItens::numeroItem(int linha) const {
    if (!emUso(linha)) return 0;
    return TextoToInteiro(celula(ColunaLista::Numero, linha).left(3));
}

int ListaItens::linhaDoItem(int numero) const {
    for (int l = 1; l < linhas(); ++l)
        if (numero > 0 && numeroItem(l) == numero) return l;
    return 0;
}

bool ListaItens::ItemCancelado(int linha) const { return valida(linha) && linhas_[linha].numeros.cancelado; }

Valor ListaItens::somaTotais() const {
    int ultima = 0;
    for (int l = 1; l < linhas(); ++l)
        if (linhas_[l].numeros.produto > 0) ultima = l;
    Valor soma;
    for (int l = 1; l <= ultima; ++l)
        if (linhas_[l].cor != CorLinha::Vermelha) soma += linhas_[l].numeros.total;
    return soma;
}

Valor ListaItens::somaTotaisNaoVermelhas() const {
    Valor soma;
    for (int l = 1; l < linhas(); ++l)
        if (linhas_[l].cor != CorLinha::Vermelha) soma += linhas_[l].numeros.total;
    return soma;
}

Valor ListaItens::somaTributos() const {
    Valor soma;
    for (int l = 1; l < linhas(); ++l)
        if (linhas_[l].numeros.produto > 0 && linhas_[l].cor != CorLinha::Vermelha) soma += linhas_[l].numeros.tributos;
    return soma;
}

int64_t ListaItens::quantidadeItens() const {
    // The coupon's items, as the panel "ITENS DO CUPOM" lists them: one a line whatever its
    // quantity (two soft drinks on one line are one item); a cancelled line is no item.
    int64_t n = 0;
    for (int l = 1; l < linhas(); ++l) {
        const Numeros& numeros = linhas_[l].numeros;
        if (numeros.produto > 0 && !numeros.cancelado) ++n;
    }
    return n;
}

int ListaItens::QdeAbastecimentosNoCupom(bool contarCancelados) const {
    int n = 0;
    for (int l = 1; l < linhas(); ++l) {
        if (!emUso(l) || TextoToInteiro(celula(ColunaLista::Tipo, l)) != 1) continue;
        if (numeroItem(l) > 0) ++n;
        else if (contarCancelados && ItemCancelado(l)) ++n;
    }
    return n;
}

void ListaItens::ReturnTiposItensCupom(bool& combustivel, bool& produto, bool& servico) const {
    combustivel = produto = servico = false;
    for (int l = 1; l < linhas(); ++l) {
        if (numeroItem(l) <= 0) continue;
        switch (TextoToInteiro(celula(ColunaLista::Tipo, l))) {
        case 0: produto = true; break;
        case 1: combustivel = true; break;
        case 2: servico = true; break;
        default: break;
        }
    }
}

bool ListaItens::ExisteCombustivelNoCupom() const {
    bool combustivel = false, produto = false, servico = false;
    ReturnTiposItensCupom(combustivel, produto, servico);
    return combustivel;
}

QString ListaItens::ReturnTextoVendedoresAbastecimentos() const {
    QStringList pares;
    QSet<int> vendedores;
    for (int l = 1; l < linhas(); ++l) {
        if (numeroItem(l) <= 0 || TextoToInteiro(celula(ColunaLista::Tipo, l)) != 1) continue;
        const QString numero = celula(ColunaLista::Numero, l);
        const int item = TextoToInteiro(numero.left(3));
        const int vendedor = TextoToInteiro(numero.mid(4, 3));
        if (item <= 0 || vendedor <= 0) continue;
        pares << QString::number(item) + '=' + QString::number(vendedor);
        vendedores.insert(vendedor);
    }
    if (pares.isEmpty()) return {};
    if (vendedores.size() == 1) return QStringLiteral("V:") + QString::number(*vendedores.begin());
    return QStringLiteral("V:") + pares.join(',');
}

QStringList ListaItens::ReturnPedidosDosItens() const {
    QStringList pedidos;
    for (int l = 1; l < linhas(); ++l) {
        const QString p = celula(ColunaLista::Pedido, l).trimmed();
        if (TextoToInteiro(p) > 0 && !pedidos.contains(p)) pedidos << p;
    }
    return pedidos;
}
