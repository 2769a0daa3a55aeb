#pragma once
// The discount coupon window: the coupon number, the nozzle and fueling labels, the discount,
// "F2 - Consultar", "F4 - Registrar", "ESC - Sair" and the communication panel; a view of
// CupomDesconto.
#include "partners/cupons/forms/formulario_cupom_abastecimento.h"
#include "common/valor.h"

class CupomDesconto;
class QLabel;
class QPushButton;

class TfrmVendas_DescontoPromocional final : public FormularioCupomAbastecimento {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmVendas_DescontoPromocional";
    explicit TfrmVendas_DescontoPromocional(CupomDesconto& logica);
    CupomDesconto& logica() { return logica_; }

    // The fuelings list's call: true when the coupon was confirmed and its owner recorded.
    static bool ValideCupomDesconto(const QString& bico, const QString& volume, const QString& ppl, const QString& valor,
                                    const QString& abastecimento, Valor cpfVendedor);

protected:
    bool encerrado() const override;
    void escape() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void tecla(int key, Qt::KeyboardModifiers modificadores) override;
    void inicie() override;
    bool comunicando() const override;

private:
    void sincronize();
    CupomDesconto& logica_;
    QLabel* lAjuda;
    QPushButton *btnConsultar, *btnGo, *btnSair;
};
