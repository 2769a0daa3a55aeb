// What the sale exchanges with partner programmes (loyalty, cashback, distributor card,
// discounts, CRM, digital wallet), the handheld card terminals' sessions and transactions, and
// the quotes and mappings of the neighbouring Habilis system, in the server database.
#include "data/schema/passos.h"

#include "data/regs_flags.h"
#include "data/schema/executor_esquema.h"

using namespace esquema;

namespace {

inline constexpr bool DB = true;  // database default character set

// ------------------------------------------------------------------ partner programmes

const DefTabela ZTODINT_MAIN{
    "ZTODINT_MAIN",
    {
        col("INDEXFIELD", "INTEGER", true, "0"),
        col("DATA_HORA", "NUMERIC(12,0)", true, "0"),
        col("ID_PART", "VARCHAR(20)"),
        col("PDV_NAME", "VARCHAR(20)"),
        col("COD_CAIXA", "INTEGER", true, "0"),
        col("VALOR", "NUMERIC(12,2)", true, "0"),
        col("QDE", "NUMERIC(12,2)", true, "0"),
        col("VENDEDOR_CODPEMU", "INTEGER", true, "0"),
        col("NSU", "VARCHAR(40)"),
        col("CHECKSUM", "VARCHAR(16)"),
        col("CUPOM_MAIN_ID", "INTEGER", true, "0"),
    },
    {{"PK_ZTODINT_MAIN", "PRIMARY KEY (INDEXFIELD, DATA_HORA)"}},
};

const DefTabela ZTODINT_ITENS{
    "ZTODINT_ITENS",
    {
        col("ZTODINT_MAIN_ID", "INTEGER", true, "0"),
        col("TIPO_ITEM", "CHAR(1)", true, "'0'", DB),
        col("IDENTIFICADOR", "VARCHAR(20)"),
        col("CODIGO_PROMOCAO", "VARCHAR(10)"),
        col("QUANTIDADE", "NUMERIC(12,2)", true, "0"),
        col("TOTAL", "NUMERIC(12,2)", true, "0"),
        col("PONTOS_POR_REAL", "NUMERIC(12,2)", true, "0"),
        col("PONTOS_APURADOS", "INTEGER", true, "0"),
    },
    {{"ZTODINT_ITENS", "PRIMARY KEY (ZTODINT_MAIN_ID, TIPO_ITEM, IDENTIFICADOR)"}},
};

const DefTabela NSU_TRANS_CORRENTISTA{
    "NSU_TRANS_CORRENTISTA",
    {
        col("NSU", "VARCHAR(50)"),
        col("PDV", "INTEGER", true, "0"),
        col("TIPO_TRANSACAO", "INTEGER", true, "0"),
        col("AUTORIZACAO", "VARCHAR(20)"),
        col("VALOR", "NUMERIC(12,2)", true, "0"),
        col("MODELO", "INTEGER", true, "0"),
        col("SERIE", "VARCHAR(20)"),
        col("NUMERO", "INTEGER", true, "0"),
        col("CHAVE", "VARCHAR(44)"),
    },
    {},
};

const DefTabela NSU_TRANS_CORRENTISTA_ITENS{
    "NSU_TRANS_CORRENTISTA_ITENS",
    {
        col("NSU", "VARCHAR(50)"),
        col("BICO_LMC", "INTEGER", true, "0"),
        col("CODIGO_ABAST", "INTEGER", true, "0"),
        col("TIPO_CPS", "INTEGER"),
        col("PRODUTO_CODPEMU", "INTEGER"),
        col("SEQ", "INTEGER", true, "0"),
        col("QUANTIDADE", "NUMERIC(14,3)"),
        col("VALOR_UNITARIO", "NUMERIC(14,3)"),
        col("VALOR_TOTAL", "NUMERIC(14,2)"),
        col("COD_OPERADOR", "INTEGER", true, "0"),
        col("CPF_OPERADOR", "NUMERIC(14,0)"),
    },
    {},
};

const DefTabela SCANNTECH_DESC{
    "SCANNTECH_DESC",
    {
        col("NUMERO_DO_ITEM", "INTEGER", NN),
        col("CHAVE_ACESSO", "VARCHAR(44)", NN),
        col("PRODUTO_CODPEMU", "INTEGER", true, "0"),
        col("VALOR_DESCONTO", "NUMERIC(14,2)"),
        col("QTD_DESCONTO", "NUMERIC(14,2)", true, "0"),
    },
    {},
};

const DefTabela CRMTRN_MAIN{
    "CRMTRN_MAIN",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("DATAHORA_CRIACAO", "NUMERIC(14,0)", true, "0"),
        col("DATAHORA_POST", "NUMERIC(14,0)", true, "0"),
        col("NSU", "VARCHAR(20)"),
        col("TRN_DATA", "VARCHAR(4096)"),
        col("SERVER_RESULT", "VARCHAR(200)"),
        col("SERVER_POST_ID", "INTEGER", true, "0"),
    },
    {{"PK_CRMTRN_MAIN", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela CRM_CACHE{
    "CRM_CACHE",
    {
        col("CARTAO_ID", "INTEGER", NN),
        col("DATAHORA_ULT_CONS", "NUMERIC(14,0)", true, "0"),
        col("NOME", "VARCHAR(40)"),
        col("CARTAO_AUXILIAR", "VARCHAR(20)"),
        col("CPFCNPJ", "NUMERIC(14,0)", true, "0"),
        col("EMAIL", "VARCHAR(80)"),
    },
    {{"PK_CRM_CACHE", "PRIMARY KEY (CARTAO_ID)"}},
};

const DefTabela CRM_CACHE_CARTBIO{
    "CRM_CACHE_CARTBIO",
    {col("CARTAO_ID", "INTEGER", NN), col("IDENTIFICACAO", "VARCHAR(20)"), col("BIOMETRIA", "VARCHAR(2024)")},
    {},
};

const DefTabela BEBLUE_TRANSACOES_MAIN{
    "BEBLUE_TRANSACOES_MAIN",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("DATAHORA_CRIACAO", "NUMERIC(14,0)", NN),
        col("CUPOMMAIN_ID", "INTEGER", NN),
        col("TIPO_OPERACAO", "INTEGER", true, "0"),
        col("SALE_ID", "VARCHAR(50)", true, "''"),
        col("STATUS", "VARCHAR(50)", true, "''"),
        col("NSU", "VARCHAR(50)", true, "''"),
        col("STATUS_PEMU", "INTEGER", true, "0"),
    },
    {{"PK_BEBLUE_TRANSACOES_MAIN", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela BEBLUE_TRANSACOES_PGTOS{
    "BEBLUE_TRANSACOES_PGTOS",
    {
        col("BEBLUE_TRANSACOES_MAIN_ID", "INTEGER", NN),
        col("SEQ", "INTEGER", NN),
        col("FORMAPG_CODPEMU", "INTEGER", NN),
        col("TIPO", "VARCHAR(20)", true, "''"),
        col("VALOR", "NUMERIC(14,2)", NN),
        col("PAYMENT_ID", "VARCHAR(50)", true, "''"),
        col("NSU", "VARCHAR(50)", true, "''"),
        col("STATUS", "VARCHAR(20)", true, "''"),
    },
    {{"PK_BEBLUE_TRANSACOES_PGTOS", "PRIMARY KEY (BEBLUE_TRANSACOES_MAIN_ID, SEQ)"}},
};

const DefTabela CLUBPETRO_MAIN{
    "CLUBPETRO_MAIN",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("DELETED", "CHAR(1)", NN, "", DB),
        col("INDEXFIELD_CUPOM_MAIN", "INTEGER", NN),
        col("CPF_CNPJ", "NUMERIC(11)"),
        col("CARTAO", "VARCHAR(20)"),
        col("VENDEDOR", "INTEGER", NN),
        col("DATAHORA_PROCESSAMENTO", "NUMERIC(14)"),
    },
    {},
};

const DefTabela CLUBPETRO_ITENS{
    "CLUBPETRO_ITENS",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("INDEXFIELD_MAIN", "INTEGER", NN),
        col("DELETED", "CHAR(1)", NN, "", DB),
        col("COD_PRODUTO", "INTEGER", NN),
        col("COD_BICO", "INTEGER"),
        col("QUANTIDADE", "NUMERIC(11,3)"),
        col("TOTAL", "NUMERIC(11,3)"),
    },
    {},
};

// The order id: WIN1252 without a collation of its own (the type carries the clause).
const DefTabela CARTEIRADIGITAL_ITI_PEDIDO{
    "CARTEIRADIGITAL_ITI_PEDIDO",
    {
        col("INDEXFIELD", "VARCHAR(100) CHARACTER SET WIN1252", NN, "", DB),
        col("DELETED", "CHAR(1)", NN, "'F'", DB),
        col("DATAHORA_CRIACAO", "NUMERIC(14,0)", NN),
        col("CARRINHO_ID", "INTEGER", NN),
        col("VALOR", "NUMERIC(14,2)"),
        col("VALOR_DESCONTO", "NUMERIC(14,2)"),
        col("VALOR_PREMIO", "NUMERIC(14,2)"),
        col("STATUS", "VARCHAR(50)", true, "''"),
        col("TRANSACAO_ID", "VARCHAR(100)", true, "''"),
    },
    {{"PK_CARTEIRADIGITAL_ITI_PEDIDO", "PRIMARY KEY (INDEXFIELD)"}},
};

Passo passo(int numero, const char* rotina, bool EstadoMain::*condicao = nullptr) {
    return Passo{numero, QString::fromLatin1(rotina), BancoEsquema::Servidor, condicao, {}};
}

Acao indiceComo(const char* nome, QStringList colunas, const char* frase, const QString& sufixo = {}) {
    return indice(nome, colunas, falha(frase, nome, sufixo));
}

QString naTabela(const char* preposicao, const char* tabela) {
    return QStringLiteral(" %1 \"%2\"").arg(QLatin1String(preposicao), QLatin1String(tabela));
}

Passo passoDotz() {
    Passo p = passo(48, "AtualizeTabelasDotz", &EstadoMain::IntegracaoDotzAtiva);
    p.itens.push_back(tabela(ZTODINT_MAIN,
                             {
                                 generator("ZTODINT_G1"),
                                 indice("ZTODINT_MAIN_I0", {"INDEXFIELD"}),
                                 indice("ZTODINT_MAIN_I1", {"COD_CAIXA"}),
                                 indice("ZTODINT_MAIN_I2", {"DATA_HORA"}),
                             },
                             {coluna("CUPOM_MAIN_ID", falha("criação de novo campo na tabela", "ZTODINT_MAIN"))}));
    p.itens.push_back(tabela(ZTODINT_ITENS));
    return p;
}

Passo passoCartaoCorrentista() {
    const Falha tabelaNsu = falha("criação de nova tabela", "NSU_TRANS_CORRENTISTA");
    Acoes existe;
    for (const char* nome : {"TIPO_TRANSACAO", "AUTORIZACAO", "VALOR", "MODELO", "SERIE", "NUMERO", "CHAVE"})
        existe.push_back(coluna(nome, tabelaNsu));
    Passo p = passo(61, "AtualizeTabelasCartaoCorrentista");
    p.itens.push_back(tabela(NSU_TRANS_CORRENTISTA,
                             {indice("NSU_TRANS_CORRENTISTA_I1", {"NSU"}), indice("NSU_TRANS_CORRENTISTA_I2", {"PDV"})},
                             existe));
    p.itens.push_back(tabela(NSU_TRANS_CORRENTISTA_ITENS, {indice("NSU_TRANS_CORRENTISTA_ITENS_I1", {"NSU"})}));
    return p;
}

Passo passoScannTech() {
    Passo p = passo(66, "AtualizeTabelaScannTech", &EstadoMain::IntegracaoScannTechAtiva);
    p.itens.push_back(tabela(SCANNTECH_DESC, {
                                                 indiceComo("SCANNTECH_DESC_I1", {"NUMERO_DO_ITEM"}, "criação de indice"),
                                                 indiceComo("SCANNTECH_DESC_I2", {"CHAVE_ACESSO"}, "criação de indice"),
                                             }));
    return p;
}

Passo passoCRM() {
    const Falha tabelaCrm = falha("criação de nova tabela", "CRMTRN_MAIN");
    Acao postId = coluna("SERVER_POST_ID", tabelaCrm, {preenchaNulos("CRMTRN_MAIN", "SERVER_POST_ID", "0")});
    postId.seguintes = {indice("CRMTRN_MAIN_I3", {"SERVER_POST_ID"})};
    Passo p = passo(71, "AtualizeTabelasCRM");
    p.itens.push_back(tabela(CRMTRN_MAIN,
                             {
                                 generator("GEN_CRMTRN_MAIN", falha("criação de nova tabela", "GEN_CRMTRN_MAIN")),
                                 indice("CRMTRN_MAIN_I1", {"DATAHORA_POST"}),
                                 indice("CRMTRN_MAIN_I2", {"DATAHORA_CRIACAO"}),
                                 indice("CRMTRN_MAIN_I3", {"SERVER_POST_ID"}),
                             },
                             {coluna("SERVER_RESULT", tabelaCrm), postId}));
    p.itens.push_back(tabela(CRM_CACHE, {
                                            indice("CRM_CACHE_I1", {"CARTAO_ID"}),
                                            indice("CRM_CACHE_I2", {"CARTAO_AUXILIAR"}),
                                            indice("CRM_CACHE_I3", {"CPFCNPJ"}),
                                            indice("CRM_CACHE_I4", {"EMAIL"}),
                                        }));
    p.itens.push_back(tabela(CRM_CACHE_CARTBIO, {indice("CRM_CACHE_CARTBIO_I1", {"CARTAO_ID"})}));
    return p;
}

Passo passoBeBlue() {
    const QString paraMain = naTabela("para a nova tabela", "BEBLUE_TRANSACOES_MAIN");
    const QString paraPgtos = naTabela("para a nova tabela", "BEBLUE_TRANSACOES_PGTOS");
    auto indiceMain = [&](const char* nome, const char* coluna, bool sondado = false) {
        Acao a = indiceComo(nome, {coluna}, "criação de novo índice", paraMain);
        a.sondar = sondado;
        return a;
    };
    const Falha campoTipo = falha("criação de novo campo", "TIPO_OPERACAO", " na tabela \"BEBLUE_TRANSACOES_MAIN\"");
    Passo p = passo(76, "AtualizeTabelasBeBlue");
    p.itens.push_back(tabela(BEBLUE_TRANSACOES_MAIN,
                             {
                                 generator("BEBLUE_TRANSACOES_MAIN_G1",
                                           falha("criação de generator", "BEBLUE_TRANSACOES_MAIN_G1",
                                                 naTabela("na nova tabela", "BEBLUE_TRANSACOES_MAIN"))),
                                 indiceMain("BEBLUE_TRANSACOES_MAIN_I1", "CUPOMMAIN_ID"),
                                 indiceMain("BEBLUE_TRANSACOES_MAIN_I2", "SALE_ID"),
                                 indiceMain("BEBLUE_TRANSACOES_MAIN_I3", "DATAHORA_CRIACAO"),
                                 indiceMain("BEBLUE_TRANSACOES_MAIN_I4", "TIPO_OPERACAO"),
                             },
                             {
                                 coluna("TIPO_OPERACAO", campoTipo,
                                        {preenchaNulos("BEBLUE_TRANSACOES_MAIN", "TIPO_OPERACAO", "0",
                                                       ModoCorrecao::Verificada)}),
                                 indiceMain("BEBLUE_TRANSACOES_MAIN_I4", "TIPO_OPERACAO", true),
                             }));
    p.itens.push_back(tabela(BEBLUE_TRANSACOES_PGTOS,
                             {
                                 indiceComo("BEBLUE_TRANSACOES_PGTOS_I1", {"FORMAPG_CODPEMU"}, "criação de novo índice", paraPgtos),
                                 indiceComo("BEBLUE_TRANSACOES_PGTOS_I2", {"PAYMENT_ID"}, "criação de novo índice", paraPgtos),
                             }));
    return p;
}

Passo passoClubPetro() {
    auto geradorClub = [](const char* nome) {
        return generator(nome, falha("criação de nova tabela", QStringLiteral("CREATE GENERATOR ") + QLatin1String(nome)));
    };
    auto indiceClub = [](const char* nome, const char* coluna) {
        return indiceComo(nome, {coluna}, "criação do indíce");
    };
    Passo p = passo(80, "AtualizeTabelasClubPetro");
    p.itens.push_back(tabela(CLUBPETRO_MAIN, {
                                                 geradorClub("CLUBPETRO_MAIN_G1"),
                                                 indiceClub("CLUBPETRO_MAIN_I1", "INDEXFIELD"),
                                                 indiceClub("CLUBPETRO_MAIN_I2", "INDEXFIELD_CUPOM_MAIN"),
                                             }));
    p.itens.push_back(tabela(CLUBPETRO_ITENS, {
                                                  geradorClub("CLUBPETRO_ITENS_G1"),
                                                  indiceClub("CLUBPETRO_ITENS_I1", "INDEXFIELD"),
                                                  indiceClub("CLUBPETRO_ITENS_I2", "INDEXFIELD_MAIN"),
                                              }));
    return p;
}

Passo passoCarteiraDigitalIti() {
    const char* T = "CARTEIRADIGITAL_ITI_PEDIDO";
    Passo p = passo(83, "AtualizeTabelaCarteiraDigitalIti");
    p.itens.push_back(tabela(
        CARTEIRADIGITAL_ITI_PEDIDO,
        {
            generator("CARTEIRADIGITAL_ITI_PEDIDO_G1",
                      falha("criação de generator", "CARTEIRADIGITAL_ITI_PEDIDO_G1", naTabela("na nova tabela", T))),
            indiceComo("CARTEIRADIGITAL_ITI_PEDIDO_I1", {"CARRINHO_ID"}, "criação de novo índice",
                       naTabela("para a nova tabela", T)),
            indiceComo("CARTEIRADIGITAL_ITI_PEDIDO_I2", {"DATAHORA_CRIACAO"}, "criação de novo índice",
                       naTabela("para a nova tabela", T)),
        }));
    return p;
}

// ------------------------------------------------------------------ handheld terminals

const DefTabela VERUZID_MAIN{
    "VERUZID_MAIN",
    {col("INDEXFIELD", "VARCHAR(15)"), col("ULT_DATAHORA", "NUMERIC(14,0)", true, "0"), col("ULT_MENU", "VARCHAR(128)")},
    {{"PK_VERUZID_MAIN", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela VERUZID_FIELDS{
    "VERUZID_FIELDS",
    {col("INDEXFIELD", "VARCHAR(15)"), col("CAMPO", "VARCHAR(128)"), col("VALOR", "VARCHAR(1024)")},
    {{"PK_VERUZID_FIELDS", "PRIMARY KEY (INDEXFIELD, CAMPO)"}},
};

const DefTabela VERUZID_TRANSACOES{
    "VERUZID_TRANSACOES",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("POS_IP", "VARCHAR(15)"),
        col("POS_NUMEROSERIE", "VARCHAR(15)"),
        col("VERUZID_RV_ID", "INTEGER", true, "0"),
        col("DATAHORA", "NUMERIC(14,0)", true, "0"),
        col("TIPO_TRANSACAO", "INTEGER", true, "0"),
        col("COD_TRANSACAO", "INTEGER", true, "0"),
        col("VENDEDOR_CODPEMU", "INTEGER", true, "0"),
        col("FORMA_PGTO", "INTEGER", true, "0"),
        col("VALOR", "NUMERIC(12,2)", NN),
        col("SITEF_TIPO_TRN", "VARCHAR(20)"),
        col("SITEF_EMPRESA", "VARCHAR(20)"),
        col("SITEF_TERMINAL", "VARCHAR(20)"),
        col("SITEF_CODRESP", "VARCHAR(20)"),
        col("SITEF_CODTRANS", "VARCHAR(20)"),
        col("SITEF_NSU_SITEF", "VARCHAR(20)"),
        col("SITEF_NSU_HOST", "VARCHAR(20)"),
        col("SITEF_REDE_AUT", "VARCHAR(20)"),
        col("SITEF_BANDEIRA", "VARCHAR(20)"),
        col("SITEF_NUM_PARC", "VARCHAR(20)"),
        col("SITEF_TIPO_PARC", "VARCHAR(20)"),
        col("SITEF_COD_AUTORIZACAO", "VARCHAR(20)"),
        col("SITEF_COMP_1VIA", "VARCHAR(512)"),
        col("SITEF_COMP_2VIA", "VARCHAR(512)"),
        col("SITEF_PAN_CARTAO_MASCARADO", "VARCHAR(20)"),
        col("SITEF_VENCIMENTO_CARTAO", "VARCHAR(6)"),
        col("SITEF_NOME_PORTADOR", "VARCHAR(40)"),
    },
    {{"PK_VERUZID_TRANSACOES", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela VERUZID_PGCF_PEND{
    "VERUZID_PGCF_PEND",
    {col("INDEXFIELD", "INTEGER", NN), col("COD_CAIXA", "INTEGER", true, "0")},
    {{"PK_VERUZID_PGCF_PEND", "PRIMARY KEY (INDEXFIELD)"}},
};

// A coupon or a preset nozzle held by the terminal that shows its card form, so that two
// terminals never pay the same one (TIPO 1 coupon, 3 preset nozzle).
const DefTabela VERUZID_RESERVA{
    "VERUZID_RESERVA",
    {col("TIPO", "INTEGER", NN), col("CHAVE", "INTEGER", NN), col("POS_IP", "VARCHAR(15)"),
     col("DATAHORA", "NUMERIC(14,0)", true, "0")},
    {{"PK_VERUZID_RESERVA", "PRIMARY KEY (TIPO, CHAVE)"}},
};

const DefTabela VERUZID_RV{
    "VERUZID_RV",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("POS_NUMEROSERIE", "VARCHAR(15)"),
        col("ABERTO_VENDEDOR_CODPEMU", "INTEGER", true, "0"),
        col("DATAHORA_ABERTURA", "NUMERIC(14,0)", true, "0"),
        col("FECHTO_VENDEDOR_CODPEMU", "INTEGER", true, "0"),
        col("DATAHORA_FECHTO", "NUMERIC(14,0)", true, "0"),
    },
    {{"VERUZID_RV", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela VERUZID_ULTAB_VEND{
    "VERUZID_ULTAB_VEND",
    {col("VENDEDOR_CODPEMU", "INTEGER", NN), col("COD_ABASTECIMENTO", "INTEGER", true, "0")},
    {{"PK_VERUZID_ULTAB_VEND", "PRIMARY KEY (VENDEDOR_CODPEMU)"}},
};

Passo passoVeruZID() {
    auto indices = [](const char* tabela, QList<const char*> colunas) {
        Acoes a;
        for (int i = 0; i < colunas.size(); ++i)
            a.push_back(indice(QStringLiteral("%1_I%2").arg(QLatin1String(tabela)).arg(i + 1), {colunas[i]}));
        return a;
    };
    auto depoisDaColuna = [](const char* tabela, const char* coluna, const char* nomeIndice) {
        Acao a = esquema::coluna(coluna, falha("criação de nova tabela", tabela));
        a.seguintes = {indiceSondado(nomeIndice, {coluna}, falha("criação de novo indice", nomeIndice))};
        return a;
    };
    Acoes transacoes = indices("VERUZID_TRANSACOES", {"INDEXFIELD", "POS_IP", "POS_NUMEROSERIE", "DATAHORA",
                                                      "VENDEDOR_CODPEMU", "VERUZID_RV_ID"});
    transacoes.insert(transacoes.begin(), generator("VERUZID_TRANSACOES_G1"));
    Acoes rv = indices("VERUZID_RV", {"INDEXFIELD", "POS_NUMEROSERIE", "DATAHORA_ABERTURA", "DATAHORA_FECHTO"});
    rv.insert(rv.begin(), generator("VERUZID_RV_G1"));

    Passo p = passo(62, "AtualizeTabelasVeruZID");
    p.itens.push_back(tabela(VERUZID_MAIN, indices("VERUZID_MAIN", {"INDEXFIELD"})));
    p.itens.push_back(tabela(VERUZID_FIELDS, indices("VERUZID_FIELDS", {"INDEXFIELD"})));
    p.itens.push_back(tabela(VERUZID_TRANSACOES, transacoes,
                             {depoisDaColuna("VERUZID_TRANSACOES", "VERUZID_RV_ID", "VERUZID_TRANSACOES_I6")}));
    p.itens.push_back(tabela(VERUZID_PGCF_PEND, indices("VERUZID_PGCF_PEND", {"INDEXFIELD", "COD_CAIXA"}),
                             {depoisDaColuna("VERUZID_PGCF_PEND", "COD_CAIXA", "VERUZID_PGCF_PEND_I2")}));
    p.itens.push_back(tabela(VERUZID_RV, rv));
    p.itens.push_back(tabela(VERUZID_ULTAB_VEND, indices("VERUZID_ULTAB_VEND", {"VENDEDOR_CODPEMU"})));
    p.itens.push_back(tabela(VERUZID_RESERVA, indices("VERUZID_RESERVA", {"POS_IP"})));
    return p;
}

// ------------------------------------------------------------------ Habilis

const DefTabela HABILIS_ORCAMENTO{
    "HABILIS_ORCAMENTO",
    {
        col("DATA", "INTEGER"),
        col("HORA", "INTEGER"),
        col("PLACA", "VARCHAR(10)"),
        col("VEICULO", "VARCHAR(50)"),
        col("STATUS", "CHAR(1)", true, "'A'", DB),
        col("GRID", "BIGINT", NN),
        col("CARTAO", "VARCHAR(40)"),
        col("INDEXFIELD_CUPOM_MAIN", "INTEGER", true, "0"),
        col("BLOQUEADO_PDV", "INTEGER", true, "0"),
        col("HODOMETRO", "NUMERIC(12,3)", true, "0"),
        col("CPF_CNPJ", "VARCHAR(14)"),
    },
    {{"PK_HABILIS_ORCAMENTO", "PRIMARY KEY (GRID)"}},
};

const DefTabela HABILIS_ORCAMENTO_PRODUTO{
    "HABILIS_ORCAMENTO_PRODUTO",
    {
        col("ORCAMENTO", "BIGINT"),
        col("PRODUTO", "BIGINT"),
        col("PRODUTO_NOME", "VARCHAR(45)"),
        col("QUANTIDADE", "NUMERIC(12,4)"),
        col("PRECO_UNIT", "NUMERIC(12,3)"),
        col("GRID", "BIGINT", NN),
        col("PRODUTO_CODIGO", "VARCHAR(20)", true, "''"),
        col("VALOR", "NUMERIC(12,3)", true, "0"),
        col("VENDEDOR_NOME", "VARCHAR(45)", true, "''"),
        col("HORA_ABASTEC", "INTEGER", true, "0"),
        col("VLR_DESC_PRODUTO", "NUMERIC(12,2)", true, "0"),
        col("HORA", "INTEGER", true, "0"),
        col("CANCELAR", "CHAR(1)", true, "'F'", DB),
        col("DATA", "INTEGER", true, "0"),
        col("INDEXFIELD_PEMUAUT", "INTEGER", true, "0"),
        col("BICO", "INTEGER", true, "0"),
        col("TIPO", "INTEGER", true, "0"),
    },
    {{"PK_HABILIS_ORCAMENTO_PRODUTO", "PRIMARY KEY (GRID)"}},
};

const DefTabela HABILIS_BICO{
    "HABILIS_BICO",
    {
        col("GRID", "BIGINT", NN),
        col("NOME", "VARCHAR(25)", true, "''"),
        col("DEPOSITO", "BIGINT"),
        col("TIPO_PRECO", "INTEGER", true, "1"),
    },
    {{"PK_HABILIS_BICO", "PRIMARY KEY (GRID)"}},
};

const DefTabela HABILIS_BICO_BOMBA{
    "HABILIS_BICO_BOMBA",
    {
        col("BICO", "VARCHAR(25)", true, "''"),
        col("BOMBA", "VARCHAR(25)", true, "''"),
        col("CONTA", "VARCHAR(50)", true, "''"),
        col("MECANICA", "CHAR(1)", true, "'F'", DB),
    },
    {},
};

const DefTabela HABILIS_DEPOSITO{
    "HABILIS_DEPOSITO",
    {
        col("PRODUTO", "BIGINT"),
        col("EMPRESA", "BIGINT"),
        col("GRID", "BIGINT", NN),
        col("SIGLA", "VARCHAR(3)", true, "''"),
    },
    {{"PK_HABILIS_DEPOSITO", "PRIMARY KEY (GRID)"}},
};

// The quote tables of the first versions are dropped once, with their rows, and made again in
// the same run. The registry entry is written only after both drops, and when it cannot be
// written the start stops: the next one would otherwise drop the quotes of a working station.
bool RecrieOrcamentosHabilis(ExecutorEsquema& ex) {
    const QString sessao = QStringLiteral("U_BDVERSION"), chave = QStringLiteral("HABILIS_IMPLEMENTACAO"),
                  usuario = QStringLiteral("0");
    QString versao;
    REGS_LerValor(sessao, chave, usuario, versao);
    if (versao.trimmed().toInt() >= 1) return true;
    for (const char* nome : {"HABILIS_ORCAMENTO", "HABILIS_ORCAMENTO_PRODUTO"}) {
        const QString tabela = QString::fromLatin1(nome);
        if (ex.tabelaExiste(tabela) &&
            !ex.execute(QStringLiteral("DROP TABLE ") + tabela, falha("criação de nova tabela", tabela)))
            return false;
    }
    if (REGS_GravarValor(sessao, chave, usuario, QStringLiteral("1"))) return true;
    ex.mostre(falha("criação de nova tabela", "HABILIS_ORCAMENTO"));
    return false;
}

Passo passoHabilis() {
    auto indices = [](const char* tabela, QList<QStringList> colunas) {
        Acoes a;
        for (int i = 0; i < colunas.size(); ++i) {
            const QString nome = QStringLiteral("%1_I%2").arg(QLatin1String(tabela)).arg(i + 1);
            a.push_back(indice(nome, colunas[i], falha("criação do índice", nome, naTabela("na tabela", tabela))));
        }
        return a;
    };
    auto gerador = [](const char* nome, const char* tabela) {
        return generator(nome, falha("criação de generator", nome, naTabela("para a nova tabela", tabela)));
    };
    auto campo = [](const char* tabela, const char* nome) {
        return coluna(nome, falha("criação do campo", nome, naTabela("na tabela", tabela)));
    };
    auto campos = [&](const char* tabela, QList<const char*> nomes) {
        Acoes a;
        for (const char* n : nomes) a.push_back(campo(tabela, n));
        return a;
    };

    Acoes orcamento = indices("HABILIS_ORCAMENTO", {{"VEICULO"}, {"PLACA"}, {"DATA"}, {"HORA"}});
    orcamento.insert(orcamento.begin(), gerador("HABILIS_ORCAMENTO_G1", "HABILIS_ORCAMENTO"));
    Acoes orcamentoExiste = campos("HABILIS_ORCAMENTO", {"CARTAO", "INDEXFIELD_CUPOM_MAIN", "BLOQUEADO_PDV"});
    Acao hodometro = colunaComo("HODOMETRO", "NUMERIC(14,3)", "0",
                                falha("criação do campo", "HODOMETRO", naTabela("na tabela", "HABILIS_ORCAMENTO")));
    orcamentoExiste.push_back(hodometro);
    orcamentoExiste.push_back(campo("HABILIS_ORCAMENTO", "CPF_CNPJ"));
    Acoes produto = indices("HABILIS_ORCAMENTO_PRODUTO", {{"ORCAMENTO"}, {"ORCAMENTO", "PRODUTO"}, {"PRODUTO_CODIGO"},
                                                          {"HORA_ABASTEC"}, {"HORA"}, {"DATA"}});
    produto.insert(produto.begin(), gerador("HABILIS_ORCAMENTO_PROD_G1", "HABILIS_ORCAMENTO_PRODUTO"));

    Passo p = passo(74, "AtualizeTabelasHabilis");
    p.itens.push_back(avulso(especial(RecrieOrcamentosHabilis)));
    p.itens.push_back(tabela(HABILIS_ORCAMENTO, orcamento, orcamentoExiste));
    p.itens.push_back(tabela(HABILIS_ORCAMENTO_PRODUTO, produto,
                             campos("HABILIS_ORCAMENTO_PRODUTO", {"DATA", "INDEXFIELD_PEMUAUT", "BICO", "TIPO"})));
    p.itens.push_back(tabela(HABILIS_BICO, indices("HABILIS_BICO", {{"DEPOSITO"}, {"TIPO_PRECO"}})));
    p.itens.push_back(tabela(HABILIS_BICO_BOMBA, indices("HABILIS_BICO_BOMBA", {{"BICO"}, {"BOMBA"}})));
    p.itens.push_back(tabela(HABILIS_DEPOSITO, indices("HABILIS_DEPOSITO", {{"PRODUTO"}, {"EMPRESA"}}),
                             {campo("HABILIS_DEPOSITO", "SIGLA")}));
    return p;
}

}  // namespace

std::vector<Passo> PassosTabelasParceiros() {
    return {passoDotz(),     passoCartaoCorrentista(), passoVeruZID(), passoScannTech(), passoCRM(),
            passoHabilis(),  passoBeBlue(),            passoClubPetro(), passoCarteiraDigitalIti()};
}
