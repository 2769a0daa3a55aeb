#pragma once
// The received pendings control's screen: the nozzle field, the count, the help and the pump
// panel with its pending list, where SPACE marks a fueling received; over
// ControleRecebimentoPendencias.
#include <QDialog>

#include "pumps/controle_recebimento.h"

class AreaAbastecimentos;
class QLabel;
class QLineEdit;

class TfrmVendas_QEVO_ControleRecebimentoPendencias final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_QEVO_ControleRecebimentoPendencias";
    explicit TfrmVendas_QEVO_ControleRecebimentoPendencias(QWidget* pai = nullptr);
    ControleRecebimentoPendencias& logica() { return logica_; }
    AreaAbastecimentos* area() const { return area_; }
    QLabel* rotuloRecebidos() const { return recebidos_; }
    static void Execute();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    ControleRecebimentoPendencias logica_;
    AreaAbastecimentos* area_ = nullptr;
    QLineEdit* cod_ = nullptr;
    QLabel* recebidos_ = nullptr;
};
