#include "customers/registry/escolha_clientes.h"

#include "common/estado.h"
#include "common/operador.h"
#include "common/valores.h"
#include "customers/registry/clientes.h"
#include "data/records/chave_texto.h"
#include "registry/arquivos_cadastros.h"

#include <algorithm>
#include <memory>

namespace {

int escolhaNaLista(const QString& titulo, const QStringList& linhas, int padrao) {
    if (linhas.isEmpty()) return -1;
    PedidoOperador p;
    p.tipo = TipoPedido::Escolha;
    p.titulo = titulo;
    p.texto = titulo;
    p.botoes = linhas;
    p.padrao = padrao;
    return operador().responda(p).codigo;
}

}  // namespace

int32_t PosicaoNomeCliente(const QString& texto) {
    if (texto.isEmpty()) return 0;
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(ArquivoIndiceNomesClientes(), RegIndiceNomeCliente::Tamanho);
    if (!a) return 0;
    RegIndiceNomeCliente e;
    const int32_t letra = BusqueRegistroPorLetra(*a, texto, e.dados());
    if (letra < 0) return 0;
    // Back to the first name of that letter, then on to the first that begins with the text.
    int64_t p = letra;
    const QChar inicial = e.leia<"NOME">().left(1).isEmpty() ? QChar() : e.leia<"NOME">().at(0);
    while (p > 0) {
        RegIndiceNomeCliente anterior;
        if (!a->posicione(p - 1) || !a->leia(anterior.dados()) || !anterior.leia<"NOME">().startsWith(inicial)) break;
        --p;
    }
    const int64_t primeiro = p;
    const int64_t n = a->quantidade();
    for (int64_t i = p; i < n; ++i) {
        if (!a->posicione(i) || !a->leia(e.dados()) || !e.leia<"NOME">().startsWith(inicial)) break;
        if (e.leia<"NOME">().startsWith(texto)) return int32_t(i);
    }
    return int32_t(primeiro);
}

int32_t EscolhaCliente(const QString& texto) {
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(ArquivoIndiceNomesClientes(), RegIndiceNomeCliente::Tamanho);
    if (!a) return -1;
    const int64_t n = a->quantidade();
    QStringList linhas;
    QList<int32_t> indices;
    RegIndiceNomeCliente e;
    for (int64_t i = 0; i < n; ++i) {
        if (!a->posicione(i) || !a->leia(e.dados())) continue;
        linhas << e.leia<"NOME">().leftJustified(45) + "  " + IntToStrZeros(13, e.leia<"CODIGO">().parteInteira());
        indices << e.leia<"INDEXFIELD">();
    }
    a.reset();
    const int linha = escolhaNaLista(QStringLiteral("Lista de clientes cadastrados"), linhas,
                                     int(std::min<int64_t>(PosicaoNomeCliente(texto), std::max<int64_t>(0, linhas.size() - 1))));
    return linha >= 0 && linha < indices.size() && indices.at(linha) > 0 ? indices.at(linha) : -1;
}

int32_t EscolhaClientePlaca(const QString& placa, const QStringList& indices) {
    QList<std::pair<int32_t, QString>> linhas;
    for (const QString& t : indices) {
        RegCliente r;
        if (!ReturnCliente_ByIndex(r, t.toInt()) || r.leia<"DELETED">()) continue;
        linhas.append({t.toInt(), r.leia<"NOME">().leftJustified(45) + "  " +
                                      IntToStrZeros(14, r.leia<"CODIGO">().parteInteira())});
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList textos;
    for (const auto& l : linhas) textos << l.second;
    const int linha = escolhaNaLista("   Clientes que possuem a placa " + placa + " cadastrada", textos, 0);
    return linha >= 0 && linha < linhas.size() ? linhas.at(linha).first : -1;
}
