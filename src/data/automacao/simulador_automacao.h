#pragma once
// The simulated pump-automation module: it records fuelings into the automation database as the
// real module does when a nozzle is hung up (nozzle, volume, price, amount, totalizers, time),
// keeps each nozzle's totalizer in the database (so a module killed mid-way finds it again: the
// fueling and its totalizer are one transaction), moves settled fuelings to the history, and
// writes a journal of every command it ran and what came of it. It can be told to fail: an error
// answer at the Nth fueling, or a delay before each command.
#include "common/valor.h"
#include "data/conexao.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class SimuladorAutomacao {
public:
    struct Abastecimento {
        QString bico;
        Valor volume;      // litres, three decimals
        Valor ppl;         // price per litre, three decimals; 0: the pump's own price
        int32_t vendedor = 0;
        // The fuel book's nozzle and tank and the fuel record the module was given for the nozzle.
        int32_t bicoLmc = 0, tanqueLmc = 0, combustivel = 0;
        // A paid preset the pump fuels: the fueling takes its key and stops at its amount, and
        // carries what was paid for it.
        int32_t preset = 0;
        Valor valor;
    };

    // Connects to the automation database (created with its tables when missing).
    bool abra(const QString& banco, const QString& usuario, const QString& senha);
    const QString& erro() const { return erro_; }
    Conexao& conexao() { return conexao_; }

    // Records one fueling; its id (INDEXFIELD), or 0 on failure (the reason in erro()). A fueling
    // given no fuel-book data takes its nozzle's from arquivoBicos.
    int32_t abasteca(const Abastecimento& a);
    // The nozzles' fuel-book data the module was given: one line a nozzle,
    // "address|book nozzle|book tank|fuel key"; false when the address has no line.
    bool dadosLivroBico(const QString& bico, Abastecimento& a) const;
    // Sets a nozzle's totalizer (a new nozzle or a maintenance).
    bool definaEncerrante(const QString& bico, Valor encerrante);
    // A nozzle stops answering (its totalizer then noted), and answers again: the rows of
    // MONITOR_ATV the tills print their alerts from.
    bool percaComunicacao(int32_t numero, const QString& bico);
    bool retomeComunicacao(int32_t numero, const QString& bico);
    // The filling points' states the tills' status bar shows (STATUS_BOMBAS.PEMU in the module's
    // data folder): a nozzle lifted fills its point (5) until its fueling is hung up (4, finished);
    // a point first seen is free (1). A nozzle's point is the one PONTO gave it, else its address
    // read as a number.
    bool inicieAbastecimento(const QString& bico);
    bool definaPonto(const QString& bico, int ponto);
    bool definaEstadoPonto(int ponto, int codigo);
    int pontoDoBico(const QString& bico) const;
    // Answers the terminals' pending price changes per payment form (VERUZID_PPL_MODPG): the
    // nozzle's pump charges the price asked from then on ("A"), or with recusarPrecos the change is
    // refused ("R"). How many it answered, -1 when the rows cannot be read.
    int atendaPrecosDiferenciados();
    bool recusarPrecos = false;
    // The presets the handheld terminals paid (VERUZID_PRESET, waiting with status "?" or "A"):
    // the nozzle's pump fuels its oldest one up to the amount, at the price a terminal asked for
    // the nozzle (else the pump's), and the preset ends "F" with its fueling's key. The fueling's
    // key, 0 when none waits or it failed (erro()).
    int32_t abastecaPreset(const QString& bico);
    // The module's own round: every waiting preset it saw at its previous round is fuelled. How
    // many, -1 when the presets cannot be read.
    int atendaPresets();
    // Moves the settled fuelings to the history table, as the module does from time to time;
    // answers how many moved, -1 on failure.
    int mova();

    // One command line: "ABASTECER bico volume [vendedor]" (at the pump's price), "PRECO bico valor"
    // (a pump's price, when no served module keeps them), "ENCERRANTE bico valor", "MOVER",
    // "SEMCOMUNICACAO numero bico", "COMUNICACAO numero bico", "INICIAR bico" (the nozzle lifted),
    // "PONTO bico ponto", "ESTADO ponto codigo", "PRECOSDIF" (the terminals' price changes answered), "PRESET bico" (the
    // nozzle's waiting preset fuelled).
    // Numbers in the program's text form (decimal comma). False on an unknown or failed command.
    bool execute(const QString& linha);

    // The price a pump charges: the served module's (the prices the tills sent it), else the one
    // a PRECO command gave; false when the pump has none.
    std::function<bool(const QString& bico, Valor& ppl)> precoBomba;
    bool precoDaBomba(const QString& bico, Valor& ppl) const;

    // Appends a line to the journal.
    void registre(const QString& linha);

    // The journal's file (none when empty); failure switches.
    QString diario;
    // The nozzles' fuel-book data (BICOS.TXT of the module's state folder, written by the till
    // that starts the module); abra() points it there for a local database when still empty.
    QString arquivoBicos;
    // Where the states file goes: the folder of a local database, set by abra(); none when empty.
    QString pastaDados;
    int falharNoAbastecimento = 0;  // the Nth fueling answers an error, from 1 on; 0 never
    int atrasoMs = 0;

private:
    // Now on its database server's clock, the program's timestamp.
    Valor agoraNoServidor();
    // The latest applied price change not yet tied to a fueling at a nozzle (id 0: none).
    struct PedidoPreco {
        int32_t id = 0;
        Valor ppl;
        QString modalidade;
    };
    bool leiaPedidoPrecoAplicado(const QString& bico, PedidoPreco& pedido);
    struct PresetEsperando {
        int32_t id = 0;
        QString bico;
        int32_t vendedor = 0;
        Valor valor;
    };
    bool leiaPresetsEsperando(const QString& bico, QList<PresetEsperando>& presets);
    int32_t abastecaPreset(const PresetEsperando& preset);

    Conexao conexao_;
    QSet<int32_t> presetsVistos_;
    QString erro_;
    int abastecimentos_ = 0;
    QMap<QString, Valor> precos_;
    QMap<QString, Valor> precosDiferenciados_;
    QMap<QString, int> pontos_;
    QMap<int, int> estadosPontos_;
    bool graveEstadosPontos();
};
