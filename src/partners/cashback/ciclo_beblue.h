#pragma once
// The cashback sale's life at the till: opened at the partner as pending by a redemption (under
// the open document's key) or at the closing for an identified customer (under the stored
// coupon's key), its cashback lines redeemed with the customer's CPF and password, registered
// after the coupon is stored with the document, items and all payments, or cancelled. The sales
// screen, the payment screen and the closing call these operations; each does nothing when the
// programme is off.
#include "data/records/layouts_cupom.h"
#include "partners/cashback/venda_beblue.h"

#include <array>
#include <cstdint>
#include <optional>

// What the till keeps for the open document: its partner sale (made at the opening) and the two
// CPFs the identification took.
struct DocumentoCashback {
    std::optional<TBeBlueSale> venda;
    QString cpfVendedor, cpfCliente;
};
DocumentoCashback& documentoCashback();
// A new partner sale for the document being opened (the CPFs cleared); nullptr when off.
TBeBlueSale* BeBlue_NovaVenda();

// The document is an electronic one (SAT, NF-e, NFC-e).
bool DocumentoEletronicoBeBlue(const RegCupom& cabecalho);

// Opens the partner sale of the document key (a pending one of that key found in the table is
// taken again); the record's status and id. Raises on failure.
void InicieVendaBeBlue(int32_t chave, TBeBlueSale* venda);
// The redemption of a cashback line of the open document (the header's key is minus the terminal
// number): the sale opened, the payment registered at the partner and stored. Raises on failure.
void ResgateCashbackBeBlue(const RegCupom& cabecalho, int32_t sequencia, Valor valor, int32_t formaPg,
                           const QString& cpf, const QString& senha);
// One of the document's four payment lines (payment-form keys, -1 empty) is the cashback form.
bool CupomTemPagamentoBeBlue(const std::array<int32_t, 4>& formas);
// Fills the sale from the stored coupon of the server database. Raises on failure.
void CarregueVendaCupomBeBlue(TBeBlueSale& venda, int32_t chave);
void CarreguePagamentosCupomBeBlue(TBeBlueSale& venda, int32_t chave);
// Registers the sale after the coupon was stored; a failure is shown in the "BEBLUE" dialog and
// the closing goes on.
void FinalizeVendaBeBlue(const RegCupom& cupom, TBeBlueSale* venda);
// Cancels the sale at the partner (nothing when it never opened or is cancelled). Raises.
void CanceleVendaBeBlue(TBeBlueSale* venda);
// The cancelling of a stored coupon: its own partner sale, found by the coupon's key (the screen's
// record may already belong to another document). Raises.
void CanceleVendaBeBlueDoCupom(int32_t chaveCupom);
// A pending sale of a coupon this till does not hold is another till's; it is taken over after this
// many seconds, when its coupon is in the server database.
inline constexpr int64_t IdadeVendaPendenteOutroTerminal = 24 * 60 * 60;
// Cancels at the partner the sales left pending of coupons stored by this till, and the old ones of
// other tills; true when every row was handled (also when there are none).
bool FinalizeVendasBeBluePendentes(bool mensagens);

// A stopped sale stored by the recovery: its own partner sale, left under the open document's
// key, moves to the stored coupon (the clean-up then registers it). Others stay where they are.
void TransfiraVendaBeBlueDaVendaAberta(int32_t chaveCupom);

// The closing's steps once the coupon is stored under its key: the open document's rows moved to
// it, the sale opened when it has a cashback line or an identified customer, and registered.
void RegistreCashbackAposGravacao(const RegCupom& cupom);

inline constexpr const char* TituloBeBlue = "BEBLUE";
// The "BEBLUE" dialog with the message and the closing advice.
void MostreFalhaBeBlue(const QString& mensagem);
