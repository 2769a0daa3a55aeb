#pragma once
// The new seller of a calibration user's fueling, confirmed by the calibration responsible; a thin
// view over RedefinicaoVendedorAfericao.
#include <QDialog>

#include "pumps/redefinicao_vendedor_afericao.h"

class QLineEdit;

class TfrmVendas_RedefinicaoVendedorAfericao final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_RedefinicaoVendedorAfericao";
    explicit TfrmVendas_RedefinicaoVendedorAfericao(int32_t abastecimento, QWidget* pai = nullptr);
    RedefinicaoVendedorAfericao& logica() { return logica_; }
    // True when the fueling got its new seller.
    static bool Execute(int32_t abastecimento);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void prossiga();
    void atualize();

    RedefinicaoVendedorAfericao logica_;
    QLineEdit *codVendedor_ = nullptr, *nomeVendedor_ = nullptr, *senhaVendedor_ = nullptr;
    QLineEdit *codResponsavel_ = nullptr, *nomeResponsavel_ = nullptr, *senhaResponsavel_ = nullptr;
};
