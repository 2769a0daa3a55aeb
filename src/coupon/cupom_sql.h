#pragma once
// The sale documents in the server database: CUPOM_MAIN (header), CUPOM_PGTO (payments) and
// CUPOM_ITENS (items), written from the coupon records and read back into them. Every value goes
// in as a parameter. Part of the SQL module; it lives in the coupon area because it reads the
// registries (seller, payment form, table price, FCP rate).
//
// Retries: a call is one unit (a new transaction, every statement, the commit). A failed step
// ends that attempt and rolls it back; the next attempt redoes the whole unit. After the sixth
// failure the message goes to the SQL error log with the warning and the answer is false, with
// nothing of the call stored.
#include "data/records/layouts_cupom.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Consulta;
class Transacao;

// The values of the header insert that the record does not hold.
struct ContextoCupomSQL {
    // The order-call number the operator typed ("SP." and digits); empty: the next number of
    // the generator. Passed here because a dialog in between rewrites the field it came in.
    QString senhaPainelInformada;
    bool vendaDePreVenda = false;   // items came from pre-sale or account documents
    int32_t consumidorId = 0;       // consumer identified on the sales screen
    int32_t cupomOrigem = 0;        // 1 when the consumption-tab form exists
    int32_t vendedorPOS = 0;        // handheld-terminal seller (VERUZID_CODPEMUVEND)
    // Per payment line 1..4: its additional data, and its card data (NSU, authorisation, BIN
    // and model separated by the byte 0xFE).
    QStringList dadosAdicionais, dadosCartao;
};

// Some of the values a sale's rows were stored with, as the unit bound them, for the outside
// system's file: its header, its items by number and its payment lines by sequence.
struct VendaGravadaSQL {
    struct Cabecalho {
        int32_t chave = 0, terminal = 0, dia = 0, minutos = 0, coo = 0, vendedor = 0, cliente = 0;
        bool cancelado = false;
        QString cpfcnpj;
        Valor total;
    } cabecalho;
    struct Item {
        uint16_t numero = 0;
        bool cancelado = false, icmsST = false, isento = false;
        Valor codigoBarras, aliquota, quantidade, descontoAcrescimo, total;
        QString descricao;
    };
    QList<Item> itens;
    struct Pagamento {
        int32_t forma = 0, diaDeposito = 0;
        Valor valor;
        QString nsu, bin;
    };
    QList<Pagamento> pagamentos;
};

// What a store knows of its sale beyond the record: the grand totals around it and the
// additional text, written with the header (and the time of the post) so that the rows of a
// closing take one commit instead of a second transaction that updates them.
struct ComplementoCupomSQL {
    Valor gtInicial, gtFinal;
    QString dadosAdicionais;
    // The open document's rows (this till's negative key) deleted in the same commit: the sale
    // stored, nothing of it is left open.
    bool apagueDocumentoAberto = false;
    // Given, and the unit already draws the order-call number from its generator: the next CUPOM_G1
    // value is drawn in the unit too (the generators' page goes to the disk once, with the
    // commit) and left here; 0 when it was not drawn.
    int32_t* chaveSeguinte = nullptr;
    // The header and the items carry their CHECKSUM already, worked out by the caller from the
    // same fields: the rows take it as it is.
    bool checksumsCalculados = false;
    // Rows another area keeps for the sale (the register's entry), put in by it in the unit just
    // before the commit, to stand or fall with the coupon's; false, with the engine's words, fails
    // the unit at once, logged but not shown: then *anexasRecusadas (when given) is true, and the
    // caller tells it.
    std::function<bool(Transacao&, QString& falha)> linhasAnexas;
    bool* anexasRecusadas = nullptr;
    // Given, what the committed rows hold; left empty when the unit did not commit.
    VendaGravadaSQL* gravada = nullptr;
};

// The order-call number options (FOOD.SENHA_PAINEL_ELETRONICO_PDV, FOOD.NUMERO_DIGITOS_PAINEL).
struct ConfigSenhaPainel {
    bool ativa = true;
    int digitos = 8;
};
ConfigSenhaPainel& configSenhaPainel();

// One characteristic row of an item: the grid row of the item and the text.
struct CaracteristicaItem {
    int32_t linha = 0;
    QString caracteristica;
};

