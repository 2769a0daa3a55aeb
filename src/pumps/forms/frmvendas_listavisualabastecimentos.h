#pragma once
// The pending-fuelings list's window: the grid (nozzle, fuel, time or seller, volume, price,
// value with its marks and colours), the count, the selection summary and the filter caption,
// over ListaAbastecimentos; keys, clicks and double clicks go to the logic.
// Qt first: moc reads the standard headers the value types use only after it.
#include <QWidget>

#include "pumps/lista_abastecimentos.h"

class QLabel;
class QLineEdit;
class QTableWidget;

class TfrmVendas_ListaVisualAbastecimentos final : public QWidget {
    Q_OBJECT
public:
    explicit TfrmVendas_ListaVisualAbastecimentos(QWidget* pai = nullptr);
    ~TfrmVendas_ListaVisualAbastecimentos() override;

    ListaAbastecimentos& logica() { return logica_; }
    void atualize();
    QTableWidget* grade() const { return grade_; }
    QLabel* rotuloTotal() const { return total_; }
    QWidget* painelDivisao() const { return pnDivisao_; }
    QLineEdit* valorDivisao() const { return pnDivisao_Valor_; }
    QLabel* saldoDivisao() const { return pnDivisao_Saldo_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ListaAbastecimentos logica_;
    QTableWidget* grade_ = nullptr;
    QLineEdit* busca_ = nullptr;
    // The split panel: the fueling's value, the first part typed, the rest.
    QWidget* pnDivisao_ = nullptr;
    QLabel *pnDivisao_Original_ = nullptr, *pnDivisao_Saldo_ = nullptr;
    QLineEdit* pnDivisao_Valor_ = nullptr;
    QLabel *total_ = nullptr, *selInfo_ = nullptr, *horaDia_ = nullptr, *filtro_ = nullptr, *proprietario_ = nullptr;
    bool atualizando_ = false;
};
