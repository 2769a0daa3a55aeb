#pragma once
// The pump-automation boards of a station that runs several of them, kept in the automation
// database: the boards themselves (PLACA_AUTOMACAO_MAIN) and the map between a nozzle's code on
// its physical board and the nozzle code the program uses (PLACA_AUTOMACAO_CONVERSAO_HEXA).
// The tables and their generators belong to the automation module; the program creates none of
// them. A row is never removed: deleting marks DELETED "T", and the loads return deleted rows too.
//
// Saving runs on the connection's default transaction, which commits it, unless the record's
// query was given a transaction of the caller; the static helpers take one too, so that a run of
// changes can be undone whole.
#include "data/tbdpadrao.h"

#include <QString>

#include <cstdint>
#include <memory>

class Conexao;
class Transacao;

class TPlacaAutomacaoMain : public TBDPadrao {
public:
    explicit TPlacaAutomacaoMain(Conexao* conexao = nullptr);

    int32_t INDEXFIELD = 0;  // 0 until saved
    bool DELETED = false;
    int32_t NUMERO = 0;

    void AtribuirCampos() override;
    // Takes a new id from GEN_PLACA_AUTOMACAO_MAIN when INDEXFIELD is 0, then inserts or updates.
    void Gravar();

    void CarregarPorId(int32_t id);
    void CarregarPorNumero(int32_t numero);
    void CarregarPorDelecao(bool deleted);

    // The first matching row as a new record, or none.
    static std::unique_ptr<TPlacaAutomacaoMain> ObterPorId(int32_t id, Conexao* conexao,
                                                           Transacao* transacao = nullptr);
    static std::unique_ptr<TPlacaAutomacaoMain> ObterPorNumero(int32_t numero, Conexao* conexao,
                                                               Transacao* transacao = nullptr);
    static void DeletarTodos(Conexao* conexao);
    static void DeletarTodosNaTransacao(Conexao* conexao, Transacao* transacao);
};

class TPlacaAutomacaoConversaoHexa : public TBDPadrao {
public:
    explicit TPlacaAutomacaoConversaoHexa(Conexao* conexao = nullptr);
    ~TPlacaAutomacaoConversaoHexa() override;

    int32_t INDEXFIELD = 0;  // 0 until saved
    bool DELETED = false;
    // The board, owned; read with the row (none when its row is missing), or set before saving
    // to a board that has been saved already. Stored as PLACA_AUTOMACAO_MAIN_ID.
    std::unique_ptr<TPlacaAutomacaoMain> PlacaAutomacaoMain;
    QString HEXA_FISICO;  // the nozzle's code on the physical board
    QString HEXA_PEMU;    // the nozzle's code in the program

    void AtribuirCampos() override;
    // Takes a new id from GEN_PLACA_AUT_CONVERSAO_HEXA when INDEXFIELD is 0, then inserts or
    // updates.
    void Gravar();

    // The codes are matched as given, blanks included.
    void CarregarPorPlacaEHexaFisico(int32_t placaId, const QString& hexaFisico);
    void CarregarPorHexaPemu(const QString& hexaPemu);

    // The first matching row as a new record with its board, or none.
    static std::unique_ptr<TPlacaAutomacaoConversaoHexa> ObterPorPlacaEHexaFisico(
        int32_t placaId, const QString& hexaFisico, Conexao* conexao, Transacao* transacao = nullptr);
    static std::unique_ptr<TPlacaAutomacaoConversaoHexa> ObterPorHexaPemu(const QString& hexaPemu,
                                                                          Conexao* conexao);
    static void DeletarTodos(Conexao* conexao);
    static void DeletarTodosNaTransacao(Conexao* conexao, Transacao* transacao);
};
