#pragma once
// "Lista de clientes cadastrados por tipo": a page of at most 17 customers over ListaClientesTipo
// with their code and type, Tab for the blocked ones only, the search panel (F4) and the credit
// still available. Shown modally through operador() (form name "TfrmClientes_Tipo_DropList").
#include "common/dialogs/formulario_modal.h"
#include "customers/registry/lista_clientes_tipo.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

class TfrmClientes_Tipo_DropList final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmClientes_Tipo_DropList";

    explicit TfrmClientes_Tipo_DropList(bool selecao);
    ListaClientesTipo& logica() { return logica_; }
    QTableWidget* grade() const { return grade_; }
    QLineEdit* campoBusca() const { return busca_; }
    QWidget* painelBusca() const { return painelBusca_; }
    QLabel* limite() const { return limite_; }
    QLabel* dica() const { return dica_; }
    // The logic's page and selection drawn again.
    void sincronize();
    // A key of the grid or of the search field, as the form takes it.
    void tecla(int chave, const QString& texto);
    // Enter or a double click: the chosen customer (see ListaClientesTipo::resultado), -1 left.
    int64_t resultado() const { return resultado_; }
    bool escolhido() const { return escolhido_; }

protected:
    bool encerrado() const override { return escolhido_; }
    void escape() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void escolha();

    ListaClientesTipo logica_;
    QTableWidget* grade_ = nullptr;
    QLabel* dica_ = nullptr;
    QWidget* painelLimite_ = nullptr;
    QLabel* limite_ = nullptr;
    QWidget* painelBusca_ = nullptr;
    QLineEdit* busca_ = nullptr;
    int64_t resultado_ = -1;
    bool escolhido_ = false;
    bool sincronizando_ = false;
};
