#pragma once
// The Menu Fiscal's window: the option list, and the page of the readings and files that take a
// period (LMF, Arq. MF, Arq. MFD): F4 by dates, F5 by reductions or COO, ESC back to the list;
// and the Registros do PAF-ECF page: the dates, the stock (total or partial), F4.
#include <QDialog>

class MenuFiscal;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTableWidget;

class TfrmMenuFiscal final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMenuFiscal(MenuFiscal& logica, QWidget* pai = nullptr);
    QTableWidget* lista() const { return lista_; }
    QLineEdit* deRegistros() const { return deRegistros_; }
    QLineEdit* ateRegistros() const { return ateRegistros_; }
    QComboBox* estoque() const { return estoque_; }
    void ExecuteOpcao();
    void F4();
    void F5();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void abraPagina(int codigo);
    MenuFiscal& logica_;
    QStackedWidget* paginas_;
    QTableWidget* lista_;
    QComboBox *tipo_, *destino_;
    QCheckBox* cotepe_;
    QLineEdit *de_, *ate_, *inicial_, *final_;
    QLineEdit *deRegistros_, *ateRegistros_;
    QComboBox* estoque_;
    int opcao_ = -1;
};
