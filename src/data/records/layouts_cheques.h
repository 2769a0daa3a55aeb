#pragma once
// The cheques the till takes (P6169001.DAT of the PDV folder, with its five indexes) and the
// returned-cheque base the back office exports (CHEQUES.DAT of the data folder, with its two).
#include "data/records/layout.h"

// P6169001.DAT: ascending CODIGO. CPF/CNPJ numbers are kept as money (the number × 10000).
struct LayoutChequePDV {
    static constexpr int Tamanho = 340;
    static constexpr CampoRegistro Campos[] = {
        {"CODIGO", 0, campo::Int32},
        {"CANCELADO", 4, campo::Booleano},
        {"RESERVADO1", 5, campo::Bytes(3)},
        {"CAIXA", 8, campo::Int32},
        {"CHAVE_DOCUMENTO", 12, campo::Int32},
        {"DATA_REGISTRO", 16, campo::Int32},   // day number
        {"DATA_DEPOSITO", 20, campo::Int32},   // day number; 0 none
        {"FORMA_PAGAMENTO", 24, campo::Int32},
        {"RECEBIDO_POR", 28, campo::Int32},
        {"AUTORIZADO_POR", 32, campo::Int32},
        {"CPFCNPJ", 36, campo::Moeda},
        {"CPFCNPJ_PORTADOR", 44, campo::Moeda},
        {"PLACA", 52, campo::Texto(8)},
        {"VEICULO", 61, campo::Texto(20)},
        {"RESERVADO2", 82, campo::Bytes(2)},
        {"VALOR", 84, campo::Moeda},
        {"NOME", 92, campo::Texto(40)},
        {"ENDERECO", 133, campo::Texto(100)},
        {"TELEFONE", 234, campo::Texto(15)},
        {"CHAVE_CHEQUE", 250, campo::Texto(23)},  // bank 3, agency 4, account 10, number 6 digits
        {"CODIGO_TRANSACAO", 274, campo::Texto(10)},
        {"RESERVADO_TEXTO", 285, campo::Texto(10)},  // ten blanks
        {"CMC7", 296, campo::Texto(40)},
        {"RESERVADO3", 337, campo::Bytes(3)},
    };
};
using RegChequePDV = Registro<LayoutChequePDV>;

// Document keys of the cheque file: a coupon's key is above 0 and a cash receipt's is -1; an
// invoice receipt's cheques take the keys below those, -(number + 1), so that cancelling a coupon
// never reaches a receipt's cheque of the same number.
constexpr int32_t ChaveDocumentoReciboFatura(int32_t numeroRecibo) {
    return numeroRecibo > 0 ? -numeroRecibo - 1 : 0;
}
// The receipt number of such a key; 0 when the key is not an invoice receipt's.
constexpr int32_t NumeroReciboFaturaDaChave(int32_t chaveDocumento) {
    return chaveDocumento < -1 ? -(chaveDocumento + 1) : 0;
}

// P6169001.IDX: by the document the cheque paid.
struct LayoutIndiceDocumentoCheque {
    static constexpr int Tamanho = 12;
    static constexpr CampoRegistro Campos[] = {
        {"CHAVE_DOCUMENTO", 0, campo::Int32},
        {"CAIXA", 4, campo::Int32},
        {"CODIGO", 8, campo::Int32},
    };
};
using RegIndiceDocumentoCheque = Registro<LayoutIndiceDocumentoCheque>;

// P6169001.CX: by the cash register.
struct LayoutIndiceCaixaCheque {
    static constexpr int Tamanho = 8;
    static constexpr CampoRegistro Campos[] = {
        {"CAIXA", 0, campo::Int32},
        {"CODIGO", 4, campo::Int32},
    };
};
using RegIndiceCaixaCheque = Registro<LayoutIndiceCaixaCheque>;

