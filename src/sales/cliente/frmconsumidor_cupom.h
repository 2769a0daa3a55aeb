#pragma once
// The consumer of the fiscal document: a view of ConsumidorCupom (F4 registers, F2 goes on
// without identification, Enter moves to the next field).
#include "common/dialogs/formulario_modal.h"

#include <array>

class ConsumidorCupom;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

class TfrmConsumidor_Cupom final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmConsumidor_Cupom";
    explicit TfrmConsumidor_Cupom(ConsumidorCupom& logica);
    ~TfrmConsumidor_Cupom() override;
    void sincronize();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    bool tecla(int tecla);
    ConsumidorCupom& logica_;
    std::array<QWidget*, 15> campos_{};
    QComboBox *estrangeiro_ = nullptr, *tipoEndereco_ = nullptr;
    QLabel *cod_ = nullptr, *rotuloIdentificacao_ = nullptr, *rotuloIE_ = nullptr;
    QFrame* buscaCEP_ = nullptr;  // "Buscando CEP na base dos Correios, aguarde..."
    bool sincronizando_ = false;
};
