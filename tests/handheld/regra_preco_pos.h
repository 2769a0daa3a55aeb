#pragma once
// A price group named "POS" with one rule for a fuel product: "VF" a fixed price, "DP" a percentage off.
#include "common/valores.h"
#include "registry/precos/precos_especiais.h"

#include <gtest/gtest.h>

inline void GraveRegraPrecoPOS(int grupo, int produto, const char* regra, const char* valor) {
    RegGrupoPreco g;
    g.grave<"INDEXFIELD">(grupo);
    g.grave<"NOME">(QStringLiteral("POS"));
    GraveGrupoPreco(g);
    RegGrupoPrecoProduto r;
    r.grave<"GRUPO">(grupo);
    r.grave<"TIPO">(1);
    r.grave<"CODIGO">(produto);
    r.grave<"REGRA">(QLatin1String(regra));
    r.grave<"VALOR">(TextoToValor3Dec(QLatin1String(valor)));
    ASSERT_EQ(GraveGrupoPrecoProduto(r), 0);
}