// P6169001.CNP: by the issuer's CPF/CNPJ.
struct LayoutIndiceCPFCheque {
    static constexpr int Tamanho = 12;
    static constexpr CampoRegistro Campos[] = {
        {"CPFCNPJ", 0, campo::Moeda},
        {"CODIGO", 8, campo::Int32},
    };
};
using RegIndiceCPFCheque = Registro<LayoutIndiceCPFCheque>;

// P6169001.PLA: by the plate, in text order.
struct LayoutIndicePlacaCheque {
    static constexpr int Tamanho = 16;
    static constexpr CampoRegistro Campos[] = {
        {"PLACA", 0, campo::Texto(8)},
        {"RESERVADO", 9, campo::Bytes(3)},
        {"CODIGO", 12, campo::Int32},
    };
};
using RegIndicePlacaCheque = Registro<LayoutIndicePlacaCheque>;

// P6169001.CHQ: by the cheque's key, in text order.
struct LayoutIndiceChaveCheque {
    static constexpr int Tamanho = 28;
    static constexpr CampoRegistro Campos[] = {
        {"CHAVE_CHEQUE", 0, campo::Texto(23)},
        {"CODIGO", 24, campo::Int32},
    };
};
using RegIndiceChaveCheque = Registro<LayoutIndiceChaveCheque>;

// CHEQUES.DAT: one returned cheque of the back office's export, numbered from 1.
struct LayoutChequeDevolvido {
    static constexpr int Tamanho = 348;
    static constexpr CampoRegistro Campos[] = {
        {"NUMERO", 0, campo::Int32},
        {"CPFCNPJ", 4, campo::Texto(18)},
        {"PLACA_LETRAS", 23, campo::Texto(3)},
        {"RESERVADO1", 27, campo::Bytes(1)},
        {"PLACA_NUMERO", 28, campo::Int32},
        {"NOME", 32, campo::Texto(30)},
        {"TELEFONE", 63, campo::Texto(20)},
        {"DATA_DEVOLUCAO", 84, campo::Texto(10)},
        {"RESERVADO2", 95, campo::Bytes(1)},
        {"ALINEA", 96, campo::Int32},
        {"CAMPO6", 100, campo::Int16},
        {"BANCO", 102, campo::Texto(4)},
        {"AGENCIA", 107, campo::Texto(5)},
        {"CONTA", 113, campo::Texto(12)},
        {"NUMERO_CHEQUE", 126, campo::Texto(12)},
        {"RESERVADO3", 139, campo::Bytes(1)},
        {"VALOR", 140, campo::Moeda},
        {"EMPRESA_RAZAO", 148, campo::Texto(38)},
        {"EMPRESA_CNPJ", 187, campo::Texto(20)},
        {"EMPRESA_ENDERECO", 208, campo::Texto(38)},
        {"EMPRESA_BAIRRO", 247, campo::Texto(20)},
        {"EMPRESA_CIDADE", 268, campo::Texto(20)},
        {"EMPRESA_UF", 289, campo::Texto(20)},
        {"EMPRESA_TELEFONE", 310, campo::Texto(20)},
        {"CAMPO19", 331, campo::Texto(10)},
        {"CAMPO20", 342, campo::Texto(5)},
    };
};
using RegChequeDevolvido = Registro<LayoutChequeDevolvido>;

// CHEQUES.CPF: by the issuer's document (the number × 10000).
struct LayoutIndiceCPFDevolvido {
    static constexpr int Tamanho = 12;
    static constexpr CampoRegistro Campos[] = {
        {"CPFCNPJ", 0, campo::Moeda},
        {"NUMERO", 8, campo::Int32},
    };
};
using RegIndiceCPFDevolvido = Registro<LayoutIndiceCPFDevolvido>;

