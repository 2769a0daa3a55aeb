#pragma once
// The employee settlement window: the period panel, the employee grid and the three buttons; it
// forwards keys and edits to TelaAcertoFuncionario and shows its state.
#include <QDialog>

#include <memory>

class TelaAcertoFuncionario;

class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

class TfrmRelatorio_AcertoFuncionario final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmRelatorio_AcertoFuncionario";
    TfrmRelatorio_AcertoFuncionario();
    ~TfrmRelatorio_AcertoFuncionario() override;
    TelaAcertoFuncionario& logica() { return *dona_; }
    QTableWidget* grade() const { return grade_; }
    // Creates the one instance and shows it modally through the operator.
    static int Execute();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormKeyDown(QKeyEvent* evento);
    void leiaCampos();
    void atualize();
    void focalize();
    void processar();
    void cancelar();

    std::unique_ptr<TelaAcertoFuncionario> dona_;
    TelaAcertoFuncionario& logica_;
    QWidget *pnSelecaoData_ = nullptr, *pnSelecaoFuncionarios_ = nullptr;
    QLineEdit *dataInicial_ = nullptr, *horaInicial_ = nullptr, *dataFinal_ = nullptr, *horaFinal_ = nullptr;
    QTableWidget* grade_ = nullptr;
    QPushButton *btnProcessar_ = nullptr, *btnAnalitico_ = nullptr, *btnSintetico_ = nullptr, *btnCancel_ = nullptr;
};
