#pragma once
// The window "Registro de Pagamento - Clientes", a thin view over TelaPgtoClientes.
#include <QDialog>

#include <cstdint>

class TelaPgtoClientes;
class QLabel;
class QLineEdit;

class TfrmVendas_PgtoClientes final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_PgtoClientes";

    explicit TfrmVendas_PgtoClientes(TelaPgtoClientes& logica, QWidget* pai = nullptr);
    void atualize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void foque();
    void conclua();

    TelaPgtoClientes& l_;
    QLineEdit *cliente_, *forma_, *pago_, *desconto_;
    QLabel *cod_, *codPemu_, *rotuloDocumento_, *documento_, *telefone_, *contato_, *rotuloSaldo_, *saldo_, *valor_, *caixa_, *func_;
};

// Opens the screen for the shift (the movements menu's customer payment).
void ExibaPgtoClientes(int32_t turno);
