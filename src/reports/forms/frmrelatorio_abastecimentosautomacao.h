#pragma once
// The automation fuelings query window: the period panel, the filter panel and the result grid;
// it forwards keys and edits to TelaAbastecimentosAutomacao and shows its state.
#include <QDialog>

#include <memory>

class TelaAbastecimentosAutomacao;

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

class TfrmRelatorio_AbastecimentosAutomacao final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmRelatorio_AbastecimentosAutomacao";
    TfrmRelatorio_AbastecimentosAutomacao();
    ~TfrmRelatorio_AbastecimentosAutomacao() override;
    TelaAbastecimentosAutomacao& logica() { return *logica_; }
    QTableWidget* bLista() const { return bLista_; }
    // Creates the one instance and shows it modally through the operator.
    static int Execute();

    // F4 / F5 as the buttons do.
    void btnProcessarClick();
    void btnFiltroClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormKeyDown(QKeyEvent* evento);
    void leiaCampos();
    void atualize();
    void focalize();

    std::unique_ptr<TelaAbastecimentosAutomacao> logica_;
    QWidget *pnPeriodo_ = nullptr, *pnFiltro_ = nullptr;
    QLineEdit *dataInicial_ = nullptr, *horaInicial_ = nullptr, *dataFinal_ = nullptr, *horaFinal_ = nullptr;
    QLineEdit *volumeDe_ = nullptr, *volumeAte_ = nullptr, *precoDe_ = nullptr, *precoAte_ = nullptr;
    QLineEdit *bico_ = nullptr, *numeroNF_ = nullptr;
    QComboBox* vendedor_ = nullptr;
    QTableWidget* bLista_ = nullptr;
    QPushButton *btnProcessar_ = nullptr, *btnFiltro_ = nullptr, *btnCancel_ = nullptr;
    bool atualizando_ = false;
};
