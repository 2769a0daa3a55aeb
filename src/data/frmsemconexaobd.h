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
    QLabel* AvisoOperacao() const { return aviso_; }
    // The operation held up while the connection is gone, on the screen that is up (and on one
    // that comes later); empty takes it away.
    static void DefinaAvisoOperacao(const QString& aviso);
    // An operation that cannot go on without the server database waits for it in sight: the
    // screen up with aviso, over the modal form the operation runs in (the payment), and status
    // (with %1 for the seconds waited) on the status line, the program's events running, until
    // the connection is back (true) or the program is asked to stop, by F10 or the system (false).
    static bool AguardeServidor(const QString& aviso, const QString& status);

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
    void ajusteAltura();
    // Kept above the modal form an operation waits in (nullptr lets it go): the window manager
    // keeps a window above the one it is transient for.
    void fiqueAcimaDe(QWidget* modal);
    void FormClose();

    SemConexaoBD logica_;
    QTimer timer_;
    QLabel* tentativas_ = nullptr;
    QLabel* caminho_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* aviso_ = nullptr;
    bool fechando_ = false;
};
