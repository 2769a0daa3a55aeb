#pragma once
// The register registry's window ("Cadastro de Caixas"), a thin view over CadastroCaixas.

#include <QDialog>

#include <memory>

class CadastroCaixas;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmCaixas_CAD final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmCaixas_CAD";
    // The main menu's "Caixas": the list filled, its first register shown.
    static void Execute();

    explicit TfrmCaixas_CAD(QWidget* pai = nullptr);
    ~TfrmCaixas_CAD() override;
    CadastroCaixas& logica() { return *logica_; }
    QListWidget* Lista() const { return lista_; }
    QLineEdit* Desc() const { return desc_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void atualize();

    std::unique_ptr<CadastroCaixas> logica_;
    QListWidget* lista_ = nullptr;
    QLabel* cod_ = nullptr;
    QLineEdit* desc_ = nullptr;
    QLabel* acerto_ = nullptr;
    QLabel* total_ = nullptr;
    QList<QPair<int, QPushButton*>> botoes_;
    bool atualizando_ = false;
};
