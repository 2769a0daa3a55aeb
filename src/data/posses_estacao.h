#pragma once
// What a station has one of (a terminal number's till, the PDV server) is held by one process at a
// time, station-wide, by a row of POSSES_ESTACAO in the server database: the key, the holder's run
// (a token of this process's life), its machine, process, folder and role, and a life sign that the
// holder renews from a thread of its own while it lives. A claim whose life sign is older than the
// validity the holder wrote counts as free; the age is measured on the database server's clock
// alone (current_timestamp at both ends), so machines whose clocks differ agree. A holder whose
// process this one can see (the same boot of the same machine, the same process namespace: not a
// container, nor a copy of this machine under its name) and whose process is gone is free at once
// (a till killed and started again); one it cannot see is judged by its life sign alone.
//
// The rows are the lock: a claim is an insert (one wins, the primary key refuses the other) or an
// update conditioned on the row the claimant read, so two that race never both hold it.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// Who holds a claim, as the claimant read it.
struct OcupantePosse {
    QString maquina, pasta, papel;
    QString espaco;  // where its process number is valid (EspacoProcessosDestaExecucao's form)
    int64_t processo = 0;
    int64_t idadeSegundos = 0;  // since its last life sign, on the database server's clock
};

enum class ResultadoPosse {
    Tomada,   // this run holds it now (taken, or already its own)
    Ocupada,  // another live holder has it
    Falha,    // the server database could not say
};

inline QString ChavePosseTerminal(int numeroPDV) { return QStringLiteral("PDV %1").arg(numeroPDV); }
// Both server modes (the SQL one and the file-based one) are the station's one PDV server.
inline QString ChavePosseServidorPDV() { return QStringLiteral("SERVIDOR PDV"); }
// The machine that prints the station's kitchen tickets: each print server keeps a progress mark
// of its own machine, so a second one would print every ticket again.
inline QString ChavePosseServidorImpressao() { return QStringLiteral("SERVIDOR IMPRESSAO"); }

// "SERVIDOR PDV (SQL) na máquina CAIXA02 (processo 4242, pasta /posto), último sinal de vida há 3 s"
QString DescrevaOcupantePosse(const OcupantePosse& ocupante);

// Where this process's number is valid: the machine's boot id and its process namespace, as
// "<boot id>/pid:[inode]"; empty where the system does not say (then no holder counts as seen).
QString EspacoProcessosDestaExecucao();

class PossesEstacao {
public:
    static constexpr int ValidadePadraoSegundos = 30;

    static PossesEstacao& instancia();

    // What this run writes into its claims beside its machine name and process number.
    void definaIdentidade(const QString& pasta, const QString& papel);
    // The validity written into the claims taken from now on (tests shorten it).
    void definaValidade(int segundos);
    int validade() const;
    // This run's token, the DONO of its rows (a process of its own gets a token of its own, a
    // forked one too).
    QString dono() const;

    // Takes the claim on the calling thread's server connection, or finds it this run's; on
    // Ocupada the holder goes to ocupante. A claim taken is renewed from then on.
    ResultadoPosse tome(const QString& chave, OcupantePosse* ocupante = nullptr);
    // Whether this run still holds the claim as its renewals last found it (no database call).
    bool mantida(const QString& chave) const;
    // Whether this run held the claim and found another run holding it since (a run that never
    // claimed it has lost nothing).
    bool perdida(const QString& chave) const;
    // Whether another run of the program on this machine lives and holds a claim (its process is
    // there and its life sign fresh); true also when the server database cannot say.
    bool outraExecucaoVivaNestaMaquina();
    // Gives the claim up (the orderly end); every claim of this run with libereTodas.
    void libere(const QString& chave);
    void libereTodas();

    // The renewal thread, with a connection of its own: every validity / 4 seconds it renews each
    // claim of this run; one found held by another run is dropped and aoPerder is called (on the
    // thread that started the renewal, through its event loop). Stopped by pare and at the end.
    void inicieRenovacao(std::function<void(const QString& chave, const OcupantePosse& ocupante)> aoPerder);
    void pare();
    // One renewal now, on the calling thread's connection (tests).
    void renoveAgora();

    struct Estado;

private:
    PossesEstacao();
    std::shared_ptr<Estado> estado_;
};

inline PossesEstacao& posses() { return PossesEstacao::instancia(); }
