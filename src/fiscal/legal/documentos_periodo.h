#pragma once
// The stored documents of a period as the legal files read them: every header of CUPOM.DAT whose
// issue day lies in the period (through the date index CUPOM.IDX), with its items. Unlike the
// coupon totalling, which lists printer coupons only, this walk hands on NF-e and série D too;
// the caller picks. A file that is there but cannot be read is named, never passed over.
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_cupom.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

struct FalhaFonte {
    bool ok = true;
    QString arquivo;  // the file's name, as the messages show it
    bool ausente = false;
};

// The message of a source that stops a legal file: "Arquivo X NÃO encontrado!..." or "Não foi
// possível ler o arquivo X!...", closed with the file's kind ("Arquivo magnético NÃO gerado!").
QString MensagemFonteLegal(const FalhaFonte& falha, const QString& fechamento);

// The three coupon files exist together, or none does (a station that never stored a coupon);
// with exigidos every one must exist.
FalhaFonte ConfiraArquivosCupons(bool exigidos);

// Calls aceite for every header of the period (issue day diaInicial..diaFinal) in index order,
// with its items in stored order when it asks for them (leiaItens answers for the header). A
// false from aceite stops the walk with ok. Missing files give ok with nothing read.
FalhaFonte PercorraDocumentosDoPeriodo(int32_t diaInicial, int32_t diaFinal,
                                       const std::function<bool(const RegCupom&)>& leiaItens,
                                       const std::function<bool(const RegCupom&, const QVector<RegCupomProduto>&)>& aceite);

// The records of a file sorted by the day in its first field (CUPOM.IDX, CUPOM.DTM) whose day lies
// in dia..ate, in file order: the first found by halving, so a period costs its own records, not
// the file's. A missing file gives none and true (ausente tells it); false when it cannot be read.
template <class L>
bool LeiaPorDia(const QString& arquivo, int32_t dia, int32_t ate, QVector<Registro<L>>& saida, bool* ausente = nullptr) {
    if (ausente) *ausente = false;
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto a = abraArquivoRegistros(arquivo, L::Tamanho, ModoAbertura::Leitura, &falha);
    if (!a) {
        if (ausente) *ausente = falha == FalhaAbertura::Ausente;
        return falha == FalhaAbertura::Ausente;
    }
    const int64_t n = a->quantidade();
    if (n < 0) return false;
    int64_t baixo = 0, alto = n;
    Registro<L> r;
    while (baixo < alto) {
        const int64_t meio = (baixo + alto) / 2;
        if (!a->posicione(meio) || !a->leia(r.dados())) return false;
        if (r.chave() < dia) baixo = meio + 1;
        else alto = meio;
    }
    if (baixo < n && !a->posicione(baixo)) return false;
    for (int64_t i = baixo; i < n; ++i) {
        if (!a->leia(r.dados())) return false;
        if (r.chave() > ate) break;
        saida.append(r);
    }
    return true;
}
