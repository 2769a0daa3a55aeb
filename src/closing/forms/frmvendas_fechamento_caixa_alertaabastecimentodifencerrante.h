#pragma once
// The totalizer-difference alert of the closing, a view of AlertaDiferencaEncerrante: always on
// top, the texts, the manager's password and the button that counts down before it may be used.
#include "common/dialogs/formulario_modal.h"
#include "common/valor.h"

#include <cstdint>

class AlertaDiferencaEncerrante;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TfrmVendas_Fechamento_Caixa_AlertaAbastecimentoDifEncerrante final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Fechamento_Caixa_AlertaAbastecimentoDifEncerrante";

    // True when the manager authorised the sale of the difference.
    static bool Execute(int32_t bico, int32_t responsavel, const QString& senhaGerente, Valor diferenca,
                        Valor encerranteAutomacao, Valor encerranteSistema);

    explicit TfrmVendas_Fechamento_Caixa_AlertaAbastecimentoDifEncerrante(AlertaDiferencaEncerrante& logica);
    AlertaDiferencaEncerrante& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    AlertaDiferencaEncerrante& logica_;
    QLineEdit* senha_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QTimer* timer_ = nullptr;
};
