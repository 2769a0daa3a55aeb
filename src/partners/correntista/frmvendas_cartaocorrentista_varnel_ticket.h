#pragma once
// The transaction-type picker and the prepaid-ticket screen of the distributor card: views of
// TipoTransacaoCorrentista and TelaTicketsCorrentista.
#include <QDialog>

class TipoTransacaoCorrentista;
class TelaTicketsCorrentista;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QGroupBox;

class TfrmVendas_CartaoCorrentista_Varnel_TipoTransacao final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmVendas_CartaoCorrentista_Varnel_TipoTransacao";
    explicit TfrmVendas_CartaoCorrentista_Varnel_TipoTransacao(TipoTransacaoCorrentista& logica, QWidget* pai = nullptr);
    TipoTransacaoCorrentista& logica() { return logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void sincronize();
    TipoTransacaoCorrentista& logica_;
    QTableWidget* grade_;
};

class TfrmVendas_CartaoCorrentista_Varnel_Ticket final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmVendas_CartaoCorrentista_Varnel_Ticket";
    explicit TfrmVendas_CartaoCorrentista_Varnel_Ticket(TelaTicketsCorrentista& logica, QWidget* pai = nullptr);
    TelaTicketsCorrentista& logica() { return logica_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void sincronize();
    TelaTicketsCorrentista& logica_;
    QTableWidget* bLista_;
    QLabel *lQdeTickets_, *lTotalTickets_;
    QGroupBox* pnCAD_;
    QLineEdit* pnCAD_Ticket_;
    QPushButton *registrar_, *cancelar_;
    bool mostrada_ = false;
};
