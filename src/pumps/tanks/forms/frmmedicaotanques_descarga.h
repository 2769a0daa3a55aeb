#pragma once
// The fuel-delivery monitoring window; a thin view over MonitoramentoDescarga. Enter starts or
// finishes the selected tank's delivery, F1 shows its totalizers, F10 prints a finished one.
#include "pumps/tanks/monitoramento_descarga.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

class TfrmMedicaoTanques_DescargaForm final : public QDialog {
public:
    explicit TfrmMedicaoTanques_DescargaForm(QWidget* pai = nullptr);
    MonitoramentoDescarga& logica() { return logica_; }
    void mostreLinhas();
    void btnOkClick();
    // The selected row's state: Enter starts or finishes its delivery.
    void bListaClick();
    // The remembered delivery data into the boxes, and back into REGS when the window closes.
    void mostreDados();
    void guardeDados();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void leiaDados();
    void mostreEncerrantes();
    void CarregueHistorico();
    void ChaveNFeExit();
    void MostreDadosEntrega();
    int32_t codigoSelecionado() const;

    MonitoramentoDescarga logica_;
    QTableWidget *lista_ = nullptr, *encerrantes_ = nullptr, *historico_ = nullptr;
    QLineEdit *chave_ = nullptr, *placa_ = nullptr, *nome_ = nullptr, *cpf_ = nullptr, *pedido_ = nullptr;
    QLineEdit *serie_ = nullptr, *numero_ = nullptr, *fornecedor_ = nullptr;
    QWidget* pnlDadosDescarga_ = nullptr;
    QLineEdit *dadosChave_ = nullptr, *dadosPlaca_ = nullptr, *dadosCPF_ = nullptr, *dadosNome_ = nullptr;
    QLabel* botaoOk_ = nullptr;
    QWidget* pnProcessando_ = nullptr;
    QLabel* infoProcessando_ = nullptr;
    bool ocupado_ = false;
};

class TfrmMedicaoTanques_Descarga {
public:
    static constexpr const char* NomeForma = "TfrmMedicaoTanques_Descarga";
    static void Execute();
};

// One tank measured through the gauge for a delivery: its volume, or false with the reason.
bool MedicaoTanqueDescarga(int32_t tanque, Valor& volume, QString& erro);
