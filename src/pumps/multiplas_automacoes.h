#pragma once
// Several automation boards: the till writes its command files into its own request folder and
// this relay carries them through the automation database. Each request file becomes a row of
// PLACA_AUTOMACAO_REQ_RESP addressed to the board its key names ("3_SETPRECO-..."); once the
// board's module has answered in the row, the answer is written as the response file the
// command waits for, and the request file goes. Rows older than a month are purged.
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class Conexao;

class RelayMultiplasAutomacoes {
public:
    RelayMultiplasAutomacoes(QString pastaRequisicao, QString pastaResposta);

    // One pass over the request folder and the purge, on the given connection. Every failure is
    // logged and the pass goes on with the next file.
    void ciclo(Conexao& conexao);
    // Removes the leftovers of an earlier run: half-written requests and unread answers.
    void limpeSobras() const;

    std::function<void(const QString&)> log;
    // The pass stops between files when this says so.
    std::function<bool()> interrompido;

private:
    void processe(Conexao& conexao, const QString& nome);
    void registre(const QString& texto) const;

    QString req_, resp_;
};

// The relay's thread: a pass a second on a connection of its own, until it is asked to stop.
class TMultiplasAutomacoesThread : public QThread {
public:
    TMultiplasAutomacoesThread(const QString& pastaRequisicao, const QString& pastaResposta);
    ~TMultiplasAutomacoesThread() override;
    // Asks the loop to stop and waits for it.
    void pare();

protected:
    void run() override;

private:
    RelayMultiplasAutomacoes relay_;
    std::unique_ptr<Conexao> conexao_;
};

// Start-up with several boards: the relay started, and every active board (board 1 revived or
// made when there is none) registered and checked in turn. False, after telling the operator and
// stopping the relay, when one does not answer.
bool InicieMultiplasAutomacoes();
// The relay while the program runs; nullptr outside the mode.
TMultiplasAutomacoesThread* threadMultiplasAutomacoes();
void PareMultiplasAutomacoes();

// After a data update, this terminal's configuration (its nozzles, cards, prices) sent to the
// automation again: with one module to it, with several boards to each board not deleted in turn,
// the board the commands address given back afterwards. A board that does not take it, or rows
// that cannot be read, are written to the monthly log; the update goes on. False on a failure.
bool EnvieConfiguracoesAutomacao();
