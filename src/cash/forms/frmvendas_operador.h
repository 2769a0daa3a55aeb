#pragma once
// The operator's identification on a shift ("Identificação de operador"), a thin view over
// OperadorTurno.
#include <QDialog>

#include <cstdint>
#include <memory>

class OperadorTurno;
class QLabel;
class QLineEdit;

class TfrmVendas_Operador final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Operador";
    // The back-office code of the employee who identified himself (0 when cancelled or the
    // shift could not be read), with his record index and name.
    static int32_t Execute(int32_t turno, int32_t& indice, QString& nome);

    explicit TfrmVendas_Operador(QWidget* pai = nullptr);
    ~TfrmVendas_Operador() override;
    OperadorTurno& logica() { return *logica_; }
    QLineEdit* CodVendedor() const { return codigo_; }
    QLineEdit* Senha() const { return senha_; }
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void atualize();

    std::unique_ptr<OperadorTurno> logica_;
    QLineEdit* codigo_ = nullptr;
    QLineEdit* nome_ = nullptr;
    QLineEdit* senha_ = nullptr;
    QLabel* caixa_ = nullptr;
    QLabel* func_ = nullptr;
    bool codigoAlterado_ = false;
};