// CHEQUES.PLC: by the plate's number, then its letters.
struct LayoutIndicePlacaDevolvido {
    static constexpr int Tamanho = 12;
    static constexpr CampoRegistro Campos[] = {
        {"PLACA_NUMERO", 0, campo::Int32},
        {"PLACA_LETRAS", 4, campo::Texto(3)},
        {"NUMERO", 8, campo::Int32},
    };
};
using RegIndicePlacaDevolvido = Registro<LayoutIndicePlacaDevolvido>;

// CONSULTAS.DAT of the outside consultation program (its DATA\ folder): one consultation each,
// ascending NUMERO. Only the fields the till reads are named; the rest are that program's.
struct LayoutConsultaCheckCheck {
    static constexpr int Tamanho = 756;
    static constexpr CampoRegistro Campos[] = {
        {"NUMERO", 0, campo::Int32},
        {"STATUS", 4, campo::UInt8},          // 0: usable
        {"RESERVADO1", 5, campo::Bytes(3)},
        {"DATA", 8, campo::Int32},            // day number
        {"HORA", 12, campo::Int32},           // minutes after midnight
        {"DATA_DEPOSITO", 16, campo::Int32},  // day number
        {"RESERVADO2", 20, campo::Bytes(8)},
        {"FUNCIONARIO", 28, campo::Texto(31)},
        {"FORMA_PAGAMENTO", 60, campo::Texto(21)},
        {"SERVICO_EXTERNO", 82, campo::Int16},
        {"TIPO_CONSULTA", 84, campo::Int32},
        {"RESERVADO3", 88, campo::Bytes(12)},
        {"RESULTADO", 100, campo::Int16},     // not 0: negative
        {"RESERVADO4", 102, campo::Bytes(2)},
        {"CPFCNPJ", 104, campo::Moeda},
        {"NOME", 112, campo::Texto(43)},
        {"VALOR", 156, campo::Moeda},
        {"BANCO", 164, campo::Int32},
        {"AGENCIA", 168, campo::Int32},
        {"CONTA", 172, campo::Texto(10)},
        {"CHEQUE", 183, campo::Texto(10)},
        {"TEL_RESIDENCIAL", 194, campo::Texto(10)},
        {"TEL_COMERCIAL", 205, campo::Texto(10)},
        {"RESERVADO5", 216, campo::Bytes(11)},
        {"AUXILIAR", 227, campo::Texto(10)},
        {"PROP_RESIDENCIAL", 238, campo::Texto(40)},
        {"PROP_COMERCIAL", 279, campo::Texto(40)},
        {"RESERVADO6", 320, campo::Bytes(41)},
        {"CMC7", 361, campo::Texto(40)},
        {"END_RESIDENCIAL", 402, campo::Texto(80)},
        {"END_COMERCIAL", 483, campo::Texto(80)},
        {"RESERVADO7", 564, campo::Bytes(162)},
        {"PLACA", 726, campo::Texto(8)},
        {"VEICULO", 735, campo::Texto(20)},
    };
};
using RegConsultaCheckCheck = Registro<LayoutConsultaCheckCheck>;

// CHEQUES_PDV.DAT of the PDV folder: cheques received outside a sale, entered into a shift;
// ascending CAIXA.
struct LayoutChequeRelacionado {
    static constexpr int Tamanho = 152;
    static constexpr CampoRegistro Campos[] = {
        {"CAIXA", 0, campo::Int32},
        {"VALOR", 4, campo::Moeda},
        {"BANCO", 12, campo::Texto(8)},
        {"AGENCIA", 21, campo::Texto(8)},
        {"CONTA", 30, campo::Texto(10)},
        {"NUMERO", 41, campo::Texto(10)},
        {"CPFCNPJ", 52, campo::Texto(20)},
        {"NOME", 73, campo::Texto(45)},
        {"TELEFONE", 119, campo::Texto(20)},
        {"DATA_DEPOSITO", 140, campo::Texto(10)},  // DD/MM/YYYY
        {"RESERVADO", 151, campo::Bytes(1)},
    };
};
using RegChequeRelacionado = Registro<LayoutChequeRelacionado>;
