#pragma once
// The pick list of registered customers: a page of the list over ListaClientesPaginada, the
// credit panel and the search panel. Shown modally through operador() (form name
// "TfrmClientes_DropList").
#include "common/dialogs/formulario_modal.h"
#include "customers/registry/lista_clientes.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

class TfrmClientes_DropList final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmClientes_DropList";

    TfrmClientes_DropList();
    ListaClientesPaginada& logica() { return logica_; }
    QTableWidget* grade() const { return grade_; }
    QLineEdit* campoBusca() const { return busca_; }
    QWidget* painelBusca() const { return painelBusca_; }
    QLabel* limite() const { return limite_; }
    // The logic's page and selection drawn again.
    void sincronize();
    // A key of the grid or of the search field, as the form takes it.
    void tecla(int chave, const QString& texto);
    // The chosen customer's record index, -1 when the operator left.
    int32_t resultado() const { return resultado_; }

protected:
    bool encerrado() const override { return resultado_ != 0; }
    void escape() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void escolha();

    ListaClientesPaginada logica_;
    QTableWidget* grade_ = nullptr;
    QWidget* painelLimite_ = nullptr;
    QLabel* limite_ = nullptr;
    QWidget* painelBusca_ = nullptr;
    QLineEdit* busca_ = nullptr;
    int32_t resultado_ = 0;
    bool sincronizando_ = false;
};
