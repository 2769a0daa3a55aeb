#pragma once
// The Habilis system's quote tables as it leaves them in the server database, for the tests that
// sell its quotes.
#include <QString>

// The quotes, one row per card.
inline QString TabelaOrcamentosHabilis() {
    return QStringLiteral("CREATE TABLE HABILIS_ORCAMENTO (GRID BIGINT NOT NULL PRIMARY KEY, DATA INTEGER, HORA INTEGER, "
                          "PLACA VARCHAR(10), VEICULO VARCHAR(50), STATUS CHAR(1) DEFAULT 'A', CARTAO VARCHAR(40), "
                          "INDEXFIELD_CUPOM_MAIN INTEGER DEFAULT 0, BLOQUEADO_PDV INTEGER DEFAULT 0, "
                          "HODOMETRO NUMERIC(12,3) DEFAULT 0, CPF_CNPJ VARCHAR(14))");
}

// The quotes' products and fuelings, without the columns only the panel's texts read.
inline QString TabelaProdutosOrcamentoHabilis() {
    return QStringLiteral("CREATE TABLE HABILIS_ORCAMENTO_PRODUTO (GRID BIGINT NOT NULL PRIMARY KEY, ORCAMENTO BIGINT, "
                          "PRODUTO BIGINT, QUANTIDADE NUMERIC(12,4), PRECO_UNIT NUMERIC(12,3), VALOR NUMERIC(12,3) DEFAULT 0, "
                          "VLR_DESC_PRODUTO NUMERIC(12,2) DEFAULT 0, HORA INTEGER DEFAULT 0, CANCELAR CHAR(1) DEFAULT 'F', "
                          "INDEXFIELD_PEMUAUT INTEGER DEFAULT 0, BICO INTEGER DEFAULT 0)");
}
