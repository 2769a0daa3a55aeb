#pragma once
// The demo station's company as the document builders read it, digits only.
#include "dfe/nfce/documento_nfce.h"

inline EmitenteNFCe EmitenteDemoNFCe() {
    EmitenteNFCe e;
    e.CNPJ = QStringLiteral("12345678000195");
    e.RazaoSocial = QStringLiteral("POSTO DEMONSTRACAO LTDA");
    e.Logradouro = QStringLiteral("AVENIDA BRASIL");
    e.Numero = QStringLiteral("1000");
    e.Bairro = QStringLiteral("CENTRO");
    e.CodigoMunicipio = QStringLiteral("3550308");
    e.Municipio = QStringLiteral("SAO PAULO");
    e.UF = QStringLiteral("SP");
    e.CEP = QStringLiteral("01000000");
    e.IE = QStringLiteral("111111111119");
    return e;
}
