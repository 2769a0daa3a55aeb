#pragma once
// The small modal dialogs "Valor em Mãos" and "Troco Final" of the shift closing: views of
// ConfirmacaoValorFechamento.
#include "common/dialogs/formulario_modal.h"
#include "payment/confirmacoes_fechamento.h"

class QLineEdit;
class QPushButton;

class TfrmConfirmacaoValorFechamento final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeValorEmMaos = "TfrmVendas_Fechamento_Maos";
    static constexpr const char* NomeTrocoFinal = "TfrmVendas_TrocoFinal";

    explicit TfrmConfirmacaoValorFechamento(ConfirmacaoValorFechamento& logica);
    ConfirmacaoValorFechamento& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override { return logica_.fechado(); }
    void escape() override;

private:
    ConfirmacaoValorFechamento& logica_;
    QLineEdit *total_ = nullptr, *valor_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool sincronizando_ = false;
};
