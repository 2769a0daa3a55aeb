#pragma once
// A request of the till to one automation board, relayed through the automation database when
// the station runs several boards (PLACA_AUTOMACAO_REQ_RESP): the till registers the request
// file's lines, the board's module answers in the same row, and the till writes the answer back
// as a file. The table and its generator belong to the automation module.
#include "data/placa_automacao.h"

#include <QString>
#include <QStringList>

#include <memory>

class TPlacaAutomacaoReqResp : public TBDPadrao {
public:
    explicit TPlacaAutomacaoReqResp(Conexao* conexao = nullptr);
    ~TPlacaAutomacaoReqResp() override;

    int32_t INDEXFIELD = 0;  // 0 until saved
    // The addressed board, owned; stored as PLACA_AUTOMACAO_MAIN_ID.
    std::unique_ptr<TPlacaAutomacaoMain> Placa;
    QString DATAHORA_REQUISICAO;  // "DD/MM/YYYY HH:MM:SS"
    QString CHAVE;
    QString RESULTADO = QStringLiteral("P");  // "P" registered, "A" taken; anything else: answered
    QString REQ_FILE, RESP_FILE;
    QStringList REQ, RESP;

    bool Respondida() const { return RESULTADO != QLatin1String("P") && RESULTADO != QLatin1String("A"); }

    void AtribuirCampos() override;
    // Takes a new id from GEN_PLACA_AUTOMACAO_REQ_RESP when INDEXFIELD is 0, then inserts or
    // updates.
    void Grave();
    void AbraPorChave(const QString& chave);
    void Apague();

    // The row of the key, or none.
    static std::unique_ptr<TPlacaAutomacaoReqResp> CarreguePorChave(const QString& chave, Conexao* conexao);
    // Rows requested more than a month before now go.
    static void ApagueAntigos(Conexao* conexao);
    // The date and time as the table keeps them.
    static QString DataHora(int32_t diaSerial, int segundos);
};
