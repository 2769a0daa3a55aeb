#pragma once
// The simulated smart safe: its deposits are lines of DATA/COFRE_SIMULADO/DEPOSITOS.TXT
// ("ID;RECIBO;VALOR;USUARIO;DD/MM/YYYY;HH:MM;LEITORA T/F[;USUARIO'S RECORD INDEX]"), each request
// is noted in JORNAL.TXT (never the credentials it carried), and FALHAS.INI "RESPOSTA=" makes it
// answer garbage (LIXO), an answer cut in half (TRUNCADA), each deposit twice in a row
// (DUPLICADA), nothing at all (NENHUMA) or, from the libraries, an error text (ERRO). It answers
// the Brinks and SmartSafe exchanges with their XML files, the Gunnebo and Pentasis libraries
// with deposit lines and the Protege service with its JSON.
#include "cash/movimentos/cofre.h"

class CofreSimulado final : public ServicoCofre {
public:
    bool requisite(const OpcoesCofre& opcoes, const QString& arquivoPedido, const QString& arquivoResposta) override;
    QString biblioteca(int tipo, const QString& operacao, const QString& parametros, const QString& endereco) override;
    int consulteHTTP(const QString& endereco, QByteArray& corpo) override;
    static QString Pasta();
};
