#pragma once
// The three indexes of the live products: PRODUTOS.IDX by description (text-keyed order),
// PRODUTOS.COD by barcode and PRODUTOSCOD.PEMU by back-office code and kind. They are rebuilt
// whole from PRODUTOS.DAT after an import, and kept in step entry by entry by the writers.
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_produtos.h"

#include <QString>

#include <functional>

inline constexpr const char* ArquivoIndiceDescricao = "PRODUTOS.IDX";
inline constexpr const char* ArquivoIndiceCodBarra = "PRODUTOS.COD";
inline constexpr const char* ArquivoIndiceCodigoPemu = "PRODUTOSCOD.PEMU";

// Progress in percent, for the processing window's bar.
using ProgressoIndices = std::function<void(int percentual)>;

// Each rebuild reads PRODUTOS.DAT once and replaces its index whole (the old one stays until
// the new one is complete). False when the products cannot be read or the index written.
bool RecrieIndicesProdutosComProgresso(const ProgressoIndices& progresso = {});
bool RecrieIndiceDescricaoProdutos();
bool RecrieIndiceCodBarraProdutos();
bool RecrieIndiceCodigoPemuProdutos();
// The description index is sorted a lot of entries at a time (16 384 unless set); the most sort
// keys the last rebuild held at once.
void DefinaLoteChavesIndiceDescricao(size_t entradas);
size_t MaiorLoteChavesIndiceDescricao();
// Rebuilds the indexes that are missing; false when one could not be rebuilt.
bool VerifiqueIndicesProdutos();
// The maintenance option: rebuilds every index with the processing window and tells the
// operator how it went.
bool ReorganizeArquivosProdutos();

// The place of the first entry of the barcode (with its record in entrada), -1 absent, -2 seek
// error, -3 read error.
int32_t BusqueIndiceCodBarra(ArquivoRegistros& indice, Valor codigoBarra, RegIndiceCodBarraProduto& entrada);
int32_t BusqueIndiceCodigoPemu(ArquivoRegistros& indice, int32_t codigoPemu, int tipo,
                               RegIndiceCodigoPemuProduto& entrada);

// Takes the entries of the old record (when live) out of the indexes and puts those of the new
// one (when live) in. False when an index could not be kept in step; that index was then
// rebuilt, or removed so that the next start rebuilds it.
bool AtualizeIndicesProduto(const RegProduto* antigo, const RegProduto* novo);
