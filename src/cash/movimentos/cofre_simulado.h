#pragma once
// The simulated smart safe: its deposits are lines of DATA/COFRE_SIMULADO/DEPOSITOS.TXT
// ("ID;RECIBO;VALOR;USUARIO;DD/MM/YYYY;HH:MM;LEITORA T/F"), each request is noted in JORNAL.TXT,
// and FALHAS.INI "RESPOSTA=" makes it answer garbage (LIXO), a file cut in half (TRUNCADA), each
// deposit twice in a row (DUPLICADA) or nothing at all (NENHUMA). It answers the Brinks and
// SmartSafe exchanges with their XML files.
#include "cash/movimentos/cofre.h"

class CofreSimulado final : public ServicoCofre {
public:
    bool requisite(const OpcoesCofre& opcoes, const QString& arquivoPedido, const QString& arquivoResposta) override;
    static QString Pasta();
};
