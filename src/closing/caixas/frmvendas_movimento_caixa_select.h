#pragma once
// The menu of cash movements of a shift ("Lançamento de caixa"), a thin view over
// MenuMovimentosCaixa.
#include "closing/caixas/movimentos_caixa.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QTreeWidget;

class TfrmVendas_Movimento_Caixa_Select final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Movimento_Caixa_Select";
    // Opened from the sales screen (1) or the main menu (0), for the shift, with the station's
    // movements or the given ones; the modal result.
    static int Execute(int daTelaVendas, int32_t turno);
    static int Execute(int daTelaVendas, int32_t turno, EntradasMovimentosCaixa entradas);

    explicit TfrmVendas_Movimento_Caixa_Select(QWidget* pai = nullptr);
    ~TfrmVendas_Movimento_Caixa_Select() override;
    MenuMovimentosCaixa& logica() { return *logica_; }
    QTreeWidget* Lista() const { return lista_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void atualize();
    void ajusteTamanho();

    std::unique_ptr<MenuMovimentosCaixa> logica_;
    QTreeWidget* lista_ = nullptr;
};
