#pragma once
// The customer files of the data folder: CLIENTES.DAT (ascending by INDEXFIELD) with its three
// indexes, the plates with their index, the back office's messages and the customers' links to
// price groups.
#include "data/records/layout.h"

struct LayoutCliente {
    static constexpr int Tamanho = 484;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},  // from 1, never reused while the record exists
        {"DELETED", 4, campo::Booleano},
        {"CODIGOPEMU", 8, campo::Int32},  // the back office's code
        {"CODIGO", 12, campo::Moeda},     // identification code of up to 13 digits
        {"NOME", 20, campo::Texto(45)},
        {"PAD_NOME", 66, campo::Bytes(2)},
        {"LOGRADOURO", 68, campo::Texto(45)},
        {"NUMERO", 116, campo::Int32},
        {"COMPLEMENTO", 120, campo::Texto(15)},
        {"BAIRRO", 136, campo::Texto(25)},
        {"CIDADE", 162, campo::Texto(25)},
        {"UF", 188, campo::Texto(2)},
        {"CEP", 191, campo::Texto(10)},
        {"PAD_CEP", 202, campo::Bytes(2)},
        {"CONTATO", 204, campo::Texto(25)},
        {"TELEFONE", 230, campo::Texto(25)},
        {"FAX", 256, campo::Texto(25)},
        {"PLACA", 282, campo::Texto(8)},
        {"CNPJ", 291, campo::Texto(18)},
        {"CPF", 310, campo::Texto(14)},
        {"IE", 325, campo::Texto(18)},
        {"ODOMETRO", 344, campo::Int32},
        {"SITUACAO", 348, campo::Int16},  // 0 active, 1 blocked, 2 deleted at the back office
        {"PRECODIFERENCIADO", 350, campo::Booleano},
        {"SALDO", 352, campo::Moeda},     // negative when the customer owes
        {"TIPO", 360, campo::Int16},
        {"LIMITE", 364, campo::Moeda},
        {"RAZAOSOCIAL", 372, campo::Texto(60)},
        {"APENASPLACASCADASTRADAS", 433, campo::Booleano},
        {"GRUPO", 436, campo::Moeda},
        {"PLACAOBRIGATORIA", 444, campo::Booleano},
        {"KMOBRIGATORIO", 445, campo::Booleano},
        {"BIOMETRIA", 446, campo::Booleano},
        {"OPCOES", 448, campo::Int32},    // eight decimal digits, the leftmost is digit 1
        {"RESERVADO", 452, campo::Bytes(32)},
    };
};
using RegCliente = Registro<LayoutCliente>;

// CLIENTES.IDX, in name order.
struct LayoutIndiceNomeCliente {
    static constexpr int Tamanho = 60;
    static constexpr CampoRegistro Campos[] = {
        {"NOME", 0, campo::Texto(45)},
        {"CODIGO", 48, campo::Moeda},
        {"INDEXFIELD", 56, campo::Int32},
    };
};
using RegIndiceNomeCliente = Registro<LayoutIndiceNomeCliente>;

// CLIENTES.COD (key: CODIGO) and CLIENTES.CPF (key: the digits of the CNPJ, else of the CPF).
struct LayoutCodigoCliente {
    static constexpr int Tamanho = 64;
    static constexpr CampoRegistro Campos[] = {
        {"CHAVE", 0, campo::Moeda},
        {"INDEXFIELD", 8, campo::Int32},
        {"CODIGOPEMU", 12, campo::Int32},
        {"NOME", 16, campo::Texto(45)},
    };
};
using RegCodigoCliente = Registro<LayoutCodigoCliente>;

// CLIENTES_PLACAS.DAT, by customer, then plate.
struct LayoutPlacaCliente {
    static constexpr int Tamanho = 36;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"PLACA", 4, campo::Texto(8)},
        {"DESCRICAO", 13, campo::Texto(20)},
    };
};
using RegPlacaCliente = Registro<LayoutPlacaCliente>;

// CLIENTES_PLACAS.IDX, by the plate's weighted sum, then plate, then customer.
struct LayoutIndicePlacaCliente {
    static constexpr int Tamanho = 44;
    static constexpr CampoRegistro Campos[] = {
        {"CHAVE", 0, campo::Int32},
        {"PLACA", 4, campo::Texto(8)},
        {"INDEXFIELD", 16, campo::Int32},
        {"DESCRICAO", 20, campo::Texto(20)},
    };
};
using RegIndicePlacaCliente = Registro<LayoutIndicePlacaCliente>;

// W6169015_PRG.DAT, by the customer's back-office code.
struct LayoutMensagemCliente {
    static constexpr int Tamanho = 268;
    static constexpr CampoRegistro Campos[] = {
        {"CODIGOPEMU", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"DIAINICIAL", 8, campo::Int32},  // program day numbers
        {"DIAFINAL", 12, campo::Int32},
        {"MENSAGEM", 16, campo::Texto(251)},
    };
};
using RegMensagemCliente = Registro<LayoutMensagemCliente>;

// CLIENTES_GRUPO_PRECOS.DAT, by the customer's back-office code.
struct LayoutClienteGrupoPreco {
    static constexpr int Tamanho = 8;
    static constexpr CampoRegistro Campos[] = {
        {"CODIGOPEMU", 0, campo::Int32},
        {"GRUPO", 4, campo::Int32},
    };
};
using RegClienteGrupoPreco = Registro<LayoutClienteGrupoPreco>;

// CLIENTES_VFINFO.DAT: the back office's two values of each customer of kind 1, by his key.
struct LayoutClienteVFInfo {
    static constexpr int Tamanho = 36;
    static constexpr CampoRegistro Campos[] = {
        {"INDEXFIELD", 0, campo::Int32},
        {"VALOR1", 4, campo::Moeda},
        {"VALOR2", 12, campo::Moeda},
        {"RESERVADO", 20, campo::Bytes(16)},
    };
};
using RegClienteVFInfo = Registro<LayoutClienteVFInfo>;
