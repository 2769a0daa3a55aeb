#pragma once
// The tanks' stock strip inside the sales screen's nozzle area; a thin view over EstoqueTanquesTela.
#include "pumps/tanks/estoque_tanques_tela.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

class TfrmVendas_MedicaoTanque final : public QWidget {
public:
    explicit TfrmVendas_MedicaoTanque(QWidget* pai = nullptr);
    ~TfrmVendas_MedicaoTanque() override;
    EstoqueTanquesTela& logica() { return logica_; }
    static TfrmVendas_MedicaoTanque* instancia();

    // Refreshes now unless a refresh is under way (the gauge answers later).
    void TimerTimer();
    void ImprimaEstoqueDisponivel();
    bool atualizando() const { return ocupado_; }

private:
    struct Painel {
        QWidget* quadro = nullptr;
        QLabel *numero = nullptr, *volume = nullptr, *hora = nullptr;
        QProgressBar* barra = nullptr;
    };
    void mostre();
    void fimAtualizacao();
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    EstoqueTanquesTela logica_;
    QList<Painel> paineis_;
    QLabel *cbBusy_ = nullptr, *pnSemConexao_ = nullptr;
    QTimer *timer_ = nullptr;
    bool ocupado_ = false;
};
