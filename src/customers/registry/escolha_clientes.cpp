#include "customers/registry/escolha_clientes.h"

#include "common/estado.h"
#include "common/operador.h"
#include "common/ordenacao.h"
#include "common/texto.h"
#include "common/valores.h"
#include "customers/forms/frmclientes_droplist.h"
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
    const int64_t n = a->quantidade();
    RegIndiceNomeCliente e;
    auto nome = [&](int64_t i, QString& t) {
        if (!a->posicione(i) || !a->leia(e.dados())) return false;
        t = e.leia<"NOME">();
        return true;
    };
    // The first entry that does not sort before the key, by halving (the index's own order).
    auto primeiroNaoAntes = [&](const QString& chave) -> int64_t {
        int64_t baixo = 0, alto = n;
        QString t;
        while (baixo < alto) {
            const int64_t meio = baixo + (alto - baixo) / 2;
            if (!nome(meio, t)) return -1;
            if (ComparaChavesTexto(t, chave, ComparaTextos) < 0) baixo = meio + 1;
            else alto = meio;
        }
        return baixo;
    };
    const QString inicial = PrimeiraLetraMaiuscula(texto.left(1));
    const int64_t primeiroDaLetra = primeiroNaoAntes(inicial);
    QString t;
    if (primeiroDaLetra < 0 || primeiroDaLetra >= n || !nome(primeiroDaLetra, t) || !t.startsWith(inicial)) return 0;
    // Names that begin with the text sort together from the first that does not sort before it.
    const int64_t p = primeiroNaoAntes(texto);
    for (int64_t i = std::max<int64_t>(p, primeiroDaLetra); p >= 0 && i < n && i < p + 3; ++i) {
        if (!nome(i, t) || !t.startsWith(inicial)) break;
        if (t.startsWith(texto)) return int32_t(i);
    }
    return int32_t(primeiroDaLetra);
}

int32_t EscolhaCliente(const QString& texto) {
    TfrmClientes_DropList lista;
    lista.logica().mostrePagina(0);
    lista.logica().posicioneNoTexto(texto);
    lista.sincronize();
    operador().exibaModal(lista, QString::fromLatin1(TfrmClientes_DropList::NomeForma));
    return lista.resultado() > 0 ? lista.resultado() : -1;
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
