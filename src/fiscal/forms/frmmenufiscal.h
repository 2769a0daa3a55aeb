#pragma once
// The Menu Fiscal's window: the option list, and the page of the readings and files that take a
// period (LMF, Arq. MF, Arq. MFD): F4 by dates, F5 by reductions or COO, ESC back to the list;
// and the Registros do PAF-ECF page: the dates, the stock (total or partial), F4. Under the title,
// where the list of authenticated files is kept.
#include <QDialog>

class MenuFiscal;
class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTableWidget;

class TfrmMenuFiscal final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMenuFiscal(MenuFiscal& logica, QWidget* pai = nullptr);
    QTableWidget* lista() const { return lista_; }
    QLabel* localMD5() const { return localMD5_; }
    QLineEdit* deRegistros() const { return deRegistros_; }
    QLineEdit* ateRegistros() const { return ateRegistros_; }
    QComboBox* estoque() const { return estoque_; }
    void ExecuteOpcao();
    void F4();
    void F5();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void abraPagina(int codigo);
    MenuFiscal& logica_;
    QStackedWidget* paginas_;
    QTableWidget* lista_;
    QLabel* localMD5_;
    QComboBox *tipo_, *destino_;
    QCheckBox* cotepe_;
    QLineEdit *de_, *ate_, *inicial_, *final_;
    QLineEdit *deRegistros_, *ateRegistros_;
    QComboBox* estoque_;
    int opcao_ = -1;
};
