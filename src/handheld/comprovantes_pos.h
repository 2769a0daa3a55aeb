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

struct DadosConfissaoDivida {
    QString nomeFantasia, razaoSocial, cnpj, data, hora;
    QString vendedorLogin, vendedorCodigo;
    int32_t abastecimento = 0;
    int32_t rv = 0;
    // The debtor.
    QString clienteFantasia, clienteRazao, clienteCPF, clienteCNPJ;
    QString placa, km, requisicao;
    Valor valorPago, volume, pplPago;
    QString descricaoBico;
};
// The two copies of a purchase on account, the establishment's first.
QStringList ConfissaoDividaPOS(const DadosConfissaoDivida& d);
