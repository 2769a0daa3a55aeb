#pragma once
// The fuelings on the sales screen: the nozzle panel above its pending-fuelings list, placed
// beside the entry fields when the pump automation is on, and the sales screen's hooks that
// reach them (the code field's nozzle number, the automation's current register).
#include <QWidget>

class TfrmVendas_ListaVisualBicos;
class TfrmVendas_ListaVisualAbastecimentos;

class AreaAbastecimentos final : public QWidget {
    Q_OBJECT
public:
    explicit AreaAbastecimentos(QWidget* pai = nullptr);
    TfrmVendas_ListaVisualBicos* painel() const { return painel_; }
    TfrmVendas_ListaVisualAbastecimentos* lista() const { return lista_; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    bool recuperado_ = false;
    TfrmVendas_ListaVisualBicos* painel_ = nullptr;
    TfrmVendas_ListaVisualAbastecimentos* lista_ = nullptr;
};

// Installs the sales screen's hooks (the area appears only with the pump reading on) and loads
// the nozzle cache.
void InstaleAbastecimentosNaTelaVendas();
