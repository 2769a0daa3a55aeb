#pragma once
// The production characteristics pick list: a view of CaracteristicasProducao.
#include "common/dialogs/formulario_modal.h"

class CaracteristicasProducao;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TfrmProdutos_CaracteristicasProducao_DropList final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmProdutos_CaracteristicasProducao_DropList";
    explicit TfrmProdutos_CaracteristicasProducao_DropList(CaracteristicasProducao& logica);
    CaracteristicasProducao& logica() { return logica_; }
    void sincronize();

protected:
    // On a touch-screen till the on-screen keyboard docks under the content.
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    void confirme();

    CaracteristicasProducao& logica_;
    QTableWidget* grade_ = nullptr;
    QFrame* painel_ = nullptr;
    QPlainTextEdit* descricao_ = nullptr;
    bool sincronizando_ = false;
};
