#pragma once
// The sales screen's register choice ("   Seleção de caixa"), a thin view over SelecaoCaixa.

#include <QDialog>

#include <memory>

class SelecaoCaixa;
class QTableWidget;

class TfrmVendas_SelecaoCaixa final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_SelecaoCaixa";
    // The chosen shift's code, or -1.
    static int32_t Execute();

    explicit TfrmVendas_SelecaoCaixa(QWidget* pai = nullptr);
    ~TfrmVendas_SelecaoCaixa() override;
    SelecaoCaixa& logica() { return *logica_; }
    QTableWidget* bLista() const { return grade_; }
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void atualize();

    std::unique_ptr<SelecaoCaixa> logica_;
    QTableWidget* grade_ = nullptr;
    int32_t resultado_ = -1;
};
