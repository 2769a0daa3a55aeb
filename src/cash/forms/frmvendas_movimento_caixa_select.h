#pragma once
// The menu of cash movements of a shift ("Lançamento de caixa"), a thin view over
// MenuMovimentosCaixa.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

class MenuMovimentosCaixa;
class QTreeWidget;

class TfrmVendas_Movimento_Caixa_Select final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Movimento_Caixa_Select";
    // Opened from the sales screen (1) or the main menu (0), for the shift; the modal result.
    // With relacionamentoCheques the menu also offers the shift's cheque register.
    static int Execute(int daTelaVendas, int32_t turno, std::function<void(int32_t)> relacionamentoCheques = {});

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
