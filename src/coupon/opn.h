#pragma once
// The open-document buffer: while a sale is open its header and items are kept, besides memory,
// as CUPOM_MAIN and CUPOM_ITENS rows of the server database under the key minus the terminal
// number, so that the sale survives a crash and other tills see it. Every change goes to memory
// first and then to the rows. The older form, files of the OPN folder, is only read.
#include "coupon/buffer_documento.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <optional>

// Minus the terminal number.
int32_t ChaveDocumentoAberto();

// Replaces the header: every row of the open document deleted, the header into memory (key 0),
// the payment additional data emptied, the header row inserted. The insert's answer.
bool OPN_RewriteCupom(BufferDocumento& buffer, const RegCupom& r);
// Frees the header slot (when there is a buffer) and deletes the header row, its payment lines
// and the item rows in one transaction; false (nothing deleted) when any statement or the commit
// fails.
bool OPN_DeleteCupom(BufferDocumento* buffer);
// Frees the item slots and deletes the item rows.
bool OPN_DeleteCupomProdutos(BufferDocumento* buffer);
// One item into memory and its row inserted (new) or updated (already there).
bool OPN_WriteCupomProdutos(BufferDocumento& buffer, const RegCupomProduto& r);
// A new item, its ALIQUOTA_ICMS the product's own rate: into memory, its row inserted with the
// FCP rate in force (given by the caller that read it, else read in the row's transaction), and r
// and memory given the rate with it.
bool OPN_WriteNovoItemSomandoFCP(BufferDocumento& buffer, RegCupomProduto& r,
                                 std::optional<Valor> aliquotaFCP = std::nullopt);
// Frees the first slot of the item number and deletes every row of it; true when a row went.
bool OPN_DeleteItem(BufferDocumento& buffer, const RegCupomProduto& r);
bool OPN_DeleteCodigosQEVO();
bool OPN_WriteCodigosQevo(const QStringList& codigos);

// The checks of the header before it is stored; each failure goes to the system log. With a
// printer and NUMERO_COO 0 or less, numeroNaTela (PDV_CupomNumero) above 0 becomes NUMERO_COO.
bool OPN_VerifiqueCupom(RegCupom& r, int32_t numeroNaTela);
// False, after the fatal-error dialog, when a used, not cancelled item has item number 0.
bool OPN_VerifiqueNumeracaoItens(const BufferDocumento& buffer);
bool BUFFER_ProdutoNoCupom(const BufferDocumento& buffer, uint16_t tipoItem, int32_t produto);

// The open document of this terminal as its rows hold it (recovery after a crash). Erro when
// the rows could not be read: the caller must then keep them and say so, never take the
// document for absent.
enum class LeituraDocumentoAberto { Nenhum, Encontrado, Erro };
LeituraDocumentoAberto OPN_LeiaDocumentoAberto(RegCupom& cabecalho, QVector<RegCupomProduto>& itens);

// The older files of the OPN folder ("CUPOM"/"PRODUTOS" + terminal identification + ".OPN").
QString PastaOPN();
bool OPN_LeiaCupomArquivo(const QString& identificacao, RegCupom& r);
QVector<RegCupomProduto> OPN_LeiaProdutosArquivo(const QString& identificacao);

// Another terminal has an open document: a header row under a negative key other than this
// terminal's, or another terminal's file of the OPN folder. True also when the database cannot
// say, so that nothing that must not run under a sale runs blind.
bool CupomAbertoEmOutroPDV();
// A document of the shift is open on some terminal, this one included: a header row of the shift
// under a negative key, or a terminal's file of the OPN folder on the shift. True also when the
// database cannot say: a shift must not close under a sale.
bool CupomAbertoNoCaixa(int32_t turno);

// The pump automation's file of finished fuelings (ABASTECIMENTOS.NET in AUTOMACAO/DATA of the
// module's folder) holds a record still available.
bool ExistemAbastecimentosNET();
// Writes every non-empty cheque-consultation request as its own ".SND" file in the folder.
void GraveArquivosConsultaCheque(const QStringList& pedidos, const QString& pasta);
