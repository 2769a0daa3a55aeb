#pragma once
// The transfer of items between accounts: a view of TransferenciaMesa.
#include "common/dialogs/formulario_modal.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TransferenciaMesa;

class TfrmFOOD_TransferenciaMesa final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmFOOD_TransferenciaMesa";
    explicit TfrmFOOD_TransferenciaMesa(TransferenciaMesa& logica);
    TransferenciaMesa& logica() { return logica_; }
    void sincronize();

protected:
    // On a touch-screen till the on-screen keyboard docks under the content.
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    void transfira();
    void posicioneQuantidade();

    TransferenciaMesa& logica_;
    QLineEdit *edtMesaDestino_ = nullptr, *edtQtdTransferir_ = nullptr;
    QLabel *lblConsumos_ = nullptr, *ajuda_ = nullptr;
    QTableWidget* bLista_ = nullptr;
    QPushButton *btnTransferir_ = nullptr, *btnCancelar_ = nullptr;
    bool sincronizando_ = false;
};
