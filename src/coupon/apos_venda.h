#pragma once
// The after-sale steps of a stored coupon that leave records: its fuelings settled, the
// consumption indexes, the cheques, the card codes, the customer balance, the loyalty points, the
// pre-sales it sold and the additional-data record; and the credit-sale receipt, paper the customer signs, printed
// at most once. Each runs once. What they need from the payment stage is written, before the coupon is
// stored, into this till's note APOS_VENDA_<terminal>.PND of the PDV folder, and each step done
// is added to it; a closing stopped anywhere is finished by the recovery, which runs only the
// steps the note does not list. The note goes with the open document. The note and the coupon's
// own steps are here; the steps that reach other areas are the closing's (venda/passos_apos_venda.h).
#include "data/records/layouts_cupom.h"

#include <QList>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

class Conexao;

// A cheque taken on a payment line: the cheque entry's 15-field text and where it came from.
struct ChequeDaVenda {
    int linha = 0;  // payment line, from 1
    int32_t formaPg = -1;
    int32_t caixa = 0;
    int32_t recebidoPor = 0;
    QString dataDeposito;  // DD/MM/YYYY, empty when none
    QString texto;
};

struct DadosAposVenda {
    QVector<ChequeDaVenda> cheques;
    std::array<QString, 4> cartoes;    // the card text of each payment line (code or last digits)
    int32_t valorDadosAdicionais = 0;  // the change voucher taken as payment; 0 none
    // The pre-sale documents the items came from, in item order: with and without the cancelled
    // items' ones.
    QList<int64_t> preVendas, preVendasAtivas;
    QList<int64_t> orcamentos;  // the card-budget quotes the items came from
    QList<int64_t> trocasOleo;  // the oil-change orders the items came from
};

// The steps, as the note lists them.
namespace PassoAposVenda {
inline const char* const Abastecimentos = "abastecimentos";
inline const char* const Saldo = "saldo";
inline const char* const IndicesConsumo = "indices consumo";
inline const char* const Cheques = "cheques";
inline const char* const CodigosCartao = "codigos cartao";
inline const char* const DadosAdicionais = "dados adicionais";
inline const char* const PreVendas = "pre-vendas";
inline const char* const Cozinha = "cozinha";
inline const char* const ComprovantePrazo = "comprovante prazo";
inline const char* const Fidelidade = "fidelidade";
inline const char* const Lumbrex = "lumbrex";
inline const char* const Dotz = "dotz";
inline const char* const ClubPetro = "clubpetro";
// Not a step: the sale was paid on a handheld terminal, for the loyalty step the recovery runs.
inline const char* const PagaNoPOS = "paga no pos";
}  // namespace PassoAposVenda

QString ArquivoNotaAposVenda();
// The note of the open document, written anew; false when it could not be written. With a key
// (chave above 0) the note names it from the start, in the same write and sync (see
// ChaveNotaAposVenda).
bool GraveNotaAposVenda(const DadosAposVenda& dados, int32_t chave = 0);
// The same, its sync left to the store that follows: its disk write starts at once and runs
// while the store locks, starts its transaction and writes its rows, and SincronizeNotaAposVenda
// makes it before the store commits or writes any file. A process killed meanwhile finds the note
// as written.
bool GraveNotaAposVendaSincronizandoDepois(const DadosAposVenda& dados, int32_t chave);
// The sync left by the write above, when one is pending; false when it failed, and then again at
// every ask until the note is written anew or cleared.
bool SincronizeNotaAposVenda();
// Called just before a transaction on the connection given commits rows: when that commit's own
// writes put the note on the disk before the commit can be there (each page is written through,
// the disk flushed after it, and the rows' pages go before the page that marks the commit; see
// CommitLevaArquivo) and the note was written over its own blocks, the note's bytes are only sent
// to the disk and waited for (by then long on their way), and nothing is left to sync; otherwise
// the sync stays pending for SincronizeNotaAposVenda.
void AdianteNotaParaTransacao(Conexao& conexao);
// Whether a transaction on the connection puts on the disk a file's bytes that reached the disk
// before it started: the connection's database is a file of this machine written through to the
// disk at each page (each synchronous write, the header's at the start first, flushes the disk's
// cache), on the file's own filesystem, one that rewrites a file's blocks in place (ext4, XFS).
bool CommitLevaArquivo(Conexao& conexao, int fd);
bool SincronizacaoNotaPendente();
bool ExisteNotaAposVenda();
// The note's data; false when there is no readable note.
bool LeiaNotaAposVenda(DadosAposVenda& dados);
// The note cleared, on the disk before the answer: a cleared note never comes back as the
// note of a sale still to finish.
void ApagueNotaAposVenda();
// For its scope (a pass of the steps), the note is read once and the steps' marks go through one
// open handle; nested scopes share it. Nothing else writes the note meanwhile.
class SessaoNotaAposVenda {
public:
    SessaoNotaAposVenda();
    ~SessaoNotaAposVenda();
    SessaoNotaAposVenda(const SessaoNotaAposVenda&) = delete;
    SessaoNotaAposVenda& operator=(const SessaoNotaAposVenda&) = delete;
};

// The key the note's sale is stored under: drawn before the note is written and on the disk with
// it, so that the store's commit may take the open document away and a till stopped after that
// commit (even by a power cut) still finds the sale by it. 0 when the note names none.
int32_t ChaveNotaAposVenda();

// Whether the note lists the step as done. Without a note every step counts as not done.
bool PassoAposVendaFeito(const char* passo);
// The step added to the note (when there is one), then the crash tests' step of that name.
void MarquePassoAposVenda(const char* passo);
// The same, on the disk before the answer: for a step that must never run twice (paper the
// customer signs, a partner's points), whose mark a power cut must not take.
void MarquePassoAposVendaNoDisco(const char* passo);

// The coupon's own steps, each skipped when the note lists it: the card codes; the
// additional-data record. The steps that reach other areas are the closing's
// (venda/passos_apos_venda.h).
void RegistreCodigosCartaoAposVenda(const RegCupom& cupom, const DadosAposVenda& dados);
void RegistreDadosAdicionaisAposVenda(int32_t chave, const DadosAposVenda& dados);
// The fueling keys of the items that were sold, each framed by 0xFE.
QString ChavesAutomacaoItens(const QVector<RegCupomProduto>& itens);

// The coupon's key added, once and in order, to its plate's and its customer document's
// consumption index; true when it is in at least one of them.
bool GraveIndicesConsumo(const RegCupom& cabecalho);
// The key added to the index file named (folder of the indexes + nome + ".NFO"); false on a
// write failure.
bool GraveIndiceConsumo(int32_t chave, const QString& nome);

// The card payment lines' codes (first 60 characters of each card text) into their CUPOM_PGTO
// rows; false when one could not be written.
bool RegistreCodigosCartaoCupom(const RegCupom& cabecalho, const std::array<QString, 4>& cartoes);
