#pragma once
// The window of the NF-e issued at the till for the sale on the screen, over EmissaoNFe: number,
// series and environment, CFOP and nature, the recipient; F4 issues, ESC returns.
#include "common/dialogs/formulario_modal.h"
#include "dfe/nfe/emissao_nfe.h"

#include <array>

class QLabel;
class QLineEdit;

class TfrmVendas_EmissaoNFe final : public FormularioModal {
public:
    static constexpr const char* NomeForma = "TfrmVendas_EmissaoNFe";

    // Shows the form for the open document: 1 issued (key and XML given), -1 given up or refused,
    // 0 without showing anything when no document is open.
    static int ExibaEmissao(int32_t numero, int32_t serie, const BufferDocumento& documento, EmissorNFe emissor,
                            ResultadoEmissaoNFe& resultado);

    explicit TfrmVendas_EmissaoNFe(EmissaoNFe& regras);
    EmissaoNFe& regras() { return regras_; }
    QLineEdit* campo(CampoEmissaoNFe c) const { return campos_[size_t(c)]; }

protected:
    bool encerrado() const override;
    void escape() override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void leiaCampos();
    void mostre();
    void focalize(CampoEmissaoNFe c);
    void proximoCampo(CampoEmissaoNFe c);

    EmissaoNFe& regras_;
    std::array<QLineEdit*, size_t(CampoEmissaoNFe::CEP) + 1> campos_{};
    QLabel* lCPFCNPJ_ = nullptr;
    bool mostrando_ = false;
};
