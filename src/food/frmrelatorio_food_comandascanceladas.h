#pragma once
// The report of cancelled comandas: a view of RelatorioComandasCanceladas.
#include "common/dialogs/formulario_modal.h"

#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class RelatorioComandasCanceladas;
struct LinhaMarcavel;

class TfrmRelatorio_FOOD_ComandasCanceladas final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmRelatorio_FOOD_ComandasCanceladas";
    explicit TfrmRelatorio_FOOD_ComandasCanceladas(RelatorioComandasCanceladas& logica);
    RelatorioComandasCanceladas& logica() { return logica_; }
    void sincronize();

protected:
    // On a touch-screen till the on-screen keyboard docks under the content.
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    void processe();
    void leiaCampos();
    QList<LinhaMarcavel>& gradeDe(QObject* objeto);

    RelatorioComandasCanceladas& logica_;
    QTableWidget *bLista_Turnos_ = nullptr, *bLista_Funcionarios_ = nullptr;
    QComboBox *cbxMotivo_ = nullptr, *cbTipoRelatorio_ = nullptr;
    QLineEdit *de_ = nullptr, *ate_ = nullptr, *horaDe_ = nullptr, *horaAte_ = nullptr;
    QPushButton *btnProcessar_ = nullptr, *btnCancelar_ = nullptr;
};
