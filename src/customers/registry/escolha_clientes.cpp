#include "customers/registry/escolha_clientes.h"

#include "common/estado.h"
#include "common/operador.h"
#include "common/ordenacao.h"
#include "common/texto.h"
#include "common/valores.h"
#include "customers/forms/frmclientes_droplist.h"
#include "registry/clientes/clientes.h"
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

int32_t PosicaoNomeCliente(const QString& texto, RegIndiceNomeCliente* entrada) {
    if (texto.isEmpty()) return 0;
    std::unique_ptr<ArquivoRegistros> a =
        AbraCadastro(CaminhoDados(QStringLiteral("CLIENTES.IDX")), RegIndiceNomeCliente::Tamanho);
    if (!a) return 0;
    const int64_t n = a->quantidade();
    RegIndiceNomeCliente e;
    auto nome = [&](int64_t i, QString& t) {
        if (!a->posicione(i) || !a->leia(e.dados())) return false;
        t = e.leia<"NOME">();
        return true;
    };
    // The first entry that does not sort before the key (the index's own order), its entry in e;
    // n when every entry sorts before it, -1 when the index cannot be read.
    auto primeiroNaoAntes = [&](const QString& chave) -> int64_t {
        const int32_t r = BusqueEmBlocos(*a, [&](const char* registro) {
            const QString t = RegIndiceNomeCliente::deBytes(QByteArrayView(registro, RegIndiceNomeCliente::Tamanho)).leia<"NOME">();
            return ComparaChavesTexto(t, chave, ComparaTextos) < 0 ? -1 : 0;
        }, e.dados());
        return r >= 0 ? r : r == -1 ? n : -1;
    };
    const QString inicial = PrimeiraLetraMaiuscula(texto.left(1));
    const int64_t primeiroDaLetra = primeiroNaoAntes(inicial);
    QString t;
    if (primeiroDaLetra < 0 || primeiroDaLetra >= n || !e.leia<"NOME">().startsWith(inicial)) return 0;
    const RegIndiceNomeCliente daLetra = e;
    // Names that begin with the text sort together from the first that does not sort before it.
    const int64_t p = primeiroNaoAntes(texto);
    for (int64_t i = std::max<int64_t>(p, primeiroDaLetra); p >= 0 && i < n && i < p + 3; ++i) {
        if (i == p) t = e.leia<"NOME">();
        else if (!nome(i, t)) break;
        if (!t.startsWith(inicial)) break;
        if (t.startsWith(texto)) {
            if (entrada) *entrada = e;
            return int32_t(i);
        }
    }
    if (entrada) *entrada = daLetra;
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
