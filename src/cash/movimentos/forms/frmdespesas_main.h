#pragma once
// The expense types registry's window ("Despesas"), a thin view over CadastroDespesas.
#include <QDialog>

#include <memory>

class CadastroDespesas;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmDespesas_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmDespesas_Main";
    // The main menu's "Despesas": the list filled, its first type shown.
    static void Execute();

    explicit TfrmDespesas_Main(QWidget* pai = nullptr);
    ~TfrmDespesas_Main() override;
    CadastroDespesas& logica() { return *logica_; }
    QListWidget* Lista() const { return lista_; }
    QLineEdit* Desc() const { return desc_; }
    void atualize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::unique_ptr<CadastroDespesas> logica_;
    QListWidget* lista_ = nullptr;
    QLabel* cod_ = nullptr;
    QLineEdit* desc_ = nullptr;
    QLabel* total_ = nullptr;
    QList<QPair<int, QPushButton*>> botoes_;
    bool atualizando_ = false;
};
