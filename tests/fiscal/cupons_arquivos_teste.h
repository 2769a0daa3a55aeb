#pragma once
// What must hold of the stored coupon files whatever was done to them: every header passes its
// check value and has exactly one date index entry and one movement index entry matching it,
// every item belongs to a header and passes its check value, every index entry names a header,
// and no file holds a torn record.
#include "common/calendario.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_cupom.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QVector>

template <class L>
QVector<Registro<L>> TodosRegistrosCupom(const QString& arquivo, QStringList& problemas) {
    QVector<Registro<L>> r;
    QFile f(arquivo);
    if (!f.exists()) return r;
    if (!f.open(QIODevice::ReadOnly)) {
        problemas << arquivo + QStringLiteral(" não abre");
        return r;
    }
    const QByteArray b = f.readAll();
    if (b.size() % L::Tamanho) problemas << arquivo + QStringLiteral(" com registro rasgado");
    for (qsizetype i = 0; i + L::Tamanho <= b.size(); i += L::Tamanho) r.append(Registro<L>::deBytes(b.mid(i, L::Tamanho)));
    return r;
}

inline QStringList ProblemasArquivosCupons() {
    QStringList p;
    const auto cab = TodosRegistrosCupom<LayoutCupom>(ArquivoCupomDAT(), p);
    const auto itens = TodosRegistrosCupom<LayoutCupomProduto>(ArquivoCupomProdutosDAT(), p);
    const auto idx = TodosRegistrosCupom<LayoutCupomIDX>(ArquivoCupomIDX(), p);
    const auto dtm = TodosRegistrosCupom<LayoutCupomDTM>(ArquivoCupomDTM(), p);
    QMap<int32_t, RegCupom> porChave;
    int32_t anterior = INT32_MIN;
    for (const RegCupom& c : cab) {
        if (c.chave() < anterior) p << QStringLiteral("CUPOM.DAT fora de ordem em %1").arg(c.chave());
        anterior = c.chave();
        if (porChave.contains(c.chave())) p << QStringLiteral("cabeçalho %1 repetido").arg(c.chave());
        porChave[c.chave()] = c;
        if (!Cupom_VerifiqueIntegridade(c)) p << QStringLiteral("cabeçalho %1 falha na verificação").arg(c.chave());
    }
    for (const RegCupomProduto& i : itens) {
        if (!porChave.contains(i.chave())) p << QStringLiteral("item de cupom ausente %1").arg(i.chave());
        if (!CupomProduto_VerifiqueIntegridade(i)) p << QStringLiteral("item de %1 falha na verificação").arg(i.chave());
    }
    QMap<int32_t, int> nIdx, nDtm;
    for (const RegCupomIDX& e : idx) {
        const int32_t k = e.leia<"INDEXFIELD">();
        ++nIdx[k];
        if (!porChave.contains(k)) p << QStringLiteral("CUPOM.IDX aponta cupom ausente %1").arg(k);
        else if (e.leia<"DIA">() != DataToDiaSerial(porChave[k].leia<"DATA">()))
            p << QStringLiteral("CUPOM.IDX com dia errado para %1").arg(k);
    }
    for (const RegCupomDTM& e : dtm) {
        const int32_t k = e.leia<"INDEXFIELD">();
        ++nDtm[k];
        if (!porChave.contains(k)) {
            p << QStringLiteral("CUPOM.DTM aponta cupom ausente %1").arg(k);
            continue;
        }
        const RegCupom& c = porChave[k];
        if (e.leia<"DATA_MOVIMENTO">() != TextoToInteiro(c.leia<"DATA_MOVIMENTO">()) ||
            e.leia<"IDCOPIA">() != c.leia<"IDCOPIA">() ||
            e.leia<"NUMERO_REDUCAO">() != TextoToInteiro(c.leia<"NUMERO_REDUCAO">()))
            p << QStringLiteral("CUPOM.DTM diferente do cabeçalho %1").arg(k);
    }
    for (auto it = porChave.begin(); it != porChave.end(); ++it) {
        if (nIdx.value(it.key()) != 1) p << QStringLiteral("cupom %1 com %2 entradas em CUPOM.IDX").arg(it.key()).arg(nIdx.value(it.key()));
        if (nDtm.value(it.key()) != 1) p << QStringLiteral("cupom %1 com %2 entradas em CUPOM.DTM").arg(it.key()).arg(nDtm.value(it.key()));
    }
    return p;
}
