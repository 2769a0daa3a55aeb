#pragma once
// The tab screen "Fichas de Consumo" over the sales screen: the grid of open tabs refreshed
// every 5 seconds, the search panel, Enter to sell the chosen tab, F5 to refresh. Its rules are
// in TelaFichasConsumo; one instance at most, freed when closed.
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;
class TelaFichasConsumo;
class VendaFicha;

class TfrmVendas_FichaConsumo final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_FichaConsumo";

    // Shows the screen over the sales window, creating it when missing; the sale comes with it.
    static TfrmVendas_FichaConsumo* ExibaFichasConsumo(QWidget* telaVendas, std::unique_ptr<VendaFicha> venda);
    static void FecheFichaConsumo();
    static TfrmVendas_FichaConsumo* instancia();
    // The list read again at once (after a sale was closed or cancelled).
    static void AtualizeFichas();

    TelaFichasConsumo& logica() { return *logica_; }
    QTableWidget* grade() const { return grade_; }
    void sincronize();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    TfrmVendas_FichaConsumo(QWidget* pai, std::unique_ptr<VendaFicha> venda);
    ~TfrmVendas_FichaConsumo() override;
    void tick();

    std::unique_ptr<VendaFicha> venda_;
    std::unique_ptr<TelaFichasConsumo> logica_;
    QTableWidget* grade_ = nullptr;
    QLabel* lFicha_ = nullptr;
    QWidget* pnBusca_ = nullptr;
    QLineEdit* busca_ = nullptr;
    QTimer* timer_ = nullptr;
};
