#pragma once
// The closing window ("Fechamento de Caixa"), a thin view over FechamentoCaixa: the register and
// its responsible, the panel of values, the nozzle list with the totalizer entry, and the buttons
// "(F4) Fechar Caixa", "(ESC) Cancelar" and "(F5) Releitura dos encerrantes". It lives in the
// main window's work area, or covers the screen; the closing's end closes and frees it.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class FechamentoCaixa;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QWidget;

class TfrmVendas_Fechamento_Caixa final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Fechamento_Caixa";
    // Shows the closing loaded by the gate (inside pai when given).
    static TfrmVendas_Fechamento_Caixa* Exiba(std::unique_ptr<FechamentoCaixa> logica, QWidget* pai = nullptr);
    static TfrmVendas_Fechamento_Caixa* instancia();

    explicit TfrmVendas_Fechamento_Caixa(std::unique_ptr<FechamentoCaixa> logica, QWidget* pai = nullptr);
    ~TfrmVendas_Fechamento_Caixa() override;
    FechamentoCaixa& logica() { return *logica_; }
    QTreeWidget* Bicos() const { return bicos_; }
    QLineEdit* AtualReal() const { return atualReal_; }
    QTableWidget* ListaP() const { return listaP_; }
    QLineEdit* Valor() const { return valor_; }

    void FormKeyDown(QKeyEvent* evento);
    // The window closes (the closing ended or given up); not when its parent goes.
    std::function<void()> aoFecharForma;
    // "(F9) Imprimir" of the products page: the count sheet.
    void btnPrintClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void atualize();
    QWidget* monteProdutos();
    void atualizeProdutos();

    std::unique_ptr<FechamentoCaixa> logica_;
    QLabel *caixa_ = nullptr, *func_ = nullptr;
    QLabel *abertura_ = nullptr, *sangrias_ = nullptr, *reforcos_ = nullptr, *vendas_ = nullptr, *total_ = nullptr,
           *maos_ = nullptr, *rotuloMaos_ = nullptr, *outrasFormas_ = nullptr, *rotuloOutrasFormas_ = nullptr,
           *multiplos_ = nullptr;
    QTreeWidget* bicos_ = nullptr;
    QWidget* digitacao_ = nullptr;
    QLabel *encInicial_ = nullptr, *encFinal_ = nullptr, *bicoID_ = nullptr;
    QLineEdit* atualReal_ = nullptr;
    QPushButton *btnOk_ = nullptr, *btnESC_ = nullptr, *btnLeitura_ = nullptr;
    QStackedWidget* paginas_ = nullptr;
    QTableWidget* listaP_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QLabel* info_ = nullptr;
    bool atualizando_ = false;
};
