#pragma once
// The kit or product choice window: a view of SelecaoKitProduto.
#include "common/dialogs/formulario_modal.h"

class SelecaoKitProduto;
class QLabel;
class QTableWidget;

class TfrmVendas_Selecao_KIT_Produto final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmVendas_Selecao_KIT_Produto";
    explicit TfrmVendas_Selecao_KIT_Produto(SelecaoKitProduto& logica);
    SelecaoKitProduto& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    SelecaoKitProduto& logica_;
    QTableWidget* lista_ = nullptr;
    QLabel *imgMot1_ = nullptr, *imgMot2_ = nullptr;
    bool sincronizando_ = false;
};
