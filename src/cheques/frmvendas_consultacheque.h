#pragma once
// The window "Consulta de cheque" over ConsultaCheque: the consultation number of a sale's cheque
// first (when its panel shows), the cheque from the reader, the issuer, the bearer, the payment
// form and the seller with his password; F4 registers, F10 asks the manager, ESC in the seller's
// code (or with the data area disabled) gives up (-1), elsewhere it goes to the seller's code.
#include <QDialog>

#include <memory>

class ConsultaCheque;
struct AberturaConsultaCheque;
struct ServicosConsultaCheque;

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TfrmVendas_ConsultaCheque final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_ConsultaCheque";

    TfrmVendas_ConsultaCheque(const AberturaConsultaCheque& abertura, bool controleAvancado,
                              const ServicosConsultaCheque& servicos, QWidget* parent = nullptr);
    TfrmVendas_ConsultaCheque(const AberturaConsultaCheque& abertura, bool controleAvancado);
    ~TfrmVendas_ConsultaCheque() override;

    ConsultaCheque& logica() { return *logica_; }
    QLineEdit* campo(const char* nome) const;

    void Registrar();          // F4
    void AutorizacaoGerente(); // F10
    void CodExit();            // ESC
    void CodigoConsultaEnter();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void leiaCampos();
    void mostreCampos();

    std::unique_ptr<ConsultaCheque> logica_;
    QWidget* painelCodigo_ = nullptr;
    QWidget* dados_ = nullptr;
    QLineEdit* codigoConsulta_ = nullptr;
    QLabel* topo_ = nullptr;
    QLabel* dataDeposito_ = nullptr;
    QPushButton* registrar_ = nullptr;
    QPushButton* gerente_ = nullptr;
};
