#pragma once
// What the lost-connection screen does, without a screen: it blocks the till while the server
// database is gone, reconnects it at growing intervals (3, 4, 5 ... 10 s, then every 10 s),
// writes every step to the lost-connection log, and lets the operator end the program with F10.
// TfrmSemConexaoBD shows it and forwards its timer and keys here.
#include <QDate>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>

class SemConexaoBD {
public:
    enum class CorStatus { Branco, Lima, Amarelo };

    static constexpr int IntervaloInicial = 3000;
    static constexpr int IntervaloMaximo = 10000;

    SemConexaoBD();

    // The screen appears: it names the server database and logs the loss.
    void FormShow();
    // One tick of the screen's timer (stopped by the caller meanwhile). False when the screen
    // must close: an attempt before this one reconnected and hid it.
    bool TimerTimer();
    // True when the key was used and goes no further.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);

    // What the program holds up while the connection is gone, for the operator (a sale being
    // closed, kept until the server answers); empty when nothing. Shown by the screen that is up
    // and by one that comes later.
    static void DefinaAvisoOperacao(const QString& aviso);
    static QString AvisoOperacao();

    // Appends one entry to this month's lost-connection log.
    static void GravarLog(const QString& mensagem);
    // "03-2024 PERDA CONEXAO BD.LOG"
    static QString ArquivoLog(const QDate& data);
    // Whether the operator ended this run with F10, for the end's log line.
    static bool TerminoPedidoPeloOperador();

    bool visivel() const { return visivel_; }
    int32_t tentativas() const { return tentativas_; }
    int intervalo() const { return intervalo_; }
    const QString& caminhoBanco() const { return caminhoBanco_; }
    const QString& status() const { return status_; }
    CorStatus corStatus() const { return corStatus_; }

    // A wait that keeps the program's events running; tests move their clock instead.
    std::function<void(int milissegundos)> aguarde;
    // The screen comes to the front at every attempt.
    std::function<void()> aoTrazerParaFrente;
    // F10: the program ends in order, as when the system asks it to stop, also while its start
    // is still running.
    std::function<void()> aoTerminar;

private:
    QString emAspas() const { return '"' + caminhoBanco_ + '"'; }

    bool visivel_ = true;
    bool tentando_ = false;
    int32_t tentativas_ = 0;
    int intervalo_ = IntervaloInicial;
    QString caminhoBanco_;
    QString status_;
    CorStatus corStatus_ = CorStatus::Branco;
};
