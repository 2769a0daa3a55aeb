#pragma once
// "   Identificação do cliente" of a prepaid card: a thin view over TelaDepSaq with its
// withdrawal and deposit panels.
#include <QDialog>

#include <cstdint>
#include <memory>

class EtapaDataDeposito;
class RetaguardaDepSaq;
class TelaDepSaq;
class QLabel;
class QLineEdit;
class QWidget;

class TfrmVendas_ConsultaDEPSAQ final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_ConsultaDEPSAQ";
    // The card's account number, 0 when cancelled or the feature is off; the holder's name and
    // CPF/CNPJ for the caller's customer fields.
    // The account number (0 none) with the holder's name and document, and the identification
    // code of the registered customer the card is linked to (0 none).
    // A cheque deposit's date and cheque come from etapaDeposito; without it no cheque is taken.
    // The card's requests go to the caller's back office.
    static int64_t Execute(RetaguardaDepSaq& retaguarda, int32_t turno, QString* nome = nullptr,
                           QString* documento = nullptr, int64_t* codigoCliente = nullptr,
                           EtapaDataDeposito* etapaDeposito = nullptr);

    explicit TfrmVendas_ConsultaDEPSAQ(QWidget* pai = nullptr);
    ~TfrmVendas_ConsultaDEPSAQ() override;
    TelaDepSaq& logica() { return *logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void atualize();
    void formaEditada();

    std::unique_ptr<TelaDepSaq> logica_;
    QLineEdit *cartao_ = nullptr, *codigo_ = nullptr, *senha_ = nullptr;
    QLabel *vendedor_ = nullptr, *titular_ = nullptr, *saldo_ = nullptr, *restricoes_ = nullptr;
    QWidget *pnSaque_ = nullptr, *pnDeposito_ = nullptr;
    QLineEdit *valorSaque_ = nullptr, *senhaCartao_ = nullptr, *forma_ = nullptr, *valorDeposito_ = nullptr;
    QLabel *calculo_ = nullptr, *teclas_ = nullptr;
};
