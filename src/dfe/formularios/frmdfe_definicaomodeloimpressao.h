#pragma once
// The reprint chooser's window over DefinicaoModeloImpressao: the three layouts in a list, the
// document's QR code beside them; keys go to the rules, which close the window.
#include "common/dialogs/formulario_modal.h"

class DefinicaoModeloImpressao;
class QListWidget;
class QRadioButton;
class QWidget;

class TfrmDFE_DefinicaoModeloImpressao final : public FormularioModal {
public:
    static constexpr const char* NomeForma = "TfrmDFE_DefinicaoModeloImpressao";

    explicit TfrmDFE_DefinicaoModeloImpressao(DefinicaoModeloImpressao& regras);
    DefinicaoModeloImpressao& regras() { return regras_; }

protected:
    bool encerrado() const override;
    void escape() override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void mostre();

    DefinicaoModeloImpressao& regras_;
    QListWidget* bListaSelecao_ = nullptr;
    QWidget* pnVia_ = nullptr;
    QRadioButton *rbEstabelecimento_ = nullptr, *rbConsumidor_ = nullptr;
};
