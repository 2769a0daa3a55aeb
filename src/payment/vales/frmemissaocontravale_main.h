#pragma once
// The purchase voucher issue "Emissão de vale-compra": the view of TelaEmissaoValeCompra.
#include "common/dialogs/formulario_modal.h"
#include "payment/vales/tela_emissao_vales.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TfrmEmissaoContraVale_Main final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmEmissaoContraVale_Main";

    // The issue for the cash register (shift) and its description; true when vouchers were issued.
    static bool Execute(int32_t caixa, const QString& descricao);
    // The vouchers of a value exchange's change described, not issued: their pending line, empty
    // when given up.
    static QString ExecuteTrocaValores(int32_t caixa, const QString& descricao);

    explicit TfrmEmissaoContraVale_Main(TelaEmissaoValeCompra& logica);
    TelaEmissaoValeCompra& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override { return logica_.fechada(); }
    void escape() override;

private:
    QLineEdit* novoCampo(int maximo, const std::function<void(const QString&)>& aoSair);

    TelaEmissaoValeCompra& logica_;
    QLineEdit *codigo_ = nullptr, *senha_ = nullptr, *cupom_ = nullptr, *documento_ = nullptr, *nome_ = nullptr,
              *valor_ = nullptr, *parcelas_ = nullptr, *de_ = nullptr, *ate_ = nullptr, *intervalo_ = nullptr;
    QLabel *funcionario_ = nullptr, *pagamentos_ = nullptr, *consumo_ = nullptr, *troco_ = nullptr,
           *rotuloDocumento_ = nullptr, *dias_ = nullptr;
    QWidget* secao_ = nullptr;
    QPushButton* emitir_ = nullptr;
    bool sincronizando_ = false;
};
