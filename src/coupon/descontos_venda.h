#pragma once
// Discounts that change the open document's items while it is being closed: the payment-form
// discounts ("bonificação de venda") the payment screen applies and removes as forms are chosen,
// and the promotional discounts a promotions service answers before the payment. Each discount is
// a whole number of cents, the only amount the fiscal printer registers on an item, so the stored
// coupon's total and the printer's stay the same.
#include "common/valor.h"
#include "data/records/layouts_cupom.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class BufferDocumento;
class TelaVendasCupom;

class DescontoFormasPagamento {
public:
    // The rule lines of the back office's option file, fields wrapped in 0xFE.
    QStringList regras;
    // Without an identified customer no rule applies.
    bool exclusivoClientes = false;
    // The sale's payment form pre-defined by the customer identification (above 0 when there is).
    int32_t formaPredefinida = 0;
    // An item whose total changed (its position among the document's items, from 1).
    std::function<void(const RegCupomProduto& item, int linha)> exibaItem;

    struct Desconto {
        int linha = 0;
        Valor valor;
        bool qualquerForma = false;
    };

    // Discounts for the chosen forms' back-office codes (one per payment line) and the customer
    // (0 or less: none) with his rule list from the registry ("þ<rule>þ..."); the previous ones are
    // removed first.
    void AplicarDescontoFormasPagamento(BufferDocumento& buffer, const QList<int32_t>& codigos, int32_t cliente,
                                        const QString& regrasDoCliente = {});
    void RemoverDescontoFormasPagamento(BufferDocumento& buffer);
    // Each recorded discount on its printer item; false after the printer refused one (shown).
    bool RegistreDescontoFormasPagamentoECF();
    const QList<Desconto>& descontos() const { return descontos_; }
    // A new or removed document: the recorded discounts were another document's.
    void esqueca() {
        descontos_.clear();
    }

private:
    QList<Desconto> descontos_;
};

// The sales screen's payment-form discounts.
DescontoFormasPagamento& descontoFormasPagamento();
// Their rules from the back office's "WC6169047.PEMU" (none when missing or "SEM REGRAS"); a file
// that fails its check is reported and leaves no rules. True but for that failure.
bool CarregueRegrasBonificacao();

// The discount of a tier line for the basis; 0 when the tier gives none.
Valor DescontoFaixaBonificacao(const QString& faixa, Valor quantidade, Valor total);

// --- Promotions at closing ----------------------------------------------------------------------
struct DescontosPromocionais {
    Valor total;              // the amount saved
    QStringList linhas;       // per discounted item: þitemþþcodePemuþdiscountþquantityþþ
    bool consultado = false;  // the service was asked
};
// Applies the service's answer ("[...]" none; else "<x>|<total>;" then "<item>|<id>|<discount>|
// <quantity>;" segments) to the open document's items; the items' copy taken before is kept by
// the caller.
DescontosPromocionais ApliqueRespostaPromocoes(BufferDocumento& buffer, const QString& resposta,
                                               const std::function<void(const RegCupomProduto&, int)>& exibaItem);

// The approximate-taxes line of the coupon footer in the printer's width.
QString IBPT_TextoTributos(int largura, Valor total, Valor federal, Valor estadual, Valor municipal,
                           const QString& fonte, Valor subTotal);
// The footer's line from the sales screen's items, in the width of the document's printer; empty
// without the screen.
QString IBPT_ReturnTextoTributos(const TelaVendasCupom* tela);
