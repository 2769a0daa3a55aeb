#pragma once
// What the till receives besides sales, as the shift export reads it: customer payments
// (PGTO_CLIENTE.DAT) and cash vouchers to customers (VALE_PDV.DAT), both in the PDV folder and
// sorted by shift, and the invoice receipts of the data folder: W6169069REC.DAT (receipts),
// W6169069D.DAT (invoices paid), W6169069P.DAT (payment forms), the three by receipt key, and
// W6169069REC.CX (shift, receipt) by shift. Money fields count ten-thousandths.
#include "data/records/layout.h"

struct LayoutPagamentoCliente {
    static constexpr int Tamanho = 112;
    static constexpr CampoRegistro Campos[] = {
        {"COD_CAIXA", 0, campo::Int32},
        {"DATA", 4, campo::Texto(10)},
        {"HORA", 15, campo::Texto(5)},
        {"RESERVADO1", 21, campo::Bytes(3)},
        {"CLIENTE", 24, campo::Int32},
        {"CLIENTE_CODPEMU", 28, campo::Int32},
        {"CLIENTE_NOME", 32, campo::Texto(45)},
        {"RESERVADO2", 78, campo::Bytes(2)},
        {"FORMAPG", 80, campo::Int32},
        {"FORMAPG_CODPEMU", 84, campo::Int32},
        {"VALOR_PAGO", 88, campo::Moeda},
        {"DESCONTO", 96, campo::Moeda},
        {"VALOR", 104, campo::Moeda},
    };
};
using RegPagamentoCliente = Registro<LayoutPagamentoCliente>;

struct LayoutValePDV {
    static constexpr int Tamanho = 40;
    static constexpr CampoRegistro Campos[] = {
        {"COD_CAIXA", 0, campo::Int32},
        {"DATA", 4, campo::Texto(10)},
        {"HORA", 15, campo::Texto(5)},
        {"RESERVADO", 21, campo::Bytes(3)},
        {"CLIENTE", 24, campo::Int32},
        {"CLIENTE_CODPEMU", 28, campo::Int32},
        {"VALOR", 32, campo::Moeda},
    };
};
using RegValePDV = Registro<LayoutValePDV>;

struct LayoutReciboFatura {
    static constexpr int Tamanho = 48;
    static constexpr CampoRegistro Campos[] = {
        {"CODIGO", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(3)},
        {"COD_CAIXA", 8, campo::Int32},
        {"DATA", 12, campo::Int32},  // day number
        {"FUNCIONARIO", 16, campo::Int32},
        {"FUNCIONARIO_CODPEMU", 20, campo::Int32},
        {"CLIENTE", 24, campo::Int32},
        {"CLIENTE_CODPEMU", 28, campo::Int32},
        {"VALOR_DEVIDO", 32, campo::Moeda},
        {"VALOR_RECEBIDO", 40, campo::Moeda},
    };
};
using RegReciboFatura = Registro<LayoutReciboFatura>;

struct LayoutFaturaRecibo {
    static constexpr int Tamanho = 104;
    static constexpr CampoRegistro Campos[] = {
        {"RECIBO", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(3)},
        {"FATURA", 8, campo::Int32},
        {"NUMERO", 12, campo::Moeda},
        {"DADOS_FATURA", 20, campo::Bytes(32)},
        {"VALOR", 52, campo::Moeda},
        {"MULTA", 60, campo::Moeda},
        {"JUROS", 68, campo::Moeda},
        {"TOTAL", 76, campo::Moeda},
        {"DADOS_FATURA2", 84, campo::Bytes(20)},
    };
};
using RegFaturaRecibo = Registro<LayoutFaturaRecibo>;

struct LayoutPagamentoRecibo {
    static constexpr int Tamanho = 36;
    static constexpr CampoRegistro Campos[] = {
        {"RECIBO", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO", 5, campo::Bytes(3)},
        {"FORMAPG", 8, campo::Int32},
        {"FORMAPG_CODPEMU", 12, campo::Int32},
        {"FORMAPG_TIPO", 16, campo::Int32},
        {"VALOR", 20, campo::Moeda},
        {"DATA_LIBERACAO", 28, campo::Int32},  // day number
        {"CODIGO_AUXILIAR", 32, campo::Int32},
    };
};
using RegPagamentoRecibo = Registro<LayoutPagamentoRecibo>;

struct LayoutReciboCaixa {
    static constexpr int Tamanho = 8;
    static constexpr CampoRegistro Campos[] = {
        {"COD_CAIXA", 0, campo::Int32},
        {"RECIBO", 4, campo::Int32},
    };
};
using RegReciboCaixa = Registro<LayoutReciboCaixa>;
