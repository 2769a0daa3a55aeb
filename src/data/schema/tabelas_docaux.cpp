// Auxiliary documents (consumption tabs, pre-sales, table and comanda accounts) of the server
// database, and the series-D invoices and returned-cheque receipts that each terminal keeps in
// its local database.
#include "data/schema/passos.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "data/schema/executor_esquema.h"

using namespace esquema;

namespace {

// ------------------------------------------------------------------ local database

const DefTabela NFD_MAIN{
    "NFD_MAIN",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("CODIGO_CAIXA", "INTEGER", NN),
        col("STATUS", "CHAR(1)", NN),
        col("SYNC", "INTEGER", NN),
        col("SYNC_ID", "NUMERIC(14,0)", NN),
        col("PDV", "INTEGER", NN),
        col("DATA_EMISSAO", "INTEGER", NN),
        col("HORA_EMISSAO", "INTEGER", NN),
        col("NUMERO", "INTEGER", NN),
        col("MODELO", "VARCHAR(2)", NN),
        col("SERIE", "VARCHAR(4)", NN),
        col("SUBSERIE", "VARCHAR(3)"),
        col("CFOP", "INTEGER", NN),
        col("CST", "INTEGER", NN),
        col("CLIENTE", "INTEGER"),
        col("CLIENTE_NOME", "VARCHAR(60)"),
        col("CLIENTE_CPFCNPJ", "VARCHAR(14)"),
        col("VENDEDOR", "INTEGER", NN),
        col("TOTAL", "NUMERIC(14,4)"),
    },
    {{"PK_NFD_MAIN", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela NFD_CANCELAMENTO{
    "NFD_CANCELAMENTO",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("DATA_CANCELAMENTO", "INTEGER", NN),
        col("HORA_CANCELAMENTO", "INTEGER", NN),
        col("MOTIVO", "VARCHAR(60)"),
    },
    {{"FK_INDEXFIELD_F2", "FOREIGN KEY (INDEXFIELD) REFERENCES NFD_MAIN (INDEXFIELD)"}},
};

const DefTabela NFD_ITENS{
    "NFD_ITENS",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("SYNC", "INTEGER", NN),
        col("TIPO_PRODUTO", "INTEGER", NN),
        col("CODIGO_PRODUTO", "INTEGER", NN),
        col("PRECO_UNITARIO", "NUMERIC(12,3)", NN),
        col("CUSTO_UNITARIO", "NUMERIC(12,3)", NN),
        col("QUANTIDADE", "NUMERIC(14,3)", NN),
        col("ALIQUOTA_ICMS", "NUMERIC(14,3)", NN),
        col("SUBST", "CHAR(1)", NN),
        col("DESCACRES", "NUMERIC(14,2)"),
        col("TOTAL", "NUMERIC(14,2)", NN),
        col("COD_ABAST_AUTOMACAO", "INTEGER"),
        col("DATA_AUTOMACAO", "INTEGER"),
        col("HORA_AUTOMACAO", "INTEGER"),
        col("INDEXFIELD_BICO", "INTEGER"),
        col("ENCERRANTE_FINAL", "NUMERIC(14,3)"),
    },
    {{"FK_INDEXFIELD_F1", "FOREIGN KEY (INDEXFIELD) REFERENCES NFD_MAIN (INDEXFIELD)"}},
};

const DefTabela RECEBIMENTO_CHEQUES_DEVOLVIDOS{
    "RECEBIMENTO_CHEQUES_DEVOLVIDOS",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("SYNC", "INTEGER", NN),
        col("SYNC_ID", "NUMERIC(12,0)", NN),
        col("CODIGO_CAIXA", "INTEGER", NN),
        col("CODIGO_OPERADOR", "INTEGER", NN),
        col("DATA_PAGAMENTO", "INTEGER", NN),
        col("HORA_PAGAMENTO", "INTEGER", NN),
        col("CPFCNPJ", "NUMERIC(14)", NN),
        col("BANCO", "INTEGER", NN),
        col("AGENCIA", "INTEGER", NN),
        col("CONTA", "NUMERIC(10,0)", NN),
        col("NUM_CHEQUE", "INTEGER", NN),
        col("VALOR_CHEQUE", "NUMERIC(14,2)", NN),
        col("CODIGO_FORMAPG", "INTEGER", NN),
        col("VALOR_PAGO", "NUMERIC(14,2)", NN),
    },
    {{"PK_RECEB_CHQ_DEV", "PRIMARY KEY (INDEXFIELD)"}},
};

