#pragma once
// The fleet member identification screen and its withdrawal dialog: thin views over
// IdentificacaoFrota and TelaSaqueFrota.
#include <QDialog>

#include <cstdint>
#include <functional>

class IdentificacaoFrota;
class TelaSaqueFrota;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

class TfrmVendas_ClienteFrotaID final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_ClienteFrotaID";

    explicit TfrmVendas_ClienteFrotaID(IdentificacaoFrota& logica, QWidget* pai = nullptr);
    // Shows the screen modally; the logic's result.
    int32_t Execute();
    void atualize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLineEdit* campo(const char* nome, int tamanho, bool senha = false);
    void foque();

    IdentificacaoFrota& l_;
    QLineEdit *id_, *placa_, *km_, *requisicao_, *info_, *codigo_, *senha_;
    QLabel *consultas_, *nome_, *documento_, *veiculo_, *cliente_, *cnpj_, *ie_, *vendedor_, *versao_, *banner_;
    QWidget* limites_;
    QListWidget* placas_;
    QLabel *limite_, *saldo_, *disponivel_, *status_, *motivo_, *regras_, *teclasLimites_;
};

class TfrmVendas_ClienteFrota_Saque final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_ClienteFrota_Saque";

    explicit TfrmVendas_ClienteFrota_Saque(TelaSaqueFrota& logica, QWidget* pai = nullptr);
    void atualize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    TelaSaqueFrota& l_;
    QLineEdit *valor_, *codigo_, *senha_;
    QLabel* vendedor_;
};

// The withdrawal dialog as the program shows it (servicosSaqueFrota().exibaSaque's default).
void InstaleDialogoSaqueFrota();
