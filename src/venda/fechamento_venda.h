#pragma once
// Closing the sale open on the sales screen (F11, the automatic issues): the checks, the payment
// stage (which closes the printer coupon), the store of the coupon with its cash entry, the
// after-sale steps, and last the deletion of the open-document buffer and a free screen. The
// buffer stays until the very end, so that a till that dies at any point after the printer
// closed the coupon leaves the document for the recovery at the sales-menu entry.
//
// The closing sits above the areas it calls (customers, cheques, documents, payment, pumps): the
// after-sale records are called directly; the sales screen and the payment screen of the sale
// being closed come in through EtapasFechamento, which the sales screen's closing fills (each
// step left empty is skipped).
#include "common/valor.h"
#include "coupon/apos_venda.h"
#include "coupon/buffer_documento.h"
#include "coupon/etapas_gravacao_cupom.h"
#include "coupon/fechamento_cupom.h"
#include "coupon/tela_vendas_cupom.h"

#include <QString>

#include <cstdint>
#include <functional>

// The electronic document of a sale as the closing sees it.
struct DocumentoEletronicoVenda {
    enum class Desfecho { NaoEmitido, Emitido, Denegado };
    Desfecho desfecho = Desfecho::NaoEmitido;
    int32_t id = 0;  // the queue row
    int status = 0;
    int32_t numero = 0;
};

struct EtapasFechamento {
    // Before the payment, when the settings ask for it: the discount or increase on the subtotal;
    // false when the operator gave up (the sale stays open).
    std::function<bool()> descontoAcrescimo;
    // Before the payment of an electronic document: the promotional discounts of the sale's items.
    std::function<void()> descontosPromocionais;
    // An item of the open document written back (its position among the items, from 1).
    std::function<void(const RegCupomProduto& item, int linha)> exibaItem;
    // The payment stage: 1 when the payment lines are in the open document (buffer and rows) and,
    // with a fiscal printer, the coupon was closed on it; -1 cancelled (the sale stays open).
    std::function<int()> pagamento;
    // The sales screen's flag of the closing past the payment stage.
    std::function<void(bool)> fechandoCupom;
    // Once the payment stage confirmed: what the after-sale steps need from it (cheques, card
    // texts), kept in the till's note before the store (coupon/apos_venda.h).
    std::function<DadosAposVenda()> dadosAposVenda;
    // After the store: the card transactions confirmed with their receipts (the stored key).
    std::function<void(int32_t chave)> confirmeCartoes;
    // The coupon could not be stored: the pending card transactions resolved.
    std::function<void()> recupereTEF;
    // The fuelings of the stored coupon settled in the automation database; false on failure.
    // Without it the recorder the pumps area installed settles the items' fuelings.
    std::function<bool(int32_t chave)> baixeAbastecimentos;
    // The receipts printed after the store (payment lines, credit sale), and the change allocation.
    // Given the stored header as the store left it.
    std::function<void(const RegCupom& gravado)> comprovantes;
    std::function<void(int32_t chave)> relacionamentoTroco;
    // In the electronic-document modes (the program installs them there; without them such a sale
    // is refused before anything is written). The sale waits as a temporary coupon (its rows only)
    // while its document is requested and waited for (asked for again, in contingency too, as
    // the operator and the settings allow); a document not issued in the end was left to the
    // unconfirmed-issue recovery and the sale stays open.
    std::function<DocumentoEletronicoVenda(int32_t chaveTemporaria)> documentoEletronico;
    // The document model chosen for the sale (its series and options made current) before
    // anything is stored; false, after its message, leaves the sale open.
    std::function<bool()> escolhaModeloDocumento;
    // The issued or denied document's coupon row given its number (and denial) and the station's
    // unconfirmed-issue mark cleared; false when that could not be done.
    std::function<bool(int32_t chave, const DocumentoEletronicoVenda& documento)> confirmeDocumentoEletronico;
    // An issued document whose sale cannot be finished now: left to the unconfirmed-issue recovery.
    std::function<void(const DocumentoEletronicoVenda& documento)> desistaDocumentoEletronico;
    // The receipt of the issued document.
    std::function<void(const DocumentoEletronicoVenda& documento)> comprovanteDocumentoEletronico;
    // The vehicle's average consumption over the screen, for the plate of the stored coupon.
    std::function<void(const QString& placa)> mediaConsumo;
    // The screen back to "CAIXA LIVRE" for a new sale.
    std::function<void()> prepareNovaVenda;
    // Once the screen is free after a SAT or NFC-e document: its panel over the item grid, with
    // the queue row of the request (0 when this closing only finished an earlier issue's store)
    // and the stored header.
    std::function<void(const QString& idSolicitacao, const RegCupom& cabecalho)> exibaInfoDFe;
    // Account mode: the sale kept as its customer account instead of a fiscal document; the
    // account's key, 0 when it was not saved.
    std::function<int64_t()> salveContaCliente;
    // The register's entry of the store; none, the station's (customers/gravacao_cupom_estacao.h).
    EtapasGravacaoCupom* gravacao = nullptr;
};

// The closing's state as the sales screen reads it: the payment stage is open (the item field
// refuses entry).
bool EmPagamento();

// The station's server stopped answering at a step of the closing that cannot go on without it
// (the payment lines of the open document, the store of a coupon the printer or the authority
// closed): the sale is kept (on the screen, in its open document and in the closing's note) and
// waits, in sight, on the lost-connection screen and the status line, until the server answers;
// true then, and the step is run again, which completes what a cut one left and writes nothing
// twice. F10 on that screen ends the program (false), whose next start finishes the sale.
bool EspereServidorNoFechamento(const RegCupom& cabecalho);

// True when the sale ended (stored, after-sale steps run, buffer deleted, screen free); false
// when the sale is still open: refused, cancelled in the payment stage, or not stored.
bool FecheCupom(TelaVendasCupom* tela, BufferDocumento& buffer, const EtapasFechamento& etapas);
