#pragma once
// What a sale (or the cancelling of a stored one) moves in the station's master data, once and
// whole across a power cut: the nozzles' totalizers (BICOS.DAT), the LMC tanks' stock
// (W6169002.DAT), the products' stock (PRODUTOS.DAT) and the customers' balance (CLIENTES.DAT). Each record is read and changed in
// memory under its file's network lock, held until the object goes; the value of each record
// before and after is written to this till's note EFEITOS_<terminal>.PND and put on the disk, and
// only then are the records written in place (their files' syncs are the caller's). A store
// stopped anywhere after the note finds it again by its document: a record that holds the value
// after is done, one that holds the value before gets the value after, one that holds neither was
// changed since by another till and is told, never changed again.
#include "common/valor.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class ArquivoRegistros;
class Conexao;
class TravaCadastro;

QString ArquivoNotaEfeitosEstoque();

class EfeitosEstoque {
public:
    // documento names the change in the note: "V<key>" a sale, "C<key>" its cancelling.
    explicit EfeitosEstoque(const QString& documento);
    ~EfeitosEstoque();
    EfeitosEstoque(const EfeitosEstoque&) = delete;
    EfeitosEstoque& operator=(const EfeitosEstoque&) = delete;

    // The changes, worked out on the records (each one read once, then changed in memory): the
    // volume added to the nozzle's totalizer (rounded and turned over as the pump counts it, the
    // pump's reading taken when within 0,01 l), the quantity added to the stock of the nozzle's
    // tank, the quantity taken (sinal -1) or given back (+1) to the product's stock. False when
    // the record could not be locked or read (nothing of it is changed).
    bool bico(int32_t chave, Valor volume, Valor encerranteInformado);
    bool tanqueDoBico(int32_t chaveBico, Valor quantidade);
    bool produto(int32_t chave, int sinal, Valor quantidade);
    // The customer's balance moved by sinal × valor (CLIENTES.DAT), when the station keeps balances.
    bool cliente(int32_t chave, int sinal, Valor valor);
    bool vazio() const { return efeitos_.empty(); }
    // Whether a change of that kind ('S': a customer's balance) is among them.
    bool tem(char tipo) const;

    // The note of the changes written. With sincronizarDepois its sync waits for the store's
    // commit (AdianteNotaEfeitosParaTransacao, SincronizeNotaEfeitosPendente); otherwise it is on
    // the disk now. False when it could not be written.
    bool anote(bool sincronizarDepois = false);
    // The pending sync made (or found made by the commit); false when it failed.
    bool sincronizePendente();
    // The changes a stopped store of this document noted, taken up instead of new ones (their
    // locks taken); false when the note is of another document or there is none.
    bool retome();
    // The records written in place (one open of each file, each record looked for first where it
    // was read), each only where it still holds its value before; a record
    // changed since, or one that could not be written, is logged and shown. Only after the note is
    // on the disk. jaAplicados: the document's items were all in its file before this store, so a
    // record changed since counts as done.
    void apliqueNoLugar(bool jaAplicados = false);
    // The files changed in place, with their record sizes, for the sync.
    std::vector<std::pair<QString, int>> arquivos() const;

private:
    struct Efeito {
        char tipo = 0;  // 'B' totalizer, 'T' tank stock, 'P' product stock, 'S' customer balance
        int32_t chave = 0;
        int64_t antes = 0, depois = 0;
        int32_t dia = 0;  // 'P': the stock's last movement day after
        QByteArray registro;  // the record as changed in memory
        int64_t lugar = -1;   // where it was read; -1 when taken up from a note
    };
    bool trave(char tipo);
    bool traveSo(char tipo);
    Efeito* efeito(char tipo, int32_t chave, bool& lido);
    // The records are read through one open of each file, closed before the note (a reader's
    // hold would keep the change out).
    ArquivoRegistros* leitura(char tipo);
    void fecheLeituras();
    void aplique(const Efeito& e, ArquivoRegistros* a, bool tomado, bool jaAplicados);

    QString documento_;
    std::vector<Efeito> efeitos_;
    std::unique_ptr<TravaCadastro> travaBicos_, travaTanques_, travaProdutos_, travaClientes_;
    std::array<std::unique_ptr<ArquivoRegistros>, 4> leituras_;
    int pendente_ = -1;
    bool soDados_ = false;
    bool levadoPeloCommit_ = false;
    friend void AdianteNotaEfeitosParaTransacao(Conexao& conexao);
};

// Whether the note on the disk is the document's and holds a change of that kind.
bool NotaEfeitosCobre(const QString& documento, char tipo);

// Called just before a transaction on the connection commits: a note left to sync whose commit
// puts it on the disk (coupon/apos_venda.h, CommitLevaArquivo) has its bytes only waited for.
void AdianteNotaEfeitosParaTransacao(Conexao& conexao);
