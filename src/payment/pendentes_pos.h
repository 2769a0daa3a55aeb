#pragma once
// Coupons whose payment was left to a handheld card terminal: the till closes the coupon with a
// line of one of the two placeholder forms (debit, credit) that the back office names
// (VERUZID_PGTOCUPOM_DEBITO=, VERUZID_PGTOCUPOM_CREDITO= of WC6169779.PEMU), notes it in
// VERUZID_PGCF_PEND, and lists the open shift's waiting coupons beside the sales list until the
// cashier confirms that the terminal's receipts came ("Tecle ENTER para baixar").
#include "data/records/layouts_cupom.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct OpcoesPendentesPOS {
    int32_t debitoPemu = 0;          // back-office code of the debit placeholder form
    int32_t creditoPemu = 0;         // the same for credit
    bool semPagamentoDirecionado = false;  // VERUZID_DESABILITAR_TELA_PAGAMENTO_DIRECIONADO=T
    // The panel is of use only where a placeholder form is set.
    bool ativa() const { return debitoPemu > 0 || creditoPemu > 0; }
};
OpcoesPendentesPOS LeiaOpcoesPendentesPOS(const QStringList& opcoesGerais);
// From WC6169779.PEMU of the shared folder, else of the data folder.
OpcoesPendentesPOS CarregueOpcoesPendentesPOS();

// The record indexes of the placeholder forms, 0 for a code not set or not found.
struct FormasPendentesPOS {
    int32_t debito = 0, credito = 0;
};
FormasPendentesPOS FormasDosPendentesPOS(const OpcoesPendentesPOS& opcoes);

// One of the header's four payment forms is a placeholder form.
bool CupomTemPagamentoPOS(const RegCupom& cabecalho, const FormasPendentesPOS& formas);
// The coupon noted as waiting (one row per coupon, the last shift kept); false on a database
// failure.
bool RegistrePagamentoPendentePOS(int32_t cupom, int32_t caixa);
// The coupon out of the waiting list; true only when a row went.
bool ExcluaPagamentoPendentePOS(int32_t cupom);
// After a coupon was stored: noted as waiting when it has a placeholder line.
bool RegistreCupomPendentePOS(const RegCupom& cabecalho);
// The same with the general options already read.
bool RegistreCupomPendentePOS(const OpcoesPendentesPOS& opcoes, const RegCupom& cabecalho);

// The panel pnPOSPEMU_PGCF without a screen.
class PainelPendentesPOS {
public:
    static constexpr int Colunas = 6;  // COO, date and time, debit, credit, total, coupon key
    static constexpr int Crescimento = 200;  // pixels the panel grows while its list has the focus

    explicit PainelPendentesPOS(OpcoesPendentesPOS opcoes) : opcoes_(opcoes) {}

    // The waiting coupons of the shift, newest first, with a totals row for more than one.
    void AtualizePainelCuponsPendentesPOS(int32_t caixa);
    const QList<QStringList>& linhas() const { return linhas_; }
    bool visivel() const { return visivel_; }
    int selecionada() const { return selecionada_; }
    void selecione(int linha);
    bool expandido() const { return expandido_; }
    bool ajuda() const { return expandido_; }  // "Tecle ENTER para baixar"

    void pnPOSPEMU_PGCF_ListaEnter() { expandido_ = true; }
    void pnPOSPEMU_PGCF_ListaExit(int32_t caixa);
    // Enter on the selected row: asked under "QUITAÇÃO", then the coupon leaves the list.
    void pnPOSPEMU_PGCF_ListaKeyPress_Enter(int32_t caixa);

private:
    void limpe();

    OpcoesPendentesPOS opcoes_;
    QList<QStringList> linhas_;
    bool visivel_ = false, expandido_ = false, purgado_ = false;
    int selecionada_ = 0;
};
