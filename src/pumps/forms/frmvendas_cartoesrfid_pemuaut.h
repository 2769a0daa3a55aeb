#pragma once
// The RFID cards of the pump concentrator beside the employees' cards: a thin view over
// CartoesRFID.
#include <QDialog>

#include <memory>

class CartoesRFID;
class QPushButton;
class QTableWidget;

class TfrmVendas_CartoesRFID_PEMUAut final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_CartoesRFID_PEMUAut";
    static void Execute();

    explicit TfrmVendas_CartoesRFID_PEMUAut(QWidget* pai = nullptr);
    ~TfrmVendas_CartoesRFID_PEMUAut() override;
    CartoesRFID& logica() { return *logica_; }
    void mostre();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void execute();

    std::unique_ptr<CartoesRFID> logica_;
    QTableWidget* grade_ = nullptr;
    QPushButton *acao_ = nullptr, *retornar_ = nullptr;
};
