#pragma once
// The products of PRODUTOS.DAT: record-size stamp, checksum, the lookups (by key, by barcode
// through PRODUTOS.COD or by a walk of the file, by back-office code through PRODUTOSCOD.PEMU)
// and the writers, which keep the three indexes in step under the network lock "PRODUTOS".
// Lookups log their disk errors in the system log and answer false; nothing is shown.
#include "data/records/layouts_produtos.h"

#include <QString>

#include <cstdint>

inline constexpr const char* ArquivoProdutos = "PRODUTOS.DAT";
inline constexpr const char* TravaProdutos = "PRODUTOS";

// Product kinds (TIPO).
namespace TipoProduto {
inline constexpr int Produto = 0;
inline constexpr int Combustivel = 1;
inline constexpr int Servico = 2;
inline constexpr int Kit = 4;
}  // namespace TipoProduto

int TamanhoRegistroProduto();
bool SalveVersaoProdutos();
int32_t LeiaVersaoProdutos();

int32_t CalculeCheckSumProduto(const RegProduto& produto);
bool CheckSumProdutoValido(const RegProduto& produto);

// By key, deleted products too; false when absent or unreadable.
bool ReturnProdutoMain_ByIndex(int32_t index, RegProduto& produto);
// VENDAFINAL of the product of that key; 0 when absent.
Valor ReturnPrecoVendaProduto(int32_t index);

// The key of the live product of that barcode through PRODUTOS.COD; 0 when absent.
int32_t ReturnIndexProduto_ByCodBarra(Valor codigoBarra);
bool ReturnProdutoMain_ByCodBarraIndexado(Valor codigoBarra, RegProduto& produto);
// Walks PRODUTOS.DAT for the first record of the barcode (and kind), deleted ones included:
// the way to products the indexes leave out.
bool ReturnProdutoMain_ByCodBarra(Valor codigoBarra, RegProduto& produto);
bool ReturnProdutoMain_ByCodBarraETipo(Valor codigoBarra, int tipo, RegProduto& produto);
// The live product of that back-office code and kind through PRODUTOSCOD.PEMU.
bool ReturnProdutoMain_ByCodigoPemu(int32_t codigoPemu, int tipo, RegProduto& produto);

// The product's item code: its barcode, or for a fuel, when the option says so, the code kept
// in its fuel record.
Valor ReturnCodigoBarrasProduto(const RegProduto& produto);
Valor ReturnCodigoBarrasProduto_ByIndex(int32_t index);  // 0 when absent
// "Un", "L ", "Kg", "m3" for 0 to 3; empty otherwise.
QString ReturnSiglaUnidade(int unidade);

// Writers. Results 0 when done; otherwise the sorted writer's code, or 20 when the lock could
// not be taken, 21 when the record is missing, 22 when an index could not be kept in step.
namespace ResultadoProduto {
inline constexpr int Ok = 0;
inline constexpr int Ocupado = 20;
inline constexpr int NaoEncontrado = 21;
inline constexpr int ErroIndice = 22;
}  // namespace ResultadoProduto
// Stores the record under its key (rewritten in place when the key exists, inserted otherwise)
// with a fresh checksum, and its index entries (none for a deleted product).
int SaveProdutoComIndices(RegProduto produto);
// Marks the product deleted and removes its index entries.
int ExcluaProduto(int32_t index);
// Re-reads the stored product and rewrites it with unit 4 and no stock.
bool ReescrevaProduto(const RegProduto& produto);
// Adds sinal × quantidade to the stock and stamps today as its last movement; products the
// food-service configuration keeps are passed over with true.
bool AtualizeEstoqueProduto(int32_t index, int sinal, Valor quantidade);
// The change AtualizeEstoqueProduto makes, on a record already read; false for the food service
// product, whose stock is never kept.
bool AltereEstoqueProduto(RegProduto& produto, int sinal, Valor quantidade);
// The products' file as the writers name it.
QString ArquivoProdutosDados();
