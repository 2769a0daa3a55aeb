#include "exchange/costuras_exchange.h"

#include "exchange/servicos_atualizacao.h"

TabelaCosturas CosturasExchange() {
    ServicosAtualizacao& s = servicosAtualizacao();
    return {
        {QString::fromUtf8("Atualização de dados: programas ao fim da atualização"),
         QStringLiteral("ServicosAtualizacao::ExecutarProgramasAtualizacaoDados"),
         GanchoPreenchido(s.ExecutarProgramasAtualizacaoDados), {}},
        // The distributor's set of settings is not known to this version: its stations are told so in the log.
        {QString::fromUtf8("Atualização de dados: padrões da distribuidora Varnel"),
         QStringLiteral("ServicosAtualizacao::AplicarPadroesVarnel"), GanchoPreenchido(s.AplicarPadroesVarnel), {},
         false},
    };
}
