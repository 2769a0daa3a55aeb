#pragma once
// The view of the handheld terminals' waiting coupons (pnPOSPEMU_PGCF) on the sales screen: the
// list and its help line; it grows while the list has the focus, and Enter there confirms the
// selected coupon's receipts. The rules are PainelPendentesPOS's. The height it asks for holds
// its rows; the sales screen places it and may give it less (its list then scrolls).
#include "payment/pendentes_pos.h"

#include <QFrame>

#include <functional>

class QLabel;
class QTableWidget;

class FrmPendentesPOS final : public QFrame {
public:
    FrmPendentesPOS(OpcoesPendentesPOS opcoes, std::function<int32_t()> caixa, QWidget* pai);

    PainelPendentesPOS& logica() { return logica_; }
    QTableWidget* lista() const { return lista_; }
    // A tick of the sales screen's clock, or any change: the list read again.
    void AtualizePainelCuponsPendentesPOS();
    void sincronize();
    // The height that shows every row (and the growth while the list has the focus); the panel
    // asks for it, and alone (no layout places it) takes it.
    int alturaDesejada() const;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static constexpr int AlturaRepouso = 121;
    PainelPendentesPOS logica_;
    std::function<int32_t()> caixa_;
    QTableWidget* lista_ = nullptr;
    QLabel* ajuda_ = nullptr;
    int altura_ = AlturaRepouso;
};
