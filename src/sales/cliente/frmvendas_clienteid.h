#pragma once
// The customer identification window: the fields, the customer's plate list and the buttons
// over IdentificacaoCliente, which keeps every rule. Shown modally through operador() (form
// name "TfrmVendas_ClienteID").
#include "common/dialogs/formulario_modal.h"
#include "sales/cliente/identificacao_cliente.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;

class TfrmVendas_ClienteID final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_ClienteID";

    explicit TfrmVendas_ClienteID(IdentificacaoCliente& logica);
    IdentificacaoCliente& logica() { return logica_; }
    QLineEdit* campo(IdentificacaoCliente::Campo c) const;
    void sincronize();

protected:
    bool encerrado() const override { return logica_.fechado(); }
    void escape() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    void copieCampos();
    void aposAcao();

    IdentificacaoCliente& logica_;
    QLineEdit* campos_[7] = {};
    QLabel *legendaDocumento_ = nullptr, *veiculo_ = nullptr, *dica_ = nullptr;
    QLabel *botaoRegistrar_ = nullptr, *botaoPrecos_ = nullptr;
    QTableWidget* placas_ = nullptr;
    QTableWidget* historico_ = nullptr;
    QTimer* timerAutomatico_ = nullptr;
    bool sincronizando_ = false;
};
