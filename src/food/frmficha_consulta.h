#pragma once
// The comanda query: a view of ConsultaComanda.
#include "common/dialogs/formulario_modal.h"

class ConsultaComanda;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmFicha_Consulta final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmFicha_Consulta";
    explicit TfrmFicha_Consulta(ConsultaComanda& logica);
    ConsultaComanda& logica() { return logica_; }
    void sincronize();

protected:
    // On a touch-screen till the on-screen keyboard docks under the content.
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override;
    void escape() override {}

private:
    ConsultaComanda& logica_;
    QLineEdit* ID_ = nullptr;
    QFrame *pnResultado_ = nullptr, *pnConsumo_ = nullptr;
    QLabel *lbResultado_ = nullptr, *lbConsumo_ = nullptr;
    QPushButton* btnFechar_ = nullptr;
};
