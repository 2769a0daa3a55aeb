#pragma once
// Consumption tabs ("CONTA-CLIENTE", "comanda") in the server database that every PDV shares:
// a header in DOCAUX_MAIN and items in DOCAUX_ITENS, both with TIPO "0". STATUS 0 open, 8 emptied
// into DAV_DESTINO, 9 closed or cancelled. VALOR_TOTAL is the sum of the active items' values
// (STATUS_ITEM "0") after every operation; it is raised and lowered by relative updates. Values
// typed by operators and handhelds reach the statements only as bound parameters.
#include "common/valor.h"
#include "data/records/layouts_produtos.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class Conexao;
class Consulta;
class Transacao;

// Results of the creating operations: a positive value is the tab's key.
namespace ErroFicha {
inline constexpr int64_t LeituraFicha = -10000;
inline constexpr int64_t LeituraUltimoItem = -20000;
inline constexpr int64_t FichaSemItens = -30000;
inline constexpr int64_t Total = -40000;
inline constexpr int64_t Chave = -50000;
inline constexpr int64_t InclusaoItem = -60000;
inline constexpr int64_t InclusaoCabecalho = -70000;
inline constexpr int64_t Commit = -990000;
// The request that asked for the item was served before: nothing added this time.
inline constexpr int64_t JaRegistrado = -80000;
}  // namespace ErroFicha

// An open tab for an identification that has none, held by this PDV; 0 when one is open (the
// operator is told who holds it), a negative code on failure.
int64_t CrieFichaConsumo(int32_t vendedor, const QString& identificacao);

// One product item on the identification's open tab (created free when there is none), on the
// given connection (nullptr: the server connection of the calling thread). The tab's key or a
// negative code. Header total and item are one transaction; the item number is read inside it,
// after the header row is held, so two writers never give one number twice.
// requisicao: the identity of the request that asks for the item (empty: none); it is kept with
// the item in the same transaction, so the same request again adds nothing (JaRegistrado).
int64_t AdicioneItemFicha(Conexao* conexao, int32_t vendedor, const QString& identificacao, Valor quantidade,
                          const RegProduto& produto, const QString& requisicao = {});

// A new header copied from the source tab within the caller's transaction, under the new
// identification; its key or 0.
int64_t CopieCabecalhoFicha(Transacao& transacao, const QString& identificacao, bool manterPessoas, int64_t origem);

// The open tab of the identification; the query stays on its row.
bool ConsulteFichaAberta(const QString& identificacao, Consulta& consulta);
// The tab's items in number order; statusItem empty for every item.
bool AbraItensFicha(const QString& statusItem, Consulta& consulta, int64_t chave);
bool AbraItensAtivosFicha(Consulta& consulta, int64_t chave);

// The key of the identification's open tab (its number written to the comanda digit count), 0
// when none.
int64_t ReturnIndexFicha(const QString& identificacao);
int64_t ConsulteIndexFicha(Conexao* conexao, const QString& identificacao);
bool ExisteFichaAberta();
Valor ReturnSaldoFicha(const QString& identificacao);
bool ReturnAberturaFicha(const QString& identificacao, Valor& abertura);
// The highest item number of the tab as the transaction sees it; 0 when none.
int32_t ReturnUltimoNumeroItemFicha(Transacao& transacao, int64_t chave);
// The next three run inside the caller's transaction, so a transfer commits them with its moves;
// false when a statement fails. The tab's total from its active items:
bool RecalculeTotalFicha(Transacao& transacao, int64_t chave);
// The tab's items numbered 1, 2, 3... in their order.
bool RenumereItensFicha(Transacao& transacao, int64_t chave);
// The emptied tab closed as transferred to the destination.
bool MarqueFichaTransferida(Transacao& transacao, int64_t destino, int64_t esvaziada);
// The renumbering in a transaction of its own; false too when the tab has no items.
bool RenumereItensFicha(int64_t chave);
// The tab a cancelled coupon had settled, open and free again; its key or 0.
int64_t ReabraFichaDoCupom(int32_t cupom, QString& identificacao);
// The shift's closed documents and their items as the back office's export lines.
bool ListeFichasFechadasDoCaixa(int32_t caixa, QStringList& linhas);

// The identification as the lookups by number write it: its integer value padded with leading
// zeros to the comanda digit count (0: no padding).
QString IdentificacaoFichaPadronizada(const QString& identificacao);
// The comanda digit count of the food settings, given by their load (the food area sits above
// the tab store).
void DefinaDigitosComanda(int32_t digitos);

// Tests widen the race between two openers of one number: the step is called with "sem ficha"
// when no tab was found, and with "tomada" once the number is held and still has none.
void instalePassoAberturaFicha(std::function<void(const char* passo)> passo);

// The statement's text in SQL_DEBUG.TXT when the debug mode is on.
void RegistreSQLDebugFicha(const Consulta& consulta);
