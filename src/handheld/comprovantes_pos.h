#pragma once
// The receipts a terminal prints after a fueling's payment, 42 columns in "<pre>" lines: the copy
// of a refused card payment and the receipt of a cash payment. Values from sessions and records
// are escaped here, as every value placed in a page.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

inline constexpr int LarguraComprovantePOS = 42;

QStringList ComprovanteRecusaPOS(const QString& codigoResposta);

struct DadosComprovanteDinheiro {
    QString nomeFantasia, cnpj, data, hora;
    QString vendedorLogin, vendedorCodigo;
    QString bico, combustivel;
    Valor valorAbastecimento, valorPago, recebido;
    int32_t abastecimento = 0;
    int32_t rv = 0;
};
QStringList ComprovanteDinheiroPOS(const DadosComprovanteDinheiro& d);
