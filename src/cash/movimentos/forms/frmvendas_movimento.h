#pragma once
// The movement screens of a shift ("Sangria", "Suprimento", "Registro de despesas", "Registro de
// receitas", "Emissão de Vale"), one thin view over TelaMovimentoCaixa whose fields follow the
// movement.
#include <QDialog>
#include <QList>

#include <cstdint>
#include <memory>

enum class TipoMovimento : uint8_t;
class EtapaDataDeposito;
class TelaMovimentoCaixa;
struct ReexportacaoTurno;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

class TfrmVendas_Movimento final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Movimento";
    // Opens the screen of the movement for the shift; the result 1 registered, 2 cancelled, 0
    // when the shift could not be read. The closed shifts whose export a late withdrawal changed
    // go to reexportacoes. A receipt's deposit date and cheque come from etapaDeposito (the
    // payment area's rules, handed in by the caller).
    static int Execute(TipoMovimento tipo, int32_t turno, QList<ReexportacaoTurno>* reexportacoes = nullptr,
                       EtapaDataDeposito* etapaDeposito = nullptr);

    explicit TfrmVendas_Movimento(TipoMovimento tipo, QWidget* pai = nullptr);
    ~TfrmVendas_Movimento() override;
    TelaMovimentoCaixa& logica() { return *logica_; }
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void atualize();
    void atualizeListas();
    QLineEdit* campo(int c) const;

    QStackedWidget* paginas_ = nullptr;
    // "LISTA": the shift's withdrawals or supplies, the selected one's observation and the total.
    QTableWidget* lista_ = nullptr;
    QLabel* observacaoLista_ = nullptr;
    QLabel* totalLista_ = nullptr;
    QLabel* cabecalhoLista_ = nullptr;
    // "CAIXAS": the shifts a late withdrawal may go to.
    QTableWidget* caixas_ = nullptr;
    QPushButton* extemporaneo_ = nullptr;
    QLabel* avisoExtemporaneo_ = nullptr;

    std::unique_ptr<TelaMovimentoCaixa> logica_;
    QLineEdit* codigo_ = nullptr;
    QLineEdit* nome_ = nullptr;
    QLineEdit* senha_ = nullptr;
    QLineEdit* obs_ = nullptr;
    QLineEdit* escolha_ = nullptr;  // the expense or receipt type, else the payment form
    QLineEdit* forma_ = nullptr;    // a receipt's payment form
    QLineEdit* documento_ = nullptr;
    QLineEdit* cliente_ = nullptr;  // a voucher's person, with what is read of him
    QLineEdit* documentoCliente_ = nullptr;
    QLabel* rotuloDocumentoCliente_ = nullptr;
    QLabel* saldo_ = nullptr;
    QLabel* rotuloSaldo_ = nullptr;
    QLabel* contato_ = nullptr;
    QLabel* telefone_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QLabel* caixa_ = nullptr;
    QLabel* func_ = nullptr;
    QLabel* maos_ = nullptr;
    QLabel* rotuloMaos_ = nullptr;
    // What the shift took in cards and other forms: not in the drawer.
    QLabel* outrasFormas_ = nullptr;
    QLabel* rotuloOutrasFormas_ = nullptr;
    bool codigoAlterado_ = false, escolhaAlterada_ = false, senhaAlterada_ = false, formaAlterada_ = false,
         clienteAlterado_ = false;
};
