#pragma once
// "Informação da transação": the view of InformacaoCartaoConvenio.
#include "common/dialogs/formulario_modal.h"
#include "payment/convenio/cartao_convenio.h"

class QLabel;
class QLineEdit;

class TfrmVendas_InformacaoCartaoConvenio final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_InformacaoCartaoConvenio";

    explicit TfrmVendas_InformacaoCartaoConvenio(InformacaoCartaoConvenio& logica);
    InformacaoCartaoConvenio& logica() { return logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override { return logica_.fechada(); }
    void escape() override;

private:
    void leiaCampos();
    void mostre();

    InformacaoCartaoConvenio& logica_;
    QLineEdit *cartao_ = nullptr, *autorizacao_ = nullptr, *convenio_ = nullptr, *associado_ = nullptr,
              *documento_ = nullptr, *identidade_ = nullptr;
    QLabel* rotuloDocumento_ = nullptr;
    bool cartaoAlterado_ = false;
};
