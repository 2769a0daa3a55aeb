#pragma once
// "   Coleta de valores": a thin view over TelaColeta with its three pages (access, registered
// collections, new collection).
#include <QDialog>

#include <cstdint>
#include <memory>

class TelaColeta;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableWidget;

class TfrmSangria_Coleta final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmSangria_Coleta";
    static void Execute(int32_t turno);

    explicit TfrmSangria_Coleta(QWidget* pai = nullptr);
    ~TfrmSangria_Coleta() override;
    TelaColeta& logica() { return *logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void atualize();
    void carregueLista();
    void carreguePendentes();

    std::unique_ptr<TelaColeta> logica_;
    QStackedWidget* paginas_ = nullptr;
    QLineEdit *senhaOperacao_ = nullptr, *codigo_ = nullptr, *nome_ = nullptr, *senha_ = nullptr;
    QTableWidget* bListaRec_ = nullptr;
    QTableWidget* bLista_ = nullptr;
    QLabel *totalSim_ = nullptr, *totalNao_ = nullptr;
    QComboBox* empresa_ = nullptr;
    QLineEdit *fiel_ = nullptr, *placa_ = nullptr, *guia_ = nullptr, *obs_ = nullptr;
    QWidget* pnCorrecao_ = nullptr;
    QLabel *correcaoNumero_ = nullptr, *correcaoErrado_ = nullptr, *correcaoPedido_ = nullptr, *correcaoChave_ = nullptr;
    QLineEdit *correcaoValor_ = nullptr, *correcaoSenha_ = nullptr;
    QString digitado_;
};