Passo passoLocal(int numero) { return Passo{numero, {}, BancoEsquema::Local, nullptr, {}}; }

std::vector<Passo> passosNotasSerieD() {
    Passo nfd = passoLocal(1);
    // One number per invoice, whichever terminal stores it at the same moment.
    Acao numeroUnico = indiceSondado("NFD_MAIN_U1", {"MODELO", "SERIE", "SUBSERIE", "NUMERO"});
    numeroUnico.unico = true;
    // An older table whose numbers already repeat (or that lacks the columns) keeps working
    // without it: the till's read check still holds there, and the start is not refused.
    Acao numeroUnicoExistente = especial([](ExecutorEsquema& ex) {
        if (ex.indiceExiste(QStringLiteral("NFD_MAIN"), QStringLiteral("NFD_MAIN_U1"))) return true;
        if (!ex.executeSilencioso(QStringLiteral(
                "CREATE UNIQUE INDEX NFD_MAIN_U1 ON NFD_MAIN (MODELO, SERIE, SUBSERIE, NUMERO)")))
            frmMain().BDLog(QStringLiteral("Índice NFD_MAIN_U1 não criado: ") + ex.ultimoErro(), false);
        ex.esquecaCatalogo();
        return true;
    });
    nfd.itens.push_back(tabela(NFD_MAIN,
                               {
                                   generator("NFD_G1"),
                                   indice("NFD_MAIN_I1", {"DATA_EMISSAO"}),
                                   indice("NFD_MAIN_I2", {"INDEXFIELD"}),
                                   numeroUnico,
                               },
                               {numeroUnicoExistente}));
    Passo cancelamento = passoLocal(2);
    cancelamento.itens.push_back(tabela(NFD_CANCELAMENTO));

    // An older table receives the fueling columns with DEFAULT 0, its rows left null.
    auto fueling = [](const char* nome, const char* tipo) {
        return colunaComo(nome, tipo, "0", falha("criação de nova tabela", nome));
    };
    Passo itens = passoLocal(3);
    itens.itens.push_back(tabela(NFD_ITENS, {indice("NFD_ITENS_I1", {"INDEXFIELD"})},
                                 {
                                     fueling("COD_ABAST_AUTOMACAO", "INTEGER"),
                                     fueling("DATA_AUTOMACAO", "INTEGER"),
                                     fueling("HORA_AUTOMACAO", "INTEGER"),
                                     fueling("INDEXFIELD_BICO", "INTEGER"),
                                     fueling("ENCERRANTE_FINAL", "NUMERIC(14,3)"),
                                 }));
    Passo cheques = passoLocal(4);
    // One receipt per returned cheque, however often a receipt is tried again.
    Acao chequeUnico = indiceSondado("RECEB_CHQ_DEV_U1", {"BANCO", "AGENCIA", "CONTA", "NUM_CHEQUE"});
    chequeUnico.unico = true;
    cheques.itens.push_back(tabela(
        RECEBIMENTO_CHEQUES_DEVOLVIDOS,
        {
            generator("RECEB_CHQ_DEV_G1", falha("criação de nova tabela", "CREATE GENERATOR RECEB_CHQ_DEV_G1")),
            indice("RECEB_CHQ_DEV_I1", {"SYNC"}),
            indice("RECEB_CHQ_DEV_I2", {"CODIGO_CAIXA"}),
            indice("RECEB_CHQ_DEV_I3", {"DATA_PAGAMENTO"}),
            indice("RECEB_CHQ_DEV_I5", {"CPFCNPJ"}),
            chequeUnico,
        }));
    return {nfd, cancelamento, itens, cheques};
}

// ------------------------------------------------------------------ server database

