#pragma once
// "Pagamento de fatura": the view of TelaPgtoFatura, opened modally on a shift by the cash
// movements' "Recebimento de fatura".
#include "common/dialogs/formulario_modal.h"
#include "payment/faturas/tela_pgto_fatura.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;

class TfrmVendas_PgtoFatura final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_PgtoFatura";

    // The receipt for the shift; its number, 0 when none was recorded.
    static int32_t Execute(int32_t caixa);

    explicit TfrmVendas_PgtoFatura(TelaPgtoFatura& logica);
    TelaPgtoFatura& logica() { return logica_; }
    QTableWidget* lista() const { return lista_; }
    QTableWidget* formas() const { return formas_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    // The grids' own keys (Space marks, Delete removes a line) before the grids use them.
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override { return logica_.fechada(); }
    void escape() override;

private:
    void f4();
    bool teclaGrade(QKeyEvent* evento);
    void adicioneLinha();
    QLineEdit* novoCampo(int maximo);

    TelaPgtoFatura& logica_;
    QWidget *identificacao_ = nullptr, *painel_ = nullptr;
    QLineEdit *cliente_ = nullptr, *codigo_ = nullptr, *funcionario_ = nullptr;
    QLineEdit *forma_ = nullptr, *data_ = nullptr, *valor_ = nullptr;
    QLabel *nomeFuncionario_ = nullptr, *pendentes_ = nullptr, *pagas_ = nullptr, *selecionadas_ = nullptr;
    QLabel *aReceber_ = nullptr, *recebido_ = nullptr, *falta_ = nullptr, *multa_ = nullptr, *juro_ = nullptr,
           *original_ = nullptr, *rotuloFalta_ = nullptr, *formaNome_ = nullptr;
    QStackedWidget* paginas_ = nullptr;
    QTableWidget *lista_ = nullptr, *formas_ = nullptr;
    QPushButton *processar_ = nullptr, *registrarLista_ = nullptr, *receber_ = nullptr;
    bool sincronizando_ = false;
};