// --- Writing ---------------------------------------------------------------------------------
// Header and payments in one transaction. A numbered electronic document (NUMERO_COO above 0,
// sentinel -55/-59/-65/-900000) whose row is already there writes nothing; when its row is
// missing it is inserted.
bool frmVendas_Main_SaveCupom(const RegCupom& cabecalho, const ContextoCupomSQL& contexto);
// The header in place of whatever open document this till has (header, payments, items): the
// deletion and the insert in one unit and one commit.
bool GraveCabecalhoNoLugarDoAberto(const RegCupom& cabecalho, const ContextoCupomSQL& contexto);
bool frmVendas_Main_SaveCupomProdutos(const RegCupomProduto& item);
// A new item whose ALIQUOTA_ICMS is the product's own rate: the FCP rate in force (given, or else
// read in the item's own transaction) is added to it (not for electronic documents, exempt or not
// taxed); item comes back with the rate the printer and memory take. One transaction for the whole
// item.
bool frmVendas_Main_SaveCupomProdutosSomandoFCP(RegCupomProduto& item, std::optional<Valor> aliquotaFCP = std::nullopt);
// Starts ahead, while the till waits for the operator, the write transaction that the next new
// item's row, or the closing's store of a sale closed first, takes (TomeTransacaoAdiantada): its
// start writes the engine's header page through, off the operator's wait. With comAbertura, a
// second one for the next opening's header (GraveCabecalhoNoLugarDoAberto), so that a sale's first
// item starts neither. Each is taken only on the same attachment and within
// LimiteTransacaoItemAdiantadaMs; one unused by then is rolled back when the limit passes
// (LibereTransacaoItemVencida), so it never holds back the engine's garbage collection for long.
constexpr int LimiteTransacaoItemAdiantadaMs = 30000;
void AdianteTransacaoItem(bool comAbertura = false);
void LibereTransacaoItemVencida();
bool TransacaoItemAdiantada();      // one is held for the next item
bool TransacaoAberturaAdiantada();  // one is held for the next opening's header
// The held transaction while it can be taken (nullptr otherwise; a stale one is rolled back).
std::unique_ptr<Transacao> TomeTransacaoAdiantada();
// The held transaction, left held, for a read the next item makes before its row takes it;
// nullptr when none can be taken.
Transacao* TransacaoAdiantadaEmEspera();
// Rewrites CANCELADO, CANCELADO_ANDAMENTO, CHECKSUM, TOTAL, PRECO_VENDA, DESCACRES_ITEM.
bool frmVendas_Main_AtualizeCupomProdutos(const RegCupomProduto& item);
// The closed sale whole: header, payments and every item in one transaction; the first attempt
// in emCurso when given (the transaction that read the document's key), committing it.
bool GraveVendaSQL(const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens,
                   const ContextoCupomSQL& contexto, Transacao* emCurso = nullptr);
// The same with the header's complement, as frmVendas_Main_UpdateCupomMain would write it after.
bool GraveVendaSQL(const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens,
                   const ContextoCupomSQL& contexto, Transacao* emCurso, const ComplementoCupomSQL& complemento);
// The rows of a closed sale (header, payments, items) put in by the store's own statements in the
// caller's transaction, with no order-call number, note, retry nor commit: many sales of a
// station filled in lots, one commit per lot. False, with the message, at the first refused row.
bool InsiraLinhasVendaNaTransacao(Transacao& transacao, const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens,
                                  QString& falha);
// A payment line's card text as its four fields: NSU, authorisation code, BIN, C100 model.
QStringList CamposTextoCartao(const QString& texto);
bool frmVendas_Main_SaveCupomCaracteristicas(int32_t chave, const QVector<CaracteristicaItem>& linhas);
// GT_INICIAL, GT_FINAL, CLIENT_POST (server clock) and DADOS_ADICIONAIS; true when a row changed.
bool frmVendas_Main_UpdateCupomMain(int32_t chave, const QString& dadosAdicionais, Valor gtInicial,
                                    Valor gtFinal);
