#pragma once
// The device the server's SAT commands reach in these tests: it keeps the names of the calls
// (never the codes) and answers the change of the activation code as a device does: changed
// when the new code is given and confirmed, refused otherwise.
#include "dfe/sat/sat_servidor.h"

#include <QStringList>

class SATDeTeste final : public DispositivoSAT {
public:
    RespostaSAT TrocarCodigoAtivacao(const QString&, int opcao, const QString& codigoNovo,
                                     const QString& confirmacao) override {
        chamadas << QStringLiteral("TrocarCodigoAtivacao");
        if (codigoNovo.isEmpty() || codigoNovo != confirmacao || (opcao != 1 && opcao != 2))
            return {18002, QStringLiteral("000001|18002|Código de ativação inválido.||")};
        return {18000, QStringLiteral("000001|18000|Código de ativação alterado com sucesso.||")};
    }
    RespostaSAT ExecuteTesteFimAFim(const QString&, const QString&) override {
        chamadas << QStringLiteral("ExecuteTesteFimAFim");
        return {9000, QStringLiteral("000001|09000|Emitido com sucesso em modo de teste.||")};
    }
    QStringList chamadas;
};
