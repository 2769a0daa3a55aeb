#pragma once
// The purchase voucher receipt "Recebimento de vales": the view of TelaRecebimentoValeCompra.
#include "common/dialogs/formulario_modal.h"
#include "payment/vales/recebimento_vales.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class TfrmRecebimentoContraVale_Main final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmRecebimentoContraVale_Main";

    explicit TfrmRecebimentoContraVale_Main(TelaRecebimentoValeCompra& logica);
    TelaRecebimentoValeCompra& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override { return logica_.fechada(); }
    void escape() override;

private:
    TelaRecebimentoValeCompra& logica_;
    QLineEdit *codigo_ = nullptr, *senha_ = nullptr, *numero_ = nullptr;
    QLabel *funcionario_ = nullptr, *totalVales_ = nullptr, *rotuloTroco_ = nullptr, *troco_ = nullptr;
    QListWidget* lista_ = nullptr;
    QWidget *cabeca_ = nullptr, *painelVale_ = nullptr;
    QPushButton *receber_ = nullptr, *sair_ = nullptr;
    bool sincronizando_ = false;
};
