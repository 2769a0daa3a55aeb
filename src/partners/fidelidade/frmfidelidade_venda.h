#pragma once
// The loyalty sale dialog: a view of TelaFidelidadeVenda (two pages: the card, then the balance).
#include "common/dialogs/formulario_modal.h"

class TelaFidelidadeVenda;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;

class TfrmFidelidade_Venda final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmFidelidade_Venda";
    explicit TfrmFidelidade_Venda(TelaFidelidadeVenda& logica);
    TelaFidelidadeVenda& logica() { return logica_; }
    void sincronize();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    TelaFidelidadeVenda& logica_;
    QStackedWidget* paginas_;
    QLineEdit* cartaoEdit_;
    QLabel *pontos_, *nsu_, *prompt_, *aviso_, *cartao_, *cliente_, *saldoAnterior_, *novoSaldo_, *lpt_;
    QPushButton *cancelar_, *registrar_, *retornar_;
    QTimer *contagem_, *pisca_;
    bool aceso_ = true;
};
