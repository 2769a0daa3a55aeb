#pragma once
// The payment screen "Fechando cupom fiscal": the view of TelaPagamento. It shows the logic's
// state, forwards keys, typing and focus changes, runs the start-up and automatic-filling
// timers, and closes when the logic has ended the payment. One window serves the run's sales:
// atenda() gives it the next sale's logic with nothing of the last one left in it.
#include "common/dialogs/formulario_modal.h"
#include "payment/tela_pagamento.h"

#include <array>

class QLabel;
class QLineEdit;
class QTableWidget;

class TfrmVendas_Pgto final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Pgto";

    explicit TfrmVendas_Pgto(TelaPagamento& logica);
    TelaPagamento& logica() { return *logica_; }
    // The window for another sale's logic: its fields, lists, place and timers as a new window's.
    void atenda(TelaPagamento& logica);
    // The sale ended: its timers go, and the window answers nothing until atenda().
    void libere();
    // The windows built in this run.
    static int Construidas();
    // After each event: shows the logic's state, and closes when the payment ended.
    void sincronize();
    // The 100 ms start-up timer (front and focus) and the automatic-filling timers the showing
    // armed.
    void armeTimers();

    QLineEdit* campo(TelaPagamento::Campo campo) const;
    QTableWidget* listaFormas() const { return lista_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override { return !logica_ || logica_->fechada(); }
    void escape() override;

private:
    QLineEdit* novoCampo(TelaPagamento::Campo campo, int maximo);
    QLabel* novoRotulo(const QString& texto, bool valor = false);
    void atualizeListaFormas();
    bool tecla(QKeyEvent* evento);

    TelaPagamento* logica_;
    // The parent of the sale's timers: deleted with the sale, none of them reaches the next one.
    QObject* vez_ = nullptr;
    std::array<QLineEdit*, 13> campos_{};
    std::array<QLabel*, 4> datas_{};
    QLabel *titulo_ = nullptr, *total_ = nullptr, *totalGeral_ = nullptr, *descAcres_ = nullptr,
           *lDescAcres_ = nullptr, *pago_ = nullptr, *troco_ = nullptr, *cTroco_ = nullptr, *vendedorNome_ = nullptr,
           *status_ = nullptr, *btnOk2_ = nullptr, *btnCancel2_ = nullptr, *serieD_ = nullptr, *modelo_ = nullptr,
           *consumidor_ = nullptr;
    QTableWidget* lista_ = nullptr;
    bool sincronizando_ = false;
};
