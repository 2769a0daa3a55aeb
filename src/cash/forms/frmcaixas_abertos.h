#pragma once
// The shift opening's window ("Abertura de Caixa"), a thin view over AberturaCaixa.

#include <QDialog>

#include <memory>

class AberturaCaixa;
class EtapasAbertura;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

class TfrmCaixas_Abertos final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmCaixas_Abertos";

    // The main menu's "Abrir novo caixa", with the steps the station's areas above add: 1 when a
    // shift was opened, -1 when the operator left (or the form could not be filled).
    static int Execute(EtapasAbertura& etapas);

    explicit TfrmCaixas_Abertos(EtapasAbertura* etapas = nullptr, QWidget* pai = nullptr);
    ~TfrmCaixas_Abertos() override;
    AberturaCaixa& logica() { return *logica_; }
    QComboBox* Caixa() const { return caixa_; }
    QComboBox* Func() const { return func_; }
    QLineEdit* Valor() const { return valor_; }
    QLineEdit* DataAbertura() const { return data_; }
    QPushButton* btnBicos() const { return btnBicos_; }
    QTreeWidget* Lista() const { return lista_; }
    QPushButton* btnSave() const { return btnSave_; }

    void FormKeyDown(QKeyEvent* evento);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void atualize();
    void foque(int campo);  // an AberturaCaixa::Campo
    void btnSaveClick();

    std::unique_ptr<AberturaCaixa> logica_;
    QLabel* cod_ = nullptr;
    QComboBox* caixa_ = nullptr;
    QComboBox* func_ = nullptr;
    QLabel* rotuloValor_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QLineEdit* data_ = nullptr;
    QPushButton* btnBicos_ = nullptr;
    QWidget* pnBicos_ = nullptr;
    QTreeWidget* lista_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    bool atualizando_ = false;
};