// Gives a stored document its number (CANCELADO 'F', SERVER_FLUSH 0); true when one row changed.
bool RenumerarCOO(int32_t chave, int32_t numero);
// The temporary coupons this terminal left for electronic documents of its current kind (never
// those the unconfirmed-issue recovery marked "?"): each deleted with its rows in one unit, its
// queue rows let go of it. True when the search ran.
bool DFE_SQL_DeleteRegistroCupomTemporarioDoPDV();
// The key of the electronic document the header names (number, kind, terminal) once its row was
// given the number of an issued document and no recovery claimed it; 0 none, -1 database error.
int32_t ReturnChaveDocumentoEletronicoEmitido(const RegCupom& cabecalho);
// Replaces a header row and its payment rows in one unit, the item rows untouched (the open
// document's header once the payment lines are known).
bool frmVendas_Main_RegraveCupomAberto(const RegCupom& cabecalho, const ContextoCupomSQL& contexto);
// This terminal has an open-document header row; true also when the database cannot say.
bool CupomAbertoExiste();
// A query on the server database in the given transaction, or in one of its own (propria) when
// none is given.
void ConsultaServidorNaTransacao(Transacao* transacao, std::unique_ptr<Consulta>& consulta,
                                 std::unique_ptr<Transacao>& propria);
// The next order-call number (GEN_SENHA_PAINEL counted round the configured digits: back to 1
// past them), taken in
// the given transaction or in one of its own.
int32_t ProximaSenhaPainel(Transacao* transacao = nullptr);
// A value drawn from GEN_SENHA_PAINEL as the panel shows it.
int32_t SenhaNoPainel(int32_t valorGerador);
// Marks the last document of the copy id (in the electronic-document modes, the document of the
// key when given) cancelled, once; each refusal shows its message.
bool CancelarUltimoCupom(int32_t idCopia, int32_t chave);
// The stored document of the key marked cancelled, once: 1 marked now (and what follows a
// cancellation, the outside systems' export and the kitchen stamp, told not in this version where
// the station has them), 0 it already was, -1 its row could not be read or written.
int MarqueCupomMainCancelado(int32_t chave);
bool LerUltimoCupomDaCopia(RegCupom& cabecalho, int32_t idCopia);
// The key of the stored document of the header's printer serial and number issued by its
// terminal (without a printer serial, of its number and document counter); 0 when none, -1 when
// the database could not say.
int32_t ReturnChaveCupomGravado(const RegCupom& cabecalho, Transacao* transacao = nullptr);
// The same look and, when it finds nothing, the next CUPOM_G1 value, in one statement: the key,
// gravado telling which; 0 when the statement failed (nothing told).
int32_t ChaveCupomGravadoOuNova(const RegCupom& cabecalho, Transacao* transacao, bool& gravado);

// --- Reading (the query stands on a row; it is not moved unless said) -----------------------
bool LerCupomMain(Consulta& consulta, RegCupom& cabecalho, bool comPagamentos);
// Over CUPOM_MAIN left-joined with CUPOM_ITENS and CUPOM_PGTO: the header with the payment of the
// current row. The engine's cursor only moves forward: the caller walks the rows of the key and
// adds each further row's payment with AdicionePagamentoJuncao (a SEQ outside 1..4 is ignored).
bool LerCupomMainPgtoJoin(Consulta& consulta, RegCupom& cabecalho);
void AdicionePagamentoJuncao(Consulta& consulta, RegCupom& cabecalho);
bool LerCupomMainTimeout(Consulta& consulta, RegCupom& cabecalho);
bool LerCupomItem(Consulta& consulta, RegCupomProduto& item);
bool LerCupomItemTimeout(Consulta& consulta, RegCupomProduto& item);
bool LerCupomMainPorIndexField(int32_t chave, RegCupom& cabecalho);
// The items of a stored document, in item order; false when they could not be read.
bool LerCupomItensPorIndexField(int32_t chave, QVector<RegCupomProduto>& itens);
// The stored document of the key, header (with its payment lines) and items: 1 read, 0 no such
// row, -1 the database could not say.
int LerCupomGravado(int32_t chave, RegCupom& cabecalho, QVector<RegCupomProduto>& itens);

// --- Seams -------------------------------------------------------------------------------------
// The pause between attempts (1000 ms while the events run by default); tests install one
// that only counts. nullptr puts the default back.
void instalePausaSQLCupom(std::function<void(int milissegundos)> pausa);
// Called after each statement of a sale's rows ("linha.cabecalho", "linha.pagamento", "linha.item")
// and before its commit ("linha.confirmacao"); tests stop the till there.
void instalePassoLinhasCupom(std::function<void(const char* passo)> passo);
// Back-office code of the employee of a record index (the registry's); 0 when unknown.
int32_t CodigoPemuFuncionario(int32_t indice);
