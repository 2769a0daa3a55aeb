#pragma once
// The registration window of a new customer at the back office: the fields and buttons over
// CadastroClientePemuGas, which keeps every rule. Shown modally through operador() (form name
// "TfrmCadastrarCliente_PemuGas").
#include "common/dialogs/formulario_modal.h"
#include "sales/cliente/novo_cliente_retaguarda.h"

class QComboBox;
class QLabel;
class QWidget;

class TfrmCadastrarCliente_PemuGas final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmCadastrarCliente_PemuGas";

    explicit TfrmCadastrarCliente_PemuGas(CadastroClientePemuGas& logica);
    CadastroClientePemuGas& logica() { return logica_; }
    void sincronize();

protected:
    bool encerrado() const override { return logica_.fechado(); }
    void escape() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void aposAcao();

    CadastroClientePemuGas& logica_;
    QWidget* campos_[int(CadastroClientePemuGas::Campo::Total)] = {};
    QLabel* salvar_ = nullptr;
    bool sincronizando_ = false;
};
