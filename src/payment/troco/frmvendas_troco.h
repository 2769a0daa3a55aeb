#pragma once
// The change allocation screen "Relacionamento do troco de cupom fiscal": the view of
// RelacionamentoTroco. It shows the coupon, the split and the cheque panel, forwards keys and
// typing, and closes when the logic has registered the split.
#include "common/dialogs/formulario_modal.h"
#include "payment/troco/relacionamento_troco.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

class TfrmVendas_Troco final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Troco";

    explicit TfrmVendas_Troco(RelacionamentoTroco& logica);
    RelacionamentoTroco& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override { return logica_.fechado(); }
    void escape() override;

private:
    QLabel* rotulo(const QString& texto, const QRect& geometria);

    RelacionamentoTroco& logica_;
    QLabel *cabecalho_ = nullptr, *nomeOperador_ = nullptr, *restante_ = nullptr;
    QLineEdit *codigoOperador_ = nullptr, *senha_ = nullptr, *numeroCheque_ = nullptr, *valorCheque_ = nullptr,
              *deposito_ = nullptr;
    QTableWidget *linhas_ = nullptr, *cheques_ = nullptr;
    QWidget* painelCheque_ = nullptr;
    bool sincronizando_ = false;
};
