#pragma once
// The automatic coupon printing strip ("Imprimindo cupom fiscal") under the open registers list,
// a thin view over ImpressaoAutomaticaCupom, and its notice ("Info") while a coupon is issued.
#include "pumps/impressao_automatica.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class TfrmQEVO_ImpressaoAutomaticaCupom_Info final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQEVO_ImpressaoAutomaticaCupom_Info(QWidget* pai = nullptr);
    QLabel* Msg() const { return msg_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QLabel* msg_ = nullptr;
};

class TfrmQEVO_ImpressaoAutomaticaCupom final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmQEVO_ImpressaoAutomaticaCupom";
    // The strip under the list (owned by its form) until ESC or its button.
    static void Execute(QWidget* lista);
    // The open registers list's timer: the strip when its time has come.
    static void Inicie(QWidget* lista, bool listaComFoco, bool linhaSelecionada);
    // Whether a strip is open.
    static bool Aberta();

    explicit TfrmQEVO_ImpressaoAutomaticaCupom(QWidget* pai = nullptr);
    ~TfrmQEVO_ImpressaoAutomaticaCupom() override;
    ImpressaoAutomaticaCupom& logica() { return logica_; }
    QTimer* Timer() const { return timer_; }
    void atualize();
    // The notice while a coupon is issued (nullptr when none).
    TfrmQEVO_ImpressaoAutomaticaCupom_Info* aviso() const { return aviso_; }

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void tique();

    ImpressaoAutomaticaCupom logica_;
    QWidget* lista_ = nullptr;
    QLabel *imp1_ = nullptr, *imp2_ = nullptr, *tempo_ = nullptr, *pendentes_ = nullptr, *papel_ = nullptr;
    QPushButton* btnSelect_ = nullptr;
    QTimer* timer_ = nullptr;
    TfrmQEVO_ImpressaoAutomaticaCupom_Info* aviso_ = nullptr;
    bool fechando_ = false;
};
