#pragma once
// The distributor card screen: a view of TelaCorrentista (customer, card or requisition page,
// plate, odometer, authorisation, the status line and the two buttons). Its one-shot timer starts
// the card read 3 s after showing.
#include <QDialog>

class TelaCorrentista;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TfrmVendas_CartaoCorrentista_Varnel final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmVendas_CartaoCorrentista_Varnel";
    explicit TfrmVendas_CartaoCorrentista_Varnel(TelaCorrentista& logica, QWidget* pai = nullptr);
    ~TfrmVendas_CartaoCorrentista_Varnel() override;
    TelaCorrentista& logica() { return logica_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    void leiaCampos();
    void sincronize();
    void mostre();

    TelaCorrentista& logica_;
    QLabel *titulo_, *valor_, *rotuloNumero_, *rotuloDocumento_, *status_;
    QLineEdit *cliente_, *documento_, *endereco_, *numero_, *placa_, *odometro_, *autorizacao_, *requisicao_;
    QPushButton *retornar_, *finalizar_, *consultar_;
    QTimer* timer_;
    bool mostrada_ = false;
};
