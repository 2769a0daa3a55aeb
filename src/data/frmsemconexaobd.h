#pragma once
// The lost-connection screen: borderless, on top, dark red, shown without blocking the program
// (through operador(), form name "TfrmSemConexaoBD") while the server database is gone. At most
// one exists; it closes itself once a reconnection worked. The rules are in SemConexaoBD.
#include "data/sem_conexao_bd.h"

#include <QTimer>
#include <QWidget>

class QLabel;

class TfrmSemConexaoBD final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmSemConexaoBD";
    // Wide enough for its hints on a 1024x768 screen; its height follows them, whole.
    static constexpr int Largura = 760;

    // Creates and shows the screen, unless one exists already.
    static void Mostrar();
    // The screen that exists, or nullptr.
    static TfrmSemConexaoBD* instancia();

    SemConexaoBD& logica() { return logica_; }
    QTimer& Timer() { return timer_; }
    QLabel* lTentativasReconexao() const { return tentativas_; }
    QLabel* PathBanco() const { return caminho_; }
    QLabel* Status() const { return status_; }

    ~TfrmSemConexaoBD() override;

public slots:
    void TimerTimer();

protected:
    // F10 reaches the screen wherever the program's focus is: shown over a window that keeps the
    // keyboard (a 1x1 main window), the screen must still take it.
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    TfrmSemConexaoBD();
    void monte();
    void atualize();
    void FormClose();

    SemConexaoBD logica_;
    QTimer timer_;
    QLabel* tentativas_ = nullptr;
    QLabel* caminho_ = nullptr;
    QLabel* status_ = nullptr;
    bool fechando_ = false;
};
