#pragma once
// "Configurações do módulo de leitura das bombas": a thin view over TelaConfigModulo. A save the
// module accepts switches the module off and ends the till: both start again on the new settings.
#include <QDialog>

#include <memory>

class TelaConfigModulo;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmQEVO_Config final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmQEVO_Config";
    // Reads the module's settings and shows them.
    static void Execute();

    explicit TfrmQEVO_Config(QWidget* pai = nullptr);
    ~TfrmQEVO_Config() override;
    TelaConfigModulo& logica() { return *logica_; }
    void mostre();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void leiaCampos();
    void salve();

    std::unique_ptr<TelaConfigModulo> logica_;
    QLabel* versao_ = nullptr;
    QComboBox *porta_ = nullptr, *tipoPlaca_ = nullptr, *mudanca_ = nullptr, *bloqueio_ = nullptr, *debug_ = nullptr,
              *logAbastecimentos_ = nullptr, *logComandos_ = nullptr, *casas_ = nullptr, *leituraRapida_ = nullptr;
    QLabel* rotuloLeituraRapida_ = nullptr;
    QLineEdit* abastecimentos_ = nullptr;
    QPushButton *salvar_ = nullptr, *cancelar_ = nullptr;
};
