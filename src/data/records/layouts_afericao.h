#pragma once
// Calibrations (AFERICAO.DAT in the PDV folder): one record per calibration, ascending by the
// shift's key. Volumes and totalizers are litres with four hidden decimals; the CNPJ and CPF are
// their digits read as a number, stored the same way.
#include "data/records/layout.h"

struct LayoutAfericao {
    static constexpr int Tamanho = 332;
    static constexpr CampoRegistro Campos[] = {
        {"COD_CAIXA", 0, campo::Int32},
        {"VOLUME", 4, campo::Moeda},
        {"BICO", 12, campo::Int32},
        {"BICO_CODPEMU", 16, campo::Int32},
        {"PRODUTO_CODPEMU", 20, campo::Int32},
        {"FINALIDADE", 24, campo::Texto(30)},
        {"RESERVADO1", 55, campo::Bytes(1)},
        {"ENCERRANTE", 56, campo::Moeda},
        {"DATA_ABASTECIMENTO", 64, campo::Int32},  // day number
        {"HORA_ABASTECIMENTO", 68, campo::Int32},  // minutes
        {"NUMERO_INTERVENCAO", 72, campo::Texto(14)},
        {"MOTIVO_INTERVENCAO", 87, campo::Texto(80)},
        {"EMPRESA_INTERVENTORA", 168, campo::Texto(40)},
        {"RESERVADO2", 209, campo::Bytes(3)},
        {"CNPJ_INTERVENTORA", 212, campo::Moeda},
        {"INTERVENTOR", 220, campo::Texto(40)},
        {"RESERVADO3", 261, campo::Bytes(3)},
        {"CPF_INTERVENTOR", 264, campo::Moeda},
        {"FUNCIONARIO", 272, campo::Int32},
        {"FUNCIONARIO_CODPEMU", 276, campo::Int32},
        {"CUPOM", 280, campo::Int32},  // the coupon generator's value at the registration, minus 1
        {"DATA_REGISTRO", 284, campo::Int32},
        {"VARIACAO", 288, campo::Int32},
        {"RESERVADO4", 292, campo::Bytes(8)},
        {"CHAVE_ABASTECIMENTO", 300, campo::Moeda},
        {"VALOR_ABASTECIMENTO", 308, campo::Moeda},
        {"RESERVADO5", 316, campo::Bytes(16)},
    };
};
using RegAfericao = Registro<LayoutAfericao>;
