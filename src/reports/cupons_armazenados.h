#pragma once
// The stored coupons as the reports read them: CUPOM.DAT (headers by key), CUPOM_PRODUTOS.DAT
// (items by the coupon's key) and the date index CUPOM.IDX of the PDV folder, opened for reading
// only, so the tills go on storing coupons meanwhile. Consecutive coupons of a period lie one after
// the other in both files: a header or an item run is looked for first where the last one ended,
// and only then by the binary search.
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_cupom.h"

#include <QVector>

#include <cstdint>
#include <memory>

class CuponsArmazenados {
public:
    // Opens the two coupon files and, with comIndice, the date index. False when the headers or
    // the items cannot be opened; a missing index only fails the searches through it.
    bool abra(bool comIndice);

    ArquivoRegistros* cabecalhos() const { return cupons_.get(); }
    ArquivoRegistros* itensArquivo() const { return itens_.get(); }
    ArquivoRegistros* indice() const { return indice_.get(); }

    // The first index entry whose day is not lower than dia (the entry count when none is);
    // -1 when the index cannot be read.
    int64_t primeiraEntradaDoDia(int32_t dia);
    // The index entry at that place; false when it cannot be read.
    bool leiaEntrada(int64_t posicao, RegCupomIDX& entrada);

    // The header of that key; false when none has it or it cannot be read.
    bool leiaCabecalho(int32_t chave, RegCupom& cupom);

    enum class Itens { Encontrados, Ausentes, FalhaPosicao };
    // The items stored under the coupon's key, in file order (records that cannot be read are
    // left out).
    Itens itensDoCupom(int32_t chave, QVector<RegCupomProduto>& itens);

private:
    bool leiaEm(ArquivoRegistros& arquivo, int64_t posicao, char* destino);

    std::unique_ptr<ArquivoRegistros> cupons_, itens_, indice_;
    int64_t proximoCabecalho_ = -1, proximoItem_ = -1;
    int32_t chaveUltimosItens_ = 0;  // the key of the run that ended at proximoItem_
};
