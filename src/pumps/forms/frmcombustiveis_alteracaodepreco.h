#pragma once
// The scheduled price-change screen (a thin view over AlteracaoPrecos, its timer applying a timed
// change at its limit) and the notice at the bottom right of the main window that announces it.
#include <QDialog>
#include <QStringList>

class AlteracaoPrecos;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

class TfrmCombustiveis_AlteracaoDePreco final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmCombustiveis_AlteracaoDePreco";
    explicit TfrmCombustiveis_AlteracaoDePreco(AlteracaoPrecos& logica, QWidget* pai = nullptr);
    ~TfrmCombustiveis_AlteracaoDePreco() override;
    static bool aberta();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

private:
    void atualize();
    void feche(int resultado);

    AlteracaoPrecos& logica_;
    QLabel* rotulo_ = nullptr;
    QTableWidget* grade_ = nullptr;
    QPushButton* esc_ = nullptr;
    QTimer* timer_ = nullptr;
};

class TfrmPopUp_Main final : public QWidget {
    Q_OBJECT
public:
    static void ExibaAvisoPreco(const QString& titulo, const QString& texto, const QStringList& linhas, int modo);

protected:
    void mousePressEvent(QMouseEvent* evento) override;

private:
    TfrmPopUp_Main(const QString& titulo, const QString& texto);
    void posicione();
    QStringList linhas_;
    int modo_ = 0;
};

// Installs the screen and the notice in the schedule check, and the check on a one-second timer.
void InstaleTelasAgendaPrecos(QObject* dono);