const DefTabela DOCAUX_MAIN{
    "DOCAUX_MAIN",
    {
        col("INDEXFIELD", "NUMERIC(13)", NN),
        col("TIPO", "CHAR(1)", true, "", true),
        col("BLOQUEADO_PDV", "INTEGER", true, "0"),
        col("FICHA_MESA", "INTEGER", true, "0"),
        col("MODULO_ORIGEM", "INTEGER", true, "0"),
        col("MODULO_CODIGO", "INTEGER", true, "0"),
        col("DATAHORA_CRIACAO", "NUMERIC(10,0)", true, "0"),
        col("DATAHORA_ABERTURA", "NUMERIC(13,0)", true, "0"),
        col("DATAHORA_FECHAMENTO", "NUMERIC(13,0)", true, "0"),
        col("IDENTIFICACAO", "VARCHAR(30)"),
        col("CLIENTE", "INTEGER", true, "0"),
        col("CLIENTE_PEMUGAS", "INTEGER", true, "0"),
        col("CPFCNPJ", "NUMERIC(14,0)", true, "0"),
        col("VENDEDOR", "INTEGER", true, "0"),
        col("CAIXA", "INTEGER", true, "0"),
        col("STATUS", "NUMERIC(10,0)", true, "0"),
        col("DAV_DESTINO", "NUMERIC(13)", NN),
        col("INDEXFIELD_CUPOM", "INTEGER", true, "0"),
        col("NUMERO_ECF", "INTEGER", true, "0"),
        col("COO", "INTEGER", true, "0"),
        col("NUMEROSERIE_ECF", "VARCHAR(20)"),
        col("VALOR_TOTAL", "NUMERIC(14,2)", true, "0"),
        col("OBSERVACAO", "VARCHAR(128)"),
        col("CATRACA_BLOQUEADA", "INTEGER", true, "0"),
        col("FOOD_MESACOMANDA_ID", "INTEGER", true, "0"),
        col("FOOD_SESSAO_ID", "INTEGER", true, "0"),
        col("FOOD_QDE_PESSOAS", "INTEGER", true, "1"),
        col("FOOD_CONFERENCIA_MESA_IMPRESSA", "CHAR(1)", true, "'F'", true),
        col("FOOD_LOCAL_ENTREGA", "INTEGER", true, "0"),
        col("CHECKSUM", "NUMERIC(10,0)", NN),
        col("MOTIVO_CANCELAMENTO", "VARCHAR(128)"),
        col("DATAHORA_ULTIMA_ALTERACAO", "NUMERIC(14,0)", true, "0"),
    },
    {{"PK_DOCAUX_MAIN", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela DOCAUX_ITENS{
    "DOCAUX_ITENS",
    {
        col("INDEXFIELD", "NUMERIC(13)", NN),
        col("TIPO", "CHAR(1)", true, "", true),
        col("NUMERO_ITEM", "INTEGER", NN),
        col("STATUS_ITEM", "CHAR(1)", NN, "", true),
        col("VENDEDOR", "INTEGER", true, "0"),
        col("TIPO_ITEM", "INTEGER", true, "0"),
        col("CODIGO_ITEM", "INTEGER", true, "0"),
        col("CODIGO_BARRAS", "NUMERIC(14)", NN),
        col("DESCRICAO_ITEM", "VARCHAR(60)"),
        col("PRECO_UNITARIO", "NUMERIC(14,3)", NN),
        col("QUANTIDADE", "NUMERIC(14,3)", NN),
        col("DESCACRES_ITEM", "NUMERIC(14,2)", true, "0"),
        col("VALOR_ITEM", "NUMERIC(14,2)", NN),
        col("CODIGO_ABASTECIMENTO", "INTEGER", NN),
        col("ENCERRANTE_FINAL", "NUMERIC(14,3)", NN),
        col("FOOD_CARACTERISTICA", "VARCHAR(200)"),
        col("FOOD_DATAHORA_IMPCOZ", "NUMERIC(13,0)", true, "0"),
        col("TRANSF_DOCAUX_ORIGEM", "NUMERIC(13,0)", true, "0"),
        col("STATUS_PRODUCAO", "INTEGER", true, "0"),
        col("DATAHORA_SEQUENCIA_PEDIDO", "NUMERIC(14,0)", true, "0"),
        col("DATAHORA_IMPRESSAOCANCELAMENTO", "NUMERIC(14,0)", true, "0"),
        col("CHECKSUM", "NUMERIC(10,0)", NN),
        col("ID_PEDIDO_PRODUTO", "INTEGER", NN),
    },
    {},
};

const DefTabela DOCAUX_PGTO{
    "DOCAUX_PGTO",
    {
        col("DOCAUX_MAIN_ID", "INTEGER", NN),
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
    },
    {},
};

// The copies kept when the electronic issue of the settling document timed out; the upgrade
// never adds columns to them.
const DefTabela DOCAUX_MAIN_TIMEOUT{"DOCAUX_MAIN_TIMEOUT", copieColunas(DOCAUX_MAIN.colunas, {}), {}};
const DefTabela DOCAUX_ITENS_TIMEOUT{"DOCAUX_ITENS_TIMEOUT", copieColunas(DOCAUX_ITENS.colunas, {}), {}};

Passo passoServidor(int numero) { return Passo{numero, {}, BancoEsquema::Servidor, nullptr, {}}; }

Passo passoDocAuxMain() {
    const QString T = DOCAUX_MAIN.nome;
    const Falha tabelaMain = falha("criação de nova tabela", T);
    const Falha campoMain = falha("criação de novo campo na tabela", T);
    auto zerada = [&](const char* nome, const char* valor) {
        return coluna(nome, tabelaMain, {preenchaNulos(T, nome, valor)});
    };
    auto indiceNovo = [](const char* nome, const char* campo) {
        Acao a = indiceSondado(nome, {campo}, falha("criação de novo indice", nome));
        a.processamento = QString::fromUtf8("Atualizando tabela DOCAUX_MAIN (criação de índice), aguarde...");
        return a;
    };

    Acao catraca = zerada("CATRACA_BLOQUEADA", "9");
    catraca.seguintes = {indice("DOCAUX_MAIN_I6", {"CATRACA_BLOQUEADA"})};
    Acao abertura = colunaComo("DATAHORA_ABERTURA", "NUMERIC(12,0)", "0", tabelaMain,
                               {preenchaNulos(T, "DATAHORA_ABERTURA", "DATAHORA_CRIACAO")});
    abertura.seguintes = {indice("DOCAUX_MAIN_I7", {"DATAHORA_ABERTURA"})};
    Acao fechamento = colunaComo("DATAHORA_FECHAMENTO", "NUMERIC(12,0)", "0", tabelaMain,
                                 {preenchaNulos(T, "DATAHORA_FECHAMENTO", "DATAHORA_CRIACAO")});
    Correcao motivo = correcao(QStringLiteral("UPDATE DOCAUX_MAIN SET MOTIVO_CANCELAMENTO = OBSERVACAO "
                                              "WHERE STATUS = 9"));
    motivo.processamento = QString::fromUtf8("Atualizando tabela DOCAUX_MAIN (criação de campo), aguarde...");

    Passo p = passoServidor(11);
    p.itens.push_back(tabela(DOCAUX_MAIN,
                             {
                                 generator("DOCAUX_PV", falha("criação de nova tabela", "CREATE GENERATOR DOCAUX_PV")),
                                 generator("DOCAUX_DAV", falha("criação de nova tabela", "CREATE GENERATOR DOCAUX_DAV")),
                                 indice("DOCAUX_MAIN_I1", {"INDEXFIELD"}),
                                 indice("DOCAUX_MAIN_I3", {"DATAHORA_CRIACAO"}),
                                 indice("DOCAUX_MAIN_I4", {"STATUS"}),
                                 indice("DOCAUX_MAIN_I5", {"FICHA_MESA"}),
                                 indice("DOCAUX_MAIN_I6", {"CATRACA_BLOQUEADA"}),
                                 indice("DOCAUX_MAIN_I7", {"DATAHORA_ABERTURA"}),
                                 indice("DOCAUX_MAIN_I8", {"IDENTIFICACAO"}),
                                 indice("DOCAUX_MAIN_I9", {"INDEXFIELD_CUPOM"}),
                             },
                             {
                                 catraca,
                                 abertura,
                                 fechamento,
                                 zerada("FOOD_MESACOMANDA_ID", "0"),
                                 zerada("FOOD_QDE_PESSOAS", "1"),
                                 zerada("FOOD_SESSAO_ID", "0"),
                                 zerada("FOOD_CONFERENCIA_MESA_IMPRESSA", "'F'"),
                                 zerada("FOOD_LOCAL_ENTREGA", "0"),
                                 indiceNovo("DOCAUX_MAIN_I8", "IDENTIFICACAO"),
                                 indiceNovo("DOCAUX_MAIN_I9", "INDEXFIELD_CUPOM"),
                                 coluna("MOTIVO_CANCELAMENTO", campoMain, {motivo}),
                                 coluna("DATAHORA_ULTIMA_ALTERACAO", campoMain),
                             }));
    return p;
}

Passo passoDocAuxItens() {
    const QString T = DOCAUX_ITENS.nome;
    const Falha tabelaItens = falha("criação de nova tabela", T);
    auto campo = [](const char* nome) { return falha("criação do campo", nome, " na tabela \"DOCAUX_ITENS\""); };
    auto atualizacao = [](const char* nome) {
        return falha("atualização do campo", nome, " na tabela \"DOCAUX_ITENS\"");
    };
    const Falha geradorItens = falha("criação de novo generator", "DOCAUX_ITENS_G1");

    Acao producao = coluna(
        "STATUS_PRODUCAO", campo("STATUS_PRODUCAO"),
        {
            correcaoVerificada(QStringLiteral("UPDATE DOCAUX_ITENS I SET STATUS_PRODUCAO = 0 WHERE EXISTS "
                                              "(SELECT 1 FROM DOCAUX_MAIN M WHERE M.INDEXFIELD = I.INDEXFIELD "
                                              "AND M.STATUS IN (0, 8))"),
                               atualizacao("STATUS_PRODUCAO")),
            correcaoVerificada(QStringLiteral("UPDATE DOCAUX_ITENS I SET STATUS_PRODUCAO = 9 WHERE EXISTS "
                                              "(SELECT 1 FROM DOCAUX_MAIN M WHERE M.INDEXFIELD = I.INDEXFIELD "
                                              "AND (M.STATUS = 9 OR M.STATUS > 100))"),
                               atualizacao("STATUS_PRODUCAO")),
        });
    // The timestamp of the upgrade itself, as a whole number of seconds.
    Correcao agora = correcaoVerificada(
        QStringLiteral("UPDATE DOCAUX_ITENS SET DATAHORA_IMPRESSAOCANCELAMENTO = :AGORA"),
        campo("DATAHORA_IMPRESSAOCANCELAMENTO"));
    agora.parametros = [] {
        return std::vector<std::pair<QString, ValorSQL>>{{QStringLiteral("AGORA"), ReturnSegundosAgora()}};
    };
    // Each existing item gets its own number, in the order the update visits them; added
    // nullable, numbered, then made NOT NULL.
    Acao pedido = coluna(
        "ID_PEDIDO_PRODUTO", falha("criação de novo campo", "DOCAUX_ITENS.ID_PEDIDO_PRODUTO"),
        {correcaoVerificada(QStringLiteral("UPDATE DOCAUX_ITENS SET ID_PEDIDO_PRODUTO = "
                                           "NEXT VALUE FOR DOCAUX_ITENS_G1 WHERE ID_PEDIDO_PRODUTO IS NULL"),
                            atualizacao("ID_PEDIDO_PRODUTO"))});

    Passo p = passoServidor(13);
    p.itens.push_back(tabela(DOCAUX_ITENS,
                             {
                                 indice("DOCAUX_ITENS_I1", {"INDEXFIELD"}),
                                 generator("DOCAUX_ITENS_G1", geradorItens),
                             },
                             {
                                 coluna("FOOD_CARACTERISTICA", tabelaItens),
                                 coluna("FOOD_DATAHORA_IMPCOZ", tabelaItens, {preenchaNulos(T, "FOOD_DATAHORA_IMPCOZ", "0")}),
                                 coluna("TRANSF_DOCAUX_ORIGEM", tabelaItens, {preenchaNulos(T, "TRANSF_DOCAUX_ORIGEM", "0")}),
                                 producao,
                                 coluna("DATAHORA_SEQUENCIA_PEDIDO", campo("DATAHORA_SEQUENCIA_PEDIDO")),
                                 coluna("DATAHORA_IMPRESSAOCANCELAMENTO", campo("DATAHORA_IMPRESSAOCANCELAMENTO"),
                                        {agora}),
                                 generator("DOCAUX_ITENS_G1", geradorItens),
                                 pedido,
                             }));
    return p;
}

Passo passoComIndice(int numero, const DefTabela& def, Acoes seCriada) {
    Passo p = passoServidor(numero);
    p.itens.push_back(tabela(def, std::move(seCriada)));
    return p;
}

}  // namespace

std::vector<Passo> PassosTabelasDocAux() {
    std::vector<Passo> passos = passosNotasSerieD();
    passos.push_back(passoDocAuxMain());
    passos.push_back(passoComIndice(12, DOCAUX_MAIN_TIMEOUT, {indice("DOCAUX_MAIN_TIMEOUT_I1", {"INDEXFIELD"})}));
    passos.push_back(passoDocAuxItens());
    passos.push_back(passoComIndice(14, DOCAUX_ITENS_TIMEOUT, {indice("DOCAUX_ITENS_TIMEOUT_I1", {"INDEXFIELD"})}));
    passos.push_back(passoComIndice(15, DOCAUX_PGTO,
                                    {
                                        indice("DOCAUX_PGTO_I1", {"DOCAUX_MAIN_ID"}),
                                        indice("DOCAUX_PGTO_I2", {"FORMAPG_CODPEMU"},
                                               falha("criação de novo indice", "DOCAUX_PGTO_I2")),
                                    }));
    return passos;
}
