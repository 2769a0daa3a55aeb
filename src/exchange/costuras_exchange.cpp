#include "exchange/costuras_exchange.h"

#include "exchange/servicos_atualizacao.h"

TabelaCosturas CosturasExchange() {
    ServicosAtualizacao& s = servicosAtualizacao();
    return {
        {QString::fromUtf8("Atualização de dados: programas ao fim da atualização"),
         QStringLiteral("ServicosAtualizacao::ExecutarProgramasAtualizacaoDados"),
         GanchoPreenchido(s.ExecutarProgramasAtualizacaoDados), {}},
        {QString::fromUtf8("Atualização de dados: padrões da distribuidora"),
         QStringLiteral("ServicosAtualizacao::AplicarPadroesVarnel"), GanchoPreenchido(s.AplicarPadroesVarnel), {}},
    };
}
