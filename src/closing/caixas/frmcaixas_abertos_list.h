#pragma once
// The open registers list's window ("Seleção de Caixa"), a thin view over ListaCaixasAbertos. It
// lives in the main window's work area; choosing a shift closes and frees it.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ListaCaixasAbertos;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;

// The list's keys that open the pumps' and the documents' windows: Ctrl+A in consultation mode (the
// fuelings received while the printer was down), Ctrl+N (the invoice replacing coupons) and Ctrl+O
// with the pump automation (a nozzle's special price); true when the key was one of them. The
// windows open through the argument, the station's own unless a test stands in.
enum class JanelaCaixas { ControleRecebimento, EmissaoNF, MultiplosPrecos };
void AbraJanelaCaixas(JanelaCaixas janela);
bool TeclaJanelaCaixas(int tecla, Qt::KeyboardModifiers modificadores,
                       const std::function<void(JanelaCaixas)>& abra = AbraJanelaCaixas);

class TfrmCaixas_Abertos_List final : public QWidget {
    Q_OBJECT
public:
    // Creates the window when there is none (inside pai), fills it and shows it.
    static TfrmCaixas_Abertos_List* CarregueListaCaixasAbertos(QWidget* pai = nullptr);
    static TfrmCaixas_Abertos_List* instancia();

    explicit TfrmCaixas_Abertos_List(QWidget* pai = nullptr);
    ~TfrmCaixas_Abertos_List() override;
    ListaCaixasAbertos& logica() { return *logica_; }
    QTreeWidget* Lista() const { return lista_; }

    void FormKeyDown(QKeyEvent* evento);
    // The window closes (a shift chosen, the closing begun); not when its parent goes.
    std::function<void()> aoFecharForma;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void atualize();

    std::unique_ptr<ListaCaixasAbertos> logica_;
    QTreeWidget* lista_ = nullptr;
    QLabel* digitado_ = nullptr;
    QPushButton* btnSelect_ = nullptr;
    QTimer* timer_ = nullptr;
    bool atualizando_ = false;
};
