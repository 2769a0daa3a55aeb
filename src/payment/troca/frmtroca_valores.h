#pragma once
// The value exchange "Troca de Valores": the view of TrocaValores, opened from the cash
// movements list of an open register.
#include "common/dialogs/formulario_modal.h"
#include "payment/troca/troca_valores.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class TfrmTroca_Valores final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmTroca_Valores";

    // The screen on the register (shift) and the customer identified at the sale (0 none); one
    // at a time. True when an exchange was stored.
    static bool Execute(int32_t caixa, int32_t cliente);

    explicit TfrmTroca_Valores(TrocaValores& logica);
    TrocaValores& logica() { return logica_; }
    void sincronize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool encerrado() const override { return logica_.fechada(); }
    void escape() override;

private:
    struct Lado {
        bool troco = false;
        QTableWidget* grade = nullptr;
        QLineEdit *forma = nullptr, *detalhes = nullptr, *valor = nullptr;
        QLabel *descricao = nullptr, *total = nullptr;
        QListWidget* permitidas = nullptr;
        FormaTrocaValores escolhida;
        int editando = -1;
    };
    void monteLado(Lado& lado, const QString& titulo, const QList<FormaTrocaValores>& permitidas);
    void formaDigitada(Lado& lado);
    void confirmeValor(Lado& lado);
    void relacioneChequeTroco(Lado& lado);
    void edite(Lado& lado, int linha);
    void limpe(Lado& lado);
    void exclua(Lado& lado);
    void registre();

    TrocaValores& logica_;
    Lado recebidos_, trocos_;
    QLineEdit *codigo_ = nullptr, *senha_ = nullptr;
    QLabel* nome_ = nullptr;
    QPushButton* registrar_ = nullptr;
    bool sincronizando_ = false;
};

// The value exchange's switch for the payment screens, read from its options at start.
void InstaleTrocaValores();
