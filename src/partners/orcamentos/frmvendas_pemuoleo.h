#pragma once
// The oil-change orders' window: a view of TelaTrocasOleo that forwards the keys and clicks and
// shows its grids, its information line and the responsible employee's panel.
#include <QDialog>

class TelaTrocasOleo;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmVendas_PEMUOleo final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmVendas_PEMUOleo";
    explicit TfrmVendas_PEMUOleo(TelaTrocasOleo& logica, QWidget* pai = nullptr);
    TelaTrocasOleo& logica() { return logica_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void sincronize();
    TelaTrocasOleo& logica_;
    QTableWidget *bLista_, *bListaD_;
    QLabel* info_;
    QGroupBox* pnIdentificaUsuario_;
    QLineEdit *codVendedor_, *vendedorNome_, *senha_;
    QPushButton *registrar_, *cancelar_;
    bool mostrada_ = false;
    bool sincronizando_ = false;
};
