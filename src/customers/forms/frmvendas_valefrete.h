#pragma once
// "Recebimento de vale-frete": the exchange of a trucker's freight vouchers on the selected
// shift, over TrocaValeFrete. Shown modally through operador() (form name
// "TfrmVendas_ValeFrete").
#include "common/dialogs/formulario_modal.h"
#include "customers/valefrete/troca_vale_frete.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmVendas_ValeFrete final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_ValeFrete";

    explicit TfrmVendas_ValeFrete(int32_t codCaixa);
    // The main menu's entry: the form on the shift, or the message without one.
    static void Execute(int32_t codCaixa);

    TrocaValeFrete& logica() { return troca_; }
    QTableWidget* lista() const { return lista_; }
    QTableWidget* grade_troco() const { return troco_; }
    // A key of the form, as the form takes it.
    void tecla(int chave, Qt::KeyboardModifiers modificadores);

protected:
    bool encerrado() const override { return fechado_; }
    void escape() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void sincronize();
    void saiaCupom();
    void saiaVendedor();
    void saiaEmpresa();
    void novoVale(int linhaEdicao);
    void registreVale();
    void novoTroco();
    void listeCheques();
    void escolhaCheque();
    void registreCheque();
    void registreTroca();

    TrocaValeFrete troca_;
    QLineEdit *cupom_, *vendedor_;
    QLabel *cliente_, *placa_, *vendedorNome_, *cod_, *consumo_, *valeFreteCupom_, *valeFrete_, *totalTroco_;
    QTableWidget *lista_, *troco_, *cheques_;
    QGroupBox *painelVale_, *painelTroco_;
    QLineEdit *empresa_, *numero_, *controle_, *emissao_, *valor_, *numeroCheque_, *valorCheque_, *deposito_;
    QLabel *cnpj_, *calculadora_, *diaSemana_;
    QComboBox* tipo_;
    QPushButton *registrar_, *imprimirCheques_, *imprimirRecibo_;
    int32_t codEmpresa_ = 0, codCalculo_ = 0, codCheque_ = 0;
    int linhaEdicao_ = -1;
    bool fechado_ = false;
};
