#pragma once
// "Preço de venda dos bicos": a thin view over PrecosNasBombas (the nozzles with their marks and
// prices, the type of change, its date and time, the price panel).
#include <QDialog>

#include <memory>

class PrecosNasBombas;

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmQEVO_SetPreco_Bicos final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmQEVO_SetPreco_Bicos";
    // Loads the nozzles (and the module's pending schedule) and shows the screen.
    static void Execute();

    explicit TfrmQEVO_SetPreco_Bicos(QWidget* pai = nullptr);
    ~TfrmQEVO_SetPreco_Bicos() override;
    PrecosNasBombas& logica() { return *logica_; }
    void mostre();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void salve();
    void leiaCampos();

    std::unique_ptr<PrecosNasBombas> logica_;
    QComboBox* tipo_ = nullptr;
    QGroupBox* grupo_ = nullptr;
    QLineEdit *data_ = nullptr, *hora_ = nullptr, *preco_ = nullptr;
    QTableWidget* lista_ = nullptr;
    QPushButton* salvar_ = nullptr;
};
