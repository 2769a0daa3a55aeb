#pragma once
// "Múltiplos preços por bico": a thin view over TelaMultiplosPrecos (the nozzles with special
// prices, and the panel where one of them goes to the pump).
#include <QDialog>

#include <memory>

class TelaMultiplosPrecos;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TfrmMultiploPreco_Bico final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmMultiploPreco_Bico";
    // Shows the screen when some nozzle has special prices; nothing otherwise.
    static void Execute();

    explicit TfrmMultiploPreco_Bico(QWidget* pai = nullptr);
    ~TfrmMultiploPreco_Bico() override;
    TelaMultiplosPrecos& logica() { return *logica_; }
    void mostre();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void selecione();
    void retorne();

    std::unique_ptr<TelaMultiplosPrecos> logica_;
    QTableWidget *bicos_ = nullptr, *precos_ = nullptr;
    QGroupBox* painel_ = nullptr;
    QLabel* numero_ = nullptr;
    QPushButton *selecionarBico_ = nullptr, *sair_ = nullptr, *selecionarPreco_ = nullptr, *retornar_ = nullptr;
};
