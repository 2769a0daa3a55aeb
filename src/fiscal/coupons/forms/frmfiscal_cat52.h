#pragma once
// The CAT 52 form "   CAT/52": the printer's identification, the period and the folder; F4
// writes one signed file per day. A thin view over TelaCAT52.
#include "fiscal/coupons/cat52.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

class TfrmFiscal_CAT52 final : public QDialog {
public:
    static constexpr const char* NomeForma = "TfrmFiscal_CAT52";
    explicit TfrmFiscal_CAT52(TelaCAT52& tela);
    TelaCAT52& logica() { return tela_; }
    // From the fiscal-printer commands menu.
    static int ExibaCAT52();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void selecionePasta();
    void mostre();
    void leia();
    void carregueModelos();
    TelaCAT52& tela_;
    QLineEdit *numeroECF_, *serie_, *mf_, *usuario_, *cro_, *versao_, *dataSB_, *horaSB_, *dataUsuario_, *horaUsuario_, *de_, *ate_, *pasta_;
    QComboBox *marca_, *modelo_;
};
