#pragma once
// The window "Arquivo Magnético" (SINTEGRA): a thin view over TelaSintegra.
#include <QDialog>
#include <QMap>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TelaSintegra;

class TfrmArquivoMagneticoConv6902_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmArquivoMagneticoConv6902_Main";
    explicit TfrmArquivoMagneticoConv6902_Main(bool modoMenuFiscal = false, QWidget* pai = nullptr);
    ~TfrmArquivoMagneticoConv6902_Main() override;
    // From the main menu (or, with modoMenuFiscal, from the fiscal menu): modal, through the operator.
    static void Execute(bool modoMenuFiscal = false, const QString& numeroLaudo = {});

    TelaSintegra& logica() { return *logica_; }
    void btnProcessarClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormKeyDown(QKeyEvent* evento);
    void paraLogica();
    void daLogica();

    std::unique_ptr<TelaSintegra> logica_;
    QMap<QString, QLineEdit*> campos_;
    QComboBox* FinalidadeArquivo_ = nullptr;
    QCheckBox *cReg60M_ = nullptr, *cReg60D_ = nullptr, *cReg60I_ = nullptr, *cReg60R_ = nullptr, *cReg75_ = nullptr;
    QLabel* lDestino_ = nullptr;
};
