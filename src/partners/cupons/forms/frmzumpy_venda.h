#pragma once
// The Zumpy coupon sale window: coupon, seller code and password, the nozzle and fueling labels,
// the discount, F4 "Registrar venda" and the communication panel; a view of VendaZumpy.
#include "partners/cupons/forms/formulario_cupom_abastecimento.h"

class VendaZumpy;
class QLabel;
class QLineEdit;

class TfrmZumpy_Venda final : public FormularioCupomAbastecimento {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmZumpy_Venda";
    explicit TfrmZumpy_Venda(VendaZumpy& logica);
    ~TfrmZumpy_Venda() override;
    VendaZumpy& logica() { return logica_; }

    // The fuelings list's call: true when the form closed with confirmation; then the chosen
    // payment form's record index and the coupon's price per litre.
    static bool VendaCupomZumpy(const QString& bico, const QString& volume, const QString& ppl, const QString& valor,
                                const QString& abastecimento, int32_t& indiceForma, QString& pplCupom);

protected:
    bool encerrado() const override;
    void escape() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void tecla(int key, Qt::KeyboardModifiers modificadores) override;
    void inicie() override;
    bool comunicando() const override;

private:
    void sincronize();
    VendaZumpy& logica_;
    QLineEdit *VendedorCodigo, *VendedorNome, *Senha;
    QLabel* lRegistrar;
};
