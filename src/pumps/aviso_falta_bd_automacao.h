#pragma once
// "Banco de dados NÃO encontrado!": the warning that the pump automation is on and its database
// cannot be reached (at start-up, and when a register is chosen to sell on). It cannot be passed
// unread: for its first ten seconds every key is ignored; then the capital letter it shows closes
// it, and "!" closes it for good (the marker AFFBAUTB.SET in the data folder). Rules without a
// screen; frmqevo_avisofaltafirebird.h shows them.
#include <QChar>
#include <QString>

#include <cstdint>

class AvisoFaltaBDAutomacao {
public:
    static constexpr qint64 EsperaMs = 10000;
    // letra: the capital letter that closes it, A to Z.
    explicit AvisoFaltaBDAutomacao(QChar letra);

    QChar letra() const { return letra_; }
    QString textoTecla() const;  // Tecle "X" para prosseguir.
    // The "AGUARDE..." panel covers the prompt.
    bool aguardando() const;
    // A key's text typed on the warning.
    void digite(const QString& texto);
    bool fechado() const { return fechado_; }

private:
    QChar letra_;
    qint64 inicio_ = 0;
    bool fechado_ = false;
};

// The marker that the warning is never to be shown again.
bool AvisoFaltaBDAutomacaoDesligado();
// Shows the warning unless the marker is there.
void ExibaAvisoFaltaBDAutomacao();
// The pump automation is on and its database not connected: the warning.
void AviseFaltaBDAutomacao();
