#pragma once
// The window "Informe os dados abaixo para a impressão do cheque." over ImpressaoCheque: the
// consultation code, what was consulted, the cheque's value, and F4 printing face and back in turn.
#include <QDialog>

#include <memory>

class ImpressaoCheque;
class PortaImpressoraCheques;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmImpressaoCheque_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmImpressaoCheque_Main";

    TfrmImpressaoCheque_Main(PortaImpressoraCheques* porta, int numeroPorta, const QString& codigo,
                             QWidget* parent = nullptr);
    ~TfrmImpressaoCheque_Main() override;

    ImpressaoCheque& logica() { return *logica_; }
    QLineEdit* codigo() const { return codigo_; }
    QPushButton* botaoImprimir() const { return imprimir_; }
    void CODConsultaExit();
    void btnPrintClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostre();

    std::unique_ptr<ImpressaoCheque> logica_;
    QLineEdit *codigo_ = nullptr, *valor_ = nullptr;
    QLabel* dados_ = nullptr;
    QLabel* cupom_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QPushButton* cancelar_ = nullptr;
};
