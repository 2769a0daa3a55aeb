// Sale document tables of the server database and the steps that create and upgrade them.
#include "data/schema/passos.h"

#include "data/schema/executor_esquema.h"

using namespace esquema;

const char* const TextoProcessamentoCupom =
    "Atualizando tabela de cupom (criação de novo campo), aguarde...\r"
    "(ESTE PROCESSO PODE DEMORAR ALGUNS MINUTOS E NÃO DEVE SER INTERROMPIDO)";

namespace {

const DefTabela CUPOM_MAIN{
    "CUPOM_MAIN",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("CLIENT_POST", "NUMERIC(12,0)", true, "0"),
        col("SERVER_FLUSH", "NUMERIC(12,0)", true, "0"),
        col("IDCOPIA", "INTEGER", true, "0"),
        col("CANCELADO", "CHAR(1)", true, "'F'", true),
        col("MOTIVO_NAO_CANC", "INTEGER", true, "0"),
        col("SYNC", "NUMERIC(14,0)", true, "0"),
        col("DATA", "INTEGER", true, "0"),
        col("HORA", "INTEGER", true, "0"),
        col("COD_CAIXA", "INTEGER", true, "0"),
        col("NUMERO_COO", "INTEGER", true, "0"),
        col("NUMERO_CCF", "INTEGER", true, "0"),
        col("NUMERO_GNF", "INTEGER", true, "0"),
        col("GT_INICIAL", "NUMERIC(14,0)", true, "0"),
        col("GT_FINAL", "NUMERIC(14,0)", true, "0"),
        col("DATA_MOVIMENTO", "INTEGER", true, "0"),
        col("NUMERO_REDUCAO", "INTEGER", true, "0"),
        col("NUMERO_SERIE_ECF", "VARCHAR(30)"),
        col("CLIENTE_NOME", "VARCHAR(50)"),
        col("CLIENTE_COD", "INTEGER", NN),
        col("CLIENTE_CODPEMU", "INTEGER", NN),
        col("CPFCNPJ", "VARCHAR(14)"),
        col("PLACA", "VARCHAR(12)"),
        col("IE", "VARCHAR(14)"),
        col("ODOMETRO", "NUMERIC(12,0)", true, "0"),
        col("VENDEDOR_COD", "INTEGER", true, "0"),
        col("VENDEDOR_CODPEMU", "INTEGER", true, "0"),
        col("OPERADOR_CODPEMU", "INTEGER", true, "0"),
        col("DESCACRES", "NUMERIC(14,2)", true, "0"),
        col("TOTAL", "NUMERIC(14,2)", true, "0"),
        col("ASSOCIADO_COD", "INTEGER", true, "0"),
        col("FROTA_COD_TRANSACAO", "NUMERIC(14,0)", true, "0"),
        col("DADOS_ADICIONAIS", "VARCHAR(160)"),
        col("CHECKSUM", "VARCHAR(10)"),
        col("NUMERO_SERIED", "INTEGER", true, "0"),
        col("CONSUMIDOR_ID", "INTEGER", true, "0"),
        col("CUPOM_ORIGEM", "INTEGER", true, "0"),
        col("SENHA_PAINEL", "INTEGER"),
        col("DATAHORA_ULTIMA_ALTERACAO", "NUMERIC(14,0)", true, "0"),
        col("OUTROS_DADOS_ADICIONAIS", "NUMERIC(14,0)", true, "0"),
    },
    {{"CUPOM_MAIN", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela CUPOM_PGTO{
    "CUPOM_PGTO",
    {
        col("INDEXFIELD_CUPOM_MAIN", "INTEGER", NN),
        col("SEQ", "INTEGER", NN),
        col("FORMAPG_COD", "INTEGER", NN),
        col("FORMAPG_CODPEMU", "INTEGER", NN),
        col("DATA_DEPOSITO", "INTEGER", NN),
        col("VALOR", "NUMERIC(14,2)", NN),
        col("DADOS_ADICIONAIS", "VARCHAR(300)"),
        col("SITEF_NSU", "VARCHAR(6)"),
        col("SITEF_MOD_C100", "VARCHAR(6)"),
        col("SITEF_AUTORIZACAO", "VARCHAR(15)"),
        col("SITEF_BIN", "VARCHAR(6)"),
        col("VERUZID_CODPEMUVEND", "INTEGER", true, "0"),
    },
    {},
};

const DefTabela CUPOM_ITENS{
    "CUPOM_ITENS",
    {
        col("INDEXFIELD_CUPOM_MAIN", "INTEGER", NN),
        col("CANCELADO", "CHAR(1)", true, "'F'", true),
        col("CANCELADO_ANDAMENTO", "CHAR(1)", true, "'F'", true),
        col("NUMERO_SERIE_ECF", "VARCHAR(30)"),
        col("NUMERO_ITEM", "INTEGER", true, "0"),
        col("VENDEDOR_CODPEMU", "INTEGER", true, "0"),
        col("TIPOITEM", "CHAR(1)", true, "'0'", true),
        col("BICO_COD", "INTEGER", true, "-1"),
        col("BICO_CODPEMU", "INTEGER", true, "-1"),
        col("PRODUTO_COD", "INTEGER", true, "0"),
        col("PRODUTO_CODPEMU", "INTEGER", true, "0"),
        col("PRODUTO_UNMEDIDA", "INTEGER", true, "0"),
        col("PRODUTO_CODBARRAS", "NUMERIC(14,0)", true, "0"),
        col("PRODUTO_DESC", "VARCHAR(50)"),
        col("PRODUTO_FIGURACAO", "VARCHAR(60)"),
        col("ALIQUOTA_ICMS", "NUMERIC(5,2)", true, "0"),
        col("ICMSST", "CHAR(1)", true, "'F'", true),
        col("ISENTO", "CHAR(1)", true, "'F'", true),
        col("NAO_INCIDENCIA", "CHAR(1)", true, "'F'", true),
        col("PRECO_TABELA", "NUMERIC(12,3)", true, "0"),
        col("PRECO_VENDA", "NUMERIC(12,3)", true, "0"),
        col("PRECO_CUSTO", "NUMERIC(12,4)", true, "0"),
        col("QUANTIDADE", "NUMERIC(14,3)", true, "0"),
        col("DESCACRES_ITEM", "NUMERIC(12,2)", true, "0"),
        col("TOTAL", "NUMERIC(14,2)", true, "0"),
        col("AUTOMACAO_QDE", "NUMERIC(12,3)", true, "0"),
        col("AUTOMACAO_HORA", "INTEGER", true, "0"),
        col("AUTOMACAO_DATA", "INTEGER", true, "0"),
        col("AUTOMACAO_ENC", "NUMERIC(14,3)", true, "0"),
        col("CHAVE_ABAST", "NUMERIC(14,0)", true, "0"),
        col("INDEXFIELD_PEMUAUT", "INTEGER", true, "0"),
        col("CHECKSUM", "VARCHAR(10)"),
        col("STATUS_PRODUCAO_ITEM", "INTEGER", true, "0"),
        col("FCP_ALIQUOTA", "NUMERIC(5,2)", true, "0"),
        col("FCP_VALOR", "NUMERIC(14,2)"),
    },
    {},
};

const DefTabela CUPOM_ITENS_CARPRO{
    "CUPOM_ITENS_CARPRO",
    {
        col("INDEXFIELD_CUPOM_MAIN", "INTEGER", NN),
        col("NUMERO_ITEM", "INTEGER", true, "0"),
        col("CARACTERISTICA", "VARCHAR(50)"),
    },
    {},
};

const DefTabela CUPOM_CANCELADO_PEN{
    "CUPOM_CANCELADO_PEN",
    {
        col("INDEXFIELD_CUPOM_MAIN", "INTEGER", NN),
        col("NOME_MAQUINA", "VARCHAR(50)"),
    },
    {},
};

const DefTabela CUPOM_CANCELADO{
    "CUPOM_CANCELADO",
    {
        col("INDEXFIELD", "INTEGER", true, "0"),
        col("INDEXFIELD_CUPOM", "INTEGER", NN),
        col("COD_CAIXA", "INTEGER", true, "0"),
        // Identifiers hold 31 characters: the longer name the column was always written with
        // stands for this one.
        col("RESPONSAVEL_CANCELAMENTO_CODPEM", "INTEGER", NN),
        col("DATAHORA_CANCELAMENTO", "NUMERIC(14,0)", NN),
        col("IDCOPIA", "INTEGER", NN),
        col("NUM_SERIE_ECF", "VARCHAR(30)", NN),
        col("NUMERO_ITEM", "INTEGER", true, "0"),
        col("NOME_MAQUINA", "VARCHAR(30)", NN),
        col("TIPOITEM", "CHAR(1)", true, "'0'", true),
        col("BICO_CODPEMU", "INTEGER", true, "-1"),
        col("PRODUTO_CODPEMU", "INTEGER", true, "0"),
        col("PRECO_VENDA", "NUMERIC(12,3)", true, "0"),
        col("QUANTIDADE", "NUMERIC(14,3)", true, "0"),
        col("VALOR", "NUMERIC(14,2)", NN),
        col("MOTIVO_CANCELAMENTO", "VARCHAR(160)", NN),
        col("OBS", "VARCHAR(160)", NN),
        col("CLIENTE_NOME", "VARCHAR(50)"),
        col("CPFCNPJ", "VARCHAR(14)"),
    },
    {},
};

const DefTabela CUPOM_TROCO{
    "CUPOM_TROCO",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("COD_CAIXA", "INTEGER", NN),
        col("CODPEMU_RESPONSAVEL", "INTEGER", true, "0"),
        col("COD_RESPONSAVEL", "INTEGER", true, "0"),
        col("COD_TIPO_TROCO", "INTEGER", NN),
        col("COD_AUX_TIPOTROCO", "INTEGER", NN),
        col("DATA_HORA", "NUMERIC(14,0)", NN),
        col("DATA_DEPOSITO", "INTEGER"),
        col("VALOR", "NUMERIC(14,2)", true, "0"),
        col("OBSERVACAO", "VARCHAR(128)"),
    },
    {},
};

const DefTabela CONSUMIDOR_CUPOM{
    "CONSUMIDOR_CUPOM",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("IDENTIFICACAO", "VARCHAR(20)", NN),
        col("ESTRANGEIRO", "CHAR(1)", NN),
        col("TIPO_DOC_ESTRANGEIRO", "VARCHAR(20)"),
        col("INSCRICAO_ESTADUAL", "NUMERIC(14)"),
        col("NOME", "VARCHAR(60)"),
        col("PLACA", "VARCHAR(10)"),
        col("EMAIL", "VARCHAR(100)"),
        col("ENDERECO_TIPO", "VARCHAR(10)"),
        col("ENDERECO_LOGRADOURO", "VARCHAR(50)"),
        col("ENDERECO_NUMERO", "VARCHAR(10)"),
        col("ENDERECO_COMPLEMENTO", "VARCHAR(50)"),
        col("ENDERECO_BAIRRO", "VARCHAR(50)"),
        col("ENDERECO_CIDADE", "VARCHAR(50)"),
        col("ENDERECO_UF", "VARCHAR(2)"),
        col("ENDERECO_CEP", "VARCHAR(10)"),
    },
    {
        {"PK_CONSUMIDOR_CUPOM", "PRIMARY KEY (INDEXFIELD)"},
        {"UNQ_CONSUMIDOR_CUPOM", "UNIQUE (IDENTIFICACAO, ESTRANGEIRO)"},
    },
};

// The copies kept when the issue of a document's electronic form timed out.
const DefTabela CUPOM_MAIN_TIMEOUT{
    "CUPOM_MAIN_TIMEOUT",
    CUPOM_MAIN.colunas,
    {{"CUPOM_MAIN_TIMEOUT", "PRIMARY KEY (INDEXFIELD)"}},
};
const DefTabela CUPOM_ITENS_TIMEOUT{
    "CUPOM_ITENS_TIMEOUT",
    copieColunas(CUPOM_ITENS.colunas, "INDEXFIELD_CUPOM_MAIN_TIMEOUT", {"STATUS_PRODUCAO_ITEM"}),
    {},
};
const DefTabela CUPOM_PGTO_TIMEOUT{
    "CUPOM_PGTO_TIMEOUT",
    copieColunas(CUPOM_PGTO.colunas, "INDEXFIELD_CUPOM_MAIN_TIMEOUT"),
    {},
};

// "Comando SQL para criação de novo campo "SENHA_PAINEl" ...": the text the system has always
// shown, small l and two blanks included.
Falha falhaSenhaPainel(const char* tabela) {
    return falhaInteira(QString::fromUtf8("Comando SQL para criação de novo campo \"SENHA_PAINEl\" "
                                          "na tabela \"%1\"  NÃO foi executado!\rEntre em contato "
                                          "com a Pemu Sistemas para maiores informações")
                            .arg(QLatin1String(tabela)));
}

Correcao preencha(const QString& tabela, const QString& coluna, const QString& valor,
                  const QString& processamento = {}) {
    Correcao x = preenchaNulos(tabela, coluna, valor);
    x.processamento = processamento;
    return x;
}

// Indexes that cost a page write on every row of a sale and serve no query: dropped from a
// table that still has them (only when they are the table's, and a drop the engine refuses
// leaves them, costing speed only).
Acao retireIndices(const QString& tabela, const QStringList& nomes) {
    return especial([tabela, nomes](ExecutorEsquema& ex) {
        for (const QString& nome : nomes)
            if (ex.indiceExiste(tabela, nome)) ex.executeSilencioso(QStringLiteral("DROP INDEX ") + nome);
        return true;
    });
}

Falha falhaIndiceCOO() { return falha("criação de índice", "CUPOM_MAIN_COO", " na tabela \"CUPOM_MAIN\""); }

Passo passoCupomMain() {
    const QString T = CUPOM_MAIN.nome;
    const Falha tabelaCupom = falha("criação de nova tabela", T);
    const Falha genSenha =
        falha("criação de generator", "CREATE GEN_SENHA_PAINEL", " na tabela CUPOM_MAIN");
    const Falha indiceI6 = falha("criação de índice", "CUPOM_MAIN_I6", " na tabela \"CUPOM_MAIN\"");
    const QString processamento = QString::fromUtf8(TextoProcessamentoCupom);

    // The order-call number of an older row: the last digit of its copy id followed by the last
    // two digits of its COO, for COOs of two digits or more (IDCOPIA 3, COO 1234: 334).
    Correcao senhaPainel = correcao(
        QStringLiteral("UPDATE CUPOM_MAIN SET SENHA_PAINEL = ABS(MOD(IDCOPIA, 10)) * 100 + "
                       "ABS(MOD(NUMERO_COO, 100)) WHERE NUMERO_COO >= 10 OR NUMERO_COO <= -10"),
        ModoCorrecao::DesfazColuna);
    senhaPainel.falha = falha("exclusão do campo", "SENHA_PAINEL", " na tabela \"CUPOM_MAIN\"");

    // The key walked from its end: a till's last document is the first of its rows met there, never
    // a sort of every document stored.
    Acao ultimos = indiceSondado("CUPOM_MAIN_I7", {"INDEXFIELD"},
                                 falha("criação de novo indice", "CUPOM_MAIN_I7", " na tabela \"CUPOM_MAIN\""));
    ultimos.descendente = true;

    Passo p{5, {}, BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(
        CUPOM_MAIN,
        {
            generator("CUPOM_G1", falha("criação de nova tabela", "CREATE CUPOM_G1"), 10000000),
            generator("GEN_SENHA_PAINEL", genSenha),
            indice("CUPOM_MAIN_I2", {"DATA"}),
            indice("CUPOM_MAIN_I3", {"DATA_MOVIMENTO"}),
            indice("CUPOM_MAIN_I4", {"COD_CAIXA"}),
            indice("CUPOM_MAIN_I5", {"SERVER_FLUSH"}),
            indice("CUPOM_MAIN_I6", {"HORA"}, indiceI6),
            indice("CUPOM_MAIN_COO", {"NUMERO_COO"}, falhaIndiceCOO()),
            ultimos,
        },
        {
            coluna("CLIENT_POST", tabelaCupom, {preencha(T, "CLIENT_POST", "1")}),
            coluna("SERVER_FLUSH", tabelaCupom, {preencha(T, "SERVER_FLUSH", "1")}),
            coluna("NUMERO_SERIED", tabelaCupom, {preencha(T, "NUMERO_SERIED", "0")}),
            coluna("MOTIVO_NAO_CANC", tabelaCupom,
                   {preencha(T, "MOTIVO_NAO_CANC", "0", processamento)}),
            coluna("CONSUMIDOR_ID", tabelaCupom),
            coluna("CUPOM_ORIGEM", tabelaCupom, {preencha(T, "CUPOM_ORIGEM", "0")}),
            coluna("SENHA_PAINEL", falhaSenhaPainel("CUPOM_MAIN"), {senhaPainel}),
            generator("GEN_SENHA_PAINEL", genSenha),
            indiceSondado("CUPOM_MAIN_I6", {"HORA"}, indiceI6),
            // The primary key's own index already serves the key.
            retireIndices(T, {QStringLiteral("CUPOM_MAIN_I1")}),
            ultimos,
            coluna("DATAHORA_ULTIMA_ALTERACAO",
                   falha("criação do campo", "DATAHORA_ULTIMA_ALTERACAO", " na tabela CUPOM_MAIN")),
            coluna("OUTROS_DADOS_ADICIONAIS", tabelaCupom,
                   {preencha(T, "OUTROS_DADOS_ADICIONAIS", "0", processamento)}),
        }));
    return p;
}

Passo passoCupomPgto() {
    const QString T = CUPOM_PGTO.nome;
    const Falha indiceI2 = falha("criação de novo indice", "CUPOM_PGTO_I2");
    Acao i2Sondado = indiceSondado("CUPOM_PGTO_I2", {"FORMAPG_COD"}, indiceI2);
    i2Sondado.processamento =
        QString::fromUtf8("Atualizando tabela de pagamentos (criação de índice), aguarde...");

    Passo p{6, {}, BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(
        CUPOM_PGTO,
        {
            indice("CUPOM_PGTO_I1", {"INDEXFIELD_CUPOM_MAIN"}),
            indice("CUPOM_PGTO_I2", {"FORMAPG_COD"}, indiceI2),
        },
        {
            coluna("VERUZID_CODPEMUVEND"),
            coluna("SITEF_NSU", {}, {preencha(T, "SITEF_NSU", "''")}),
            coluna("SITEF_MOD_C100", {}, {preencha(T, "SITEF_MOD_C100", "''")}),
            coluna("SITEF_AUTORIZACAO", {}, {preencha(T, "SITEF_AUTORIZACAO", "''")}),
            coluna("SITEF_BIN", {}, {preencha(T, "SITEF_BIN", "''")}),
            tipoColuna("DADOS_ADICIONAIS", "VARCHAR", 300, "VARCHAR(300)",
                       falha("alteração da tabela", T)),
            i2Sondado,
        }));
    return p;
}

Passo passoCupomItens() {
    const QString T = CUPOM_ITENS.nome;
    const Falha tabelaItens = falha("criação de nova tabela", T);

    Passo p{7, {}, BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(
        CUPOM_ITENS,
        {
            indice("CUPOM_ITENS_I1", {"INDEXFIELD_CUPOM_MAIN"}),
        },
        {
            coluna("BICO_COD", tabelaItens, {preencha(T, "BICO_COD", "-1")}),
            coluna("BICO_CODPEMU", tabelaItens, {preencha(T, "BICO_CODPEMU", "-1")}),
            coluna("INDEXFIELD_PEMUAUT", tabelaItens, {preencha(T, "INDEXFIELD_PEMUAUT", "0")}),
            // No query looks items up by product or seller: each item row kept two more index pages.
            retireIndices(T, {QStringLiteral("CUPOM_ITENS_I2"), QStringLiteral("CUPOM_ITENS_I3")}),
            coluna("FCP_ALIQUOTA", tabelaItens),
            coluna("FCP_VALOR", tabelaItens),
            coluna("STATUS_PRODUCAO_ITEM",
                   falha("criação de novo campo", "STATUS_PRODUCAO_ITEM", " na tabela \"CUPOM_ITENS\""),
                   {
                       correcao("UPDATE CUPOM_ITENS SET STATUS_PRODUCAO_ITEM = 0 "
                                "WHERE STATUS_PRODUCAO_ITEM IS NULL AND CANCELADO = 'F'"),
                       correcao("UPDATE CUPOM_ITENS SET STATUS_PRODUCAO_ITEM = 9 "
                                "WHERE STATUS_PRODUCAO_ITEM IS NULL AND CANCELADO = 'T'"),
                   }),
        }));
    return p;
}

Passo passoCupomItensCarPro() {
    Passo p{8, {}, BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(CUPOM_ITENS_CARPRO,
                             {
                                 indice("CUPOM_ITENS_CARPRO_I1", {"INDEXFIELD_CUPOM_MAIN"}),
                                 indice("CUPOM_ITENS_CARPRO_I2", {"NUMERO_ITEM"}),
                             }));
    return p;
}

Passo passoCupomCanceladoPen() {
    Passo p{9, {}, BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(CUPOM_CANCELADO_PEN));
    return p;
}

Passo passoCupomCancelado() {
    const QString T = CUPOM_CANCELADO.nome;
    const Falha tabelaCancelado = falha("criação de nova tabela", T);
    auto adicione = [&](const char* nome, const char* valor) {
        return coluna(nome, tabelaCancelado, {preencha(T, nome, valor)});
    };

    Passo p{10, {}, BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(CUPOM_CANCELADO,
                             {
                                 generator("CUPOM_CANCELADO_G1"),
                                 indice("CUPOM_CANCELADO_I1", {"INDEXFIELD_CUPOM"}),
                                 indice("CUPOM_CANCELADO_I2", {"COD_CAIXA"}),
                                 indice("CUPOM_CANCELADO_I3", {"INDEXFIELD"}),
                             },
                             {
                                 generator("CUPOM_CANCELADO_G1"),
                                 adicione("INDEXFIELD", "0"),
                                 adicione("OBS", "''"),
                                 adicione("NUMERO_ITEM", "0"),
                                 adicione("NOME_MAQUINA", "''"),
                                 adicione("TIPOITEM", "'0'"),
                                 adicione("BICO_CODPEMU", "-1"),
                                 adicione("PRODUTO_CODPEMU", "0"),
                                 adicione("PRECO_VENDA", "0"),
                                 adicione("QUANTIDADE", "0"),
                             }));
    return p;
}

Passo passoCupomTimeout() {
    const QString processamento = QString::fromUtf8(TextoProcessamentoCupom);
    auto campoMainTimeout = [](const char* nome) {
        return falha("criação do campo", nome, " na tabela CUPOM_MAIN_TIMEOUT");
    };
    const Falha tabelaItens = falha("criação de nova tabela", "CUPOM_ITENS_TIMEOUT");

    Passo p{19, "AtualizeTabelasCupomTimeout", BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(
        CUPOM_MAIN_TIMEOUT,
        {
            indice("CUPOM_MAIN_TIMEOUT_I1", {"INDEXFIELD"}),
            indice("CUPOM_MAIN_TIMEOUT_I2", {"DATA"}),
            indice("CUPOM_MAIN_TIMEOUT_I3", {"DATA_MOVIMENTO"}),
            indice("CUPOM_MAIN_TIMEOUT_I4", {"COD_CAIXA"}),
            indice("CUPOM_MAIN_TIMEOUT_I5", {"SERVER_FLUSH"}),
        },
        {
            coluna("SENHA_PAINEL", falhaSenhaPainel("CUPOM_MAIN_TIMEOUT")),
            coluna("DATAHORA_ULTIMA_ALTERACAO", campoMainTimeout("DATAHORA_ULTIMA_ALTERACAO")),
            coluna("OUTROS_DADOS_ADICIONAIS", campoMainTimeout("OUTROS_DADOS_ADICIONAIS"),
                   {preencha("CUPOM_MAIN_TIMEOUT", "OUTROS_DADOS_ADICIONAIS", "0", processamento)}),
        }));
    p.itens.push_back(tabela(CUPOM_ITENS_TIMEOUT,
                             {indice("CUPOM_ITENS_TIMEOUT_I1", {"INDEXFIELD_CUPOM_MAIN_TIMEOUT"})},
                             {
                                 coluna("FCP_ALIQUOTA", tabelaItens),
                                 coluna("FCP_VALOR", tabelaItens),
                             }));
    p.itens.push_back(tabela(
        CUPOM_PGTO_TIMEOUT,
        {
            indice("CUPOM_PGTO_TIMEOUT_I1", {"INDEXFIELD_CUPOM_MAIN_TIMEOUT"}),
            indice("CUPOM_PGTO_TIMEOUT_I2", {"FORMAPG_COD"},
                   falha("criação de novo indice", "CUPOM_PGTO_TIMEOUT_I2")),
        }));
    return p;
}

Passo passoCupomTroco() {
    Passo p{27, "AtualizeTabelaCupomTroco", BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(CUPOM_TROCO, {
                                              indice("CUPOM_TROCO_I1", {"INDEXFIELD"}),
                                              indice("CUPOM_TROCO_I2", {"COD_CAIXA"}),
                                          }));
    return p;
}

Passo passoConsumidorCupom() {
    Passo p{55, "AtualizeTabelaConsumidorCupom", BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(
        CONSUMIDOR_CUPOM,
        {
            generator("GEN_CONSUMIDOR_CUPOM",
                      falha("criação de novo generator", "GEN_CONSUMIDOR_CUPOM")),
            indice("IDX_CONSUMIDOR_CUPOM_I1", {"IDENTIFICACAO"},
                   falha("criação do índice", "IDX_CONSUMIDOR_CUPOM_I1(IDENTIFICACAO)")),
            indice("IDX_CONSUMIDOR_CUPOM_I2", {"ESTRANGEIRO"},
                   falha("criação do índice", "IDX_CONSUMIDOR_CUPOM_I2(ESTRANGEIRO)")),
        }));
    return p;
}

// Every store of a printer coupon first looks for the coupon by its number, so that a store
// interrupted earlier is completed instead of doubled: without this index that lookup reads the
// whole table. A new table has it from its creation; an older one receives it in a step after
// all others, so that a database of any age gets it.
Passo passoCupomMainNumero() {
    Acao i = indiceSondado("CUPOM_MAIN_COO", {"NUMERO_COO"}, falhaIndiceCOO());
    i.processamento = QString::fromUtf8("Atualizando tabela de cupons (criação de índice), aguarde...");
    Passo p{1000, {}, BancoEsquema::Servidor, nullptr, {}};
    p.itens.push_back(tabela(CUPOM_MAIN, {i}, {i}));
    return p;
}

}  // namespace

std::vector<Passo> PassosTabelasVenda() {
    return {passoCupomMain(),        passoCupomPgto(),      passoCupomItens(),
            passoCupomItensCarPro(), passoCupomCanceladoPen(), passoCupomCancelado(),
            passoCupomTimeout(),     passoCupomTroco(),     passoConsumidorCupom(),
            passoCupomMainNumero()};
}
