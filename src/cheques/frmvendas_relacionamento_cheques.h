#pragma once
// The window "Relacionamento de cheques" over RelacionamentoCheques: F4 saves, ESC in the
// CPF/CNPJ field gives the line up (result 99), elsewhere it goes back to that field.
class Valor;

#include <QDialog>

#include <cstdint>
#include <memory>

class QKeyEvent;
class QLabel;
class QLineEdit;
class RelacionamentoCheques;

class TfrmVendas_Relacionamento_Cheques final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Relacionamento_Cheques";

    TfrmVendas_Relacionamento_Cheques(int32_t formaPagamento, const Valor& valor, QWidget* parent = nullptr);
    ~TfrmVendas_Relacionamento_Cheques() override;

    RelacionamentoCheques& logica() { return *logica_; }
    QLineEdit* campo(const char* nome) const;

    void Salve();    // F4
    void CodExit();  // ESC
    void CodConsultaExit();  // the consultation code left (Enter)

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void leiaCampos();
    void mostreCampos();

    std::unique_ptr<RelacionamentoCheques> logica_;
    QLineEdit *cnpj_, *placa_, *veiculo_, *banco_, *agencia_, *conta_, *numero_, *telefone_, *nome_,
        *codigoTransacao_, *endereco_;
    QWidget* painelConsulta_ = nullptr;
    QLineEdit* codConsulta_ = nullptr;
    QLabel* msgErro_ = nullptr;
    QLabel* pendente_ = nullptr;
    QLabel* naoAutorizado_ = nullptr;
};
