#pragma once
// The form "Vendas do período" of the fiscal menu: a thin view over TelaVendasPeriodo.
#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TelaVendasPeriodo;

class TfrmMenuFiscal_VendasNoPeriodo final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmMenuFiscal_VendasNoPeriodo";
    explicit TfrmMenuFiscal_VendasNoPeriodo(QWidget* pai = nullptr);
    ~TfrmMenuFiscal_VendasNoPeriodo() override;
    static void ExibaVendasNoPeriodo(const QString& numeroLaudo = {});

    TelaVendasPeriodo& logica() { return *logica_; }
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void paraLogica();
    void daLogica();

    std::unique_ptr<TelaVendasPeriodo> logica_;
    QLineEdit *De_ = nullptr, *Ate_ = nullptr, *DataInventario_ = nullptr;
    QComboBox *Perfil_ = nullptr, *Finalidade_ = nullptr, *Inventario_ = nullptr;
    QLabel *rotuloInventario_ = nullptr, *dados_ = nullptr, *Msg_ = nullptr;
    QStackedWidget* Pages_ = nullptr;
};
