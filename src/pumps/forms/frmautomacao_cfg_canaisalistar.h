#pragma once
// "Canais a exibir": a thin view over TelaCanaisExibir, two channels a row; shown black, hidden
// struck through in red.
#include <QDialog>

#include <memory>

class TelaCanaisExibir;
class QTableWidget;

class TfrmAutomacao_CFG_CanaisaListar final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmAutomacao_CFG_CanaisaListar";
    // True, with the new mask, when saved with F4; false (the mask unchanged) with Esc.
    static bool Execute(int canais, QString& mascara);

    TfrmAutomacao_CFG_CanaisaListar(int canais, const QString& mascara, QWidget* pai = nullptr);
    ~TfrmAutomacao_CFG_CanaisaListar() override;
    TelaCanaisExibir& logica() { return *logica_; }
    void mostre();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void alterneAtual();

    std::unique_ptr<TelaCanaisExibir> logica_;
    QTableWidget* grade_ = nullptr;
};
