#pragma once
// "Exportação de caixas finalizados": the period, the closed shifts found with their marks and
// the regeneration of the marked ones; a thin view over ReexportacaoCaixas.
#include <QDialog>

#include <memory>

class ReexportacaoCaixas;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

class TfrmReExportacao_PEMU_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmReExportacao_PEMU_Main";
    // The settings form's "Clique aqui para regerar caixas finalizados".
    static void Execute(QWidget* pai = nullptr);

    explicit TfrmReExportacao_PEMU_Main(QWidget* pai = nullptr);
    ~TfrmReExportacao_PEMU_Main() override;
    ReexportacaoCaixas& logica() { return *logica_; }
    QLineEdit* De() const { return de_; }
    QLineEdit* Ate() const { return ate_; }
    QTreeWidget* Lista() const { return lista_; }
    void Pesquisar();
    void Regerar();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void mostreLista();

    std::unique_ptr<ReexportacaoCaixas> logica_;
    QLineEdit* de_ = nullptr;
    QLineEdit* ate_ = nullptr;
    QWidget* painel_ = nullptr;
    QLabel* resultado_ = nullptr;
    QTreeWidget* lista_ = nullptr;
    QPushButton* regerar_ = nullptr;
    QPushButton* retornar_ = nullptr;
    bool podeFechar_ = false;
};
