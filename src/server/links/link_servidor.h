#pragma once
// The till's side of its link with the PDV server, without a screen: the wait message and gauge
// the link window shows, the alive row written every 30 seconds with the commands addressed to
// this machine answered right after, and the commands sent to the server through the command
// table. Every wait runs the program's events (callers must bear that re-entry).
#include "common/valor.h"

#include <QColor>
#include <QString>
#include <QTimer>

#include <functional>

class LinkServidor {
public:
    static constexpr int IntervaloAliveMs = 30000;
    static constexpr int IntervaloRespostaMs = 1000;
    static constexpr int EsperaServidorOnLine = 30;

    // Takes this till's identity for the alive row from the process-wide state.
    LinkServidor();
    LinkServidor(const LinkServidor&) = delete;
    LinkServidor& operator=(const LinkServidor&) = delete;

    // The alive row's values, fixed at creation (the start time at the first write that could
    // read the database's clock).
    QString NomeMaquina, UsuarioLogado, NumeroTerminal, NumeroSerie, Status, Versao;
    Valor Inicio;

    // The wait message: a text shows the window, an empty one hides it and zeroes the gauge.
    void MostreMensagem(const QString& texto);
    QString mensagem() const { return mensagem_; }
    bool visivel() const { return visivel_; }
    // The gauge, 0 to 100: green below 50, olive up to 74, red from 75.
    void MostreProgresso(int valor);
    int progresso() const { return progresso_; }
    static QColor CorProgresso(int valor);

    // The window was shown: the alive pass runs at once and then every 30 seconds.
    void inicie();
    void AliveTimer();
    // The window closed: no more alive passes.
    void pare();
    const QTimer& timerAlive() const { return alive_; }

    // Rewrites (or first inserts) this till's alive row; true when a row changed.
    bool GraveAlive();
    // Answers the pending commands addressed to this machine.
    void ExecuteComandosRecebidos();
    // The till runs no command: every one is answered as not recognised.
    QString ExecuteComando(const QString& comando) const;

    // Queues the command for the server and, with a wait (seconds), polls for its answer once
    // a second. True when the row was written and, with a wait, an answer came.
    bool EnvieComando(const QString& comando, int esperaSegundos, QString& resposta, bool silencioso);
    // True when the server answered RUTHERE within 30 seconds.
    bool ServidorOnLine();
    void SoliciteAtualizacaoInternet();
    void SoliciteAtualizacaoSAT();
    void SoliciteFlushStandAlone();

    // The window that shows the message and the gauge.
    std::function<void(const QString& texto, bool visivel)> aoMudarMensagem;
    std::function<void(int valor, const QColor& cor)> aoMudarProgresso;

private:
    bool parado_ = false;
    QString mensagem_;
    bool visivel_ = false;
    int progresso_ = 0;
    QTimer alive_;
};
