#pragma once
// The hooks this area leaves for the program to fill, each with the feature it serves.
#include "common/costuras.h"

TabelaCosturas CosturasCaixa();

// Features the cash area reaches that are not in this version: the program's hooks tell the
// operator so under these names (AviseFuncionalidadeAusente) where they are reached.
inline constexpr const char* FuncionalidadeMedicaoTanquesFechamento = "Fechamento de caixa: medição dos tanques";
inline constexpr const char* FuncionalidadeEncerrantesMecanicos =
    "Fechamento de caixa: lançamento dos encerrantes mecânicos (cartão da distribuidora)";
inline constexpr const char* FuncionalidadeExportacaoSistemaTerceiro =
    "Fechamento de caixa: exportação para sistemas de terceiros";
inline constexpr const char* FuncionalidadeEstoqueTanquesImplantacao =
    "Abertura de caixa: estoque dos tanques na implantação (PAF-ECF)";
