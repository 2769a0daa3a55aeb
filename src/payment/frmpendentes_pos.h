#pragma once
// The view of the handheld terminals' waiting coupons (pnPOSPEMU_PGCF) on the sales screen: the
// list and its help line; it grows while the list has the focus, and Enter there confirms the
// selected coupon's receipts. The rules are PainelPendentesPOS's.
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

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static constexpr int AlturaRepouso = 121;
    PainelPendentesPOS logica_;
    std::function<int32_t()> caixa_;
    QTableWidget* lista_ = nullptr;
    QLabel* ajuda_ = nullptr;
};
