#pragma once
// The window of CadastroCheques: Enter goes to the next field, F4 registers, ESC closes (-1).
#include <QDialog>

#include <cstdint>
#include <memory>

class CadastroCheques;
class QKeyEvent;
class QLineEdit;

class TfrmCheques_Cadastro final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmCheques_Cadastro";

    explicit TfrmCheques_Cadastro(int32_t turno, QWidget* parent = nullptr);
    ~TfrmCheques_Cadastro() override;

    CadastroCheques& logica() { return *logica_; }
    QLineEdit* campo(const char* nome) const;
    void Registre();  // F4

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void leia();
    void mostre();
    std::unique_ptr<CadastroCheques> logica_;
};
