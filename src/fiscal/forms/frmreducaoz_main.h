#pragma once
// The window of the Z register: a thin view over ReducaoZMain. The list, the selected day's
// totalizer lines and, below, the panel of the moment (entry, inspection, search, ECF move).
#include <QDialog>
#include <QMap>

#include <memory>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableWidget;
class ReducaoZMain;

class TfrmReducaoZ_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmReducaoZ_Main";
    explicit TfrmReducaoZ_Main(QWidget* pai = nullptr);
    ~TfrmReducaoZ_Main() override;
    // Opened from the main menu: modal, through the operator.
    static void Execute();

    ReducaoZMain& logica() { return *logica_; }
    void atualize();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void FormKeyDown(QKeyEvent* evento);
    void mostrePainel();
    void paraLogica();
    void daLogica();
    void focalizeEntrada();
    void entreEdicao(const QString& campo);

    std::unique_ptr<ReducaoZMain> logica_;
    QTableWidget* bLista_ = nullptr;
    QTableWidget* ListaST_ = nullptr;
    QStackedWidget* paineis_ = nullptr;
    QLabel* HelpInfo_ = nullptr;
    QLabel* Cod_ = nullptr;
    QLabel* tituloEdicao_ = nullptr;
    QTableWidget* ListaEdicao_ = nullptr;
    QTableWidget* Lista_ = nullptr;         // the day's totals (calculation 1)
    QLineEdit* Busca_ = nullptr;
    QMap<QString, QLineEdit*> campos_;      // the entry panel's edits by name
    QMap<QString, QLineEdit*> camposECF_;   // the ECF move panel's
};
