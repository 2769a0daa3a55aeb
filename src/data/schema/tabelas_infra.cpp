// Tables that serve the station as a whole: registry, flags, the claims of what the station has one
// of, the tills' life signs and commands,
// machine ids, settings history, fleet withdrawals, blocked documents, the dedicated TEF
// sequence and the packages of the maker's drive. None is upgraded column by column: a missing
// table is created with its current layout and an existing one is left alone, but for the
// registry, which gets the unique index of its three key columns.
#include "data/schema/passos.h"
#include "data/schema/regs_unico.h"

using namespace esquema;

namespace {

const DefTabela REGS{
    "REGS",
    {col("SESSAO", "VARCHAR(128)"), col("CHAVE", "VARCHAR(128)"), col("USUARIO", "VARCHAR(128)"),
     col("VALOR", "VARCHAR(128)")},
    {},
};

const DefTabela FLAGS{
    "FLAGS",
    {col("CHAVE", "VARCHAR(256)"), col("VALOR", "VARCHAR(256)"), col("EXPIRACAO", "NUMERIC(14,0)", true, "0")},
    {{"PK_FLAGS", "PRIMARY KEY (CHAVE)"}},
};

// What the station has one of, held by one run of the program at a time (data/posses_estacao.h).
const DefTabela POSSES_ESTACAO{
    "POSSES_ESTACAO",
    {
        col("CHAVE", "VARCHAR(64)", NN),
        col("DONO", "VARCHAR(40)", NN),
        col("MAQUINA", "VARCHAR(64)"),
        col("PROCESSO", "INTEGER", true, "0"),
        col("PASTA", "VARCHAR(512)"),
        col("PAPEL", "VARCHAR(64)"),
        col("VALIDADE", "INTEGER", NN, "30"),
        col("INICIO", "TIMESTAMP"),
        col("SINAL", "TIMESTAMP", NN),
        // Where its process number means something: the machine's boot and process namespace.
        col("ESPACO", "VARCHAR(80)"),
    },
    {{"PK_POSSES_ESTACAO", "PRIMARY KEY (CHAVE)"}},
};

const DefTabela SETFLAGS{
    "SETFLAGS",
    {
        col("EMP", "INTEGER", NN, "0"),
        col("FLAG", "VARCHAR(100)", NN),
        col("DATA_HORA", "TIMESTAMP", NN),
        col("LOGGED_USER", "VARCHAR(50)"),
        col("NOME_MAQUINA", "VARCHAR(30)", NN),
    },
    {{"PK_SETFLAGS", "PRIMARY KEY (EMP, FLAG)"}},
};

const DefTabela CLIENT_SERVER_ACT{
    "CLIENT_SERVER_ACT",
    {
        col("MACHINE_NAME", "VARCHAR(35)"),
        col("LOGGEDUSER_NAME", "VARCHAR(35)"),
        col("NUMERO_ECF", "INTEGER", NN),
        col("NUMERO_SERIE_ECF", "VARCHAR(35)"),
        col("UPTIME", "NUMERIC(12,0)", true, "0"),
        col("LAST_PING", "NUMERIC(12,0)", true, "0"),
        col("LAST_ACT", "VARCHAR(128)"),
        col("STATUS", "INTEGER", true, "0"),
        col("VERSION", "VARCHAR(512)"),
    },
    {},
};

const DefTabela CLIENT_SERVER_CMD{
    "CLIENT_SERVER_CMD",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("FROM_MACHINE", "VARCHAR(35)"),
        col("TO_MACHINE", "VARCHAR(35)"),
        col("VALIDADE", "NUMERIC(12,0)", true, "0"),
        col("DONE", "NUMERIC(12,0)", true, "0"),
        col("CMD", "VARCHAR(1024)"),
        col("RESULT", "VARCHAR(1024)"),
    },
    {},
};

const DefTabela MACHINE_ID{
    "MACHINE_ID",
    {col("ID", "INTEGER", NN), col("MAQUINA", "VARCHAR(30)")},
    {{"PK_MACHINE_ID", "PRIMARY KEY (ID)"}},
};

const DefTabela DOCAUX_TRC{
    "DOCAUX_TRC",
    {
        col("INDEXFIELD", "INTEGER", NN),
        col("FLB", "INTEGER", true, "0"),
        col("SYN", "NUMERIC(14,0)", true, "0"),
        col("DTH", "NUMERIC(14,0)", true, "0"),
        col("VOR", Blob80),
        col("NAC", Blob80),
        col("MAC", "VARCHAR(45)"),
    },
    {{"PK_DOCAUX_TRC", "PRIMARY KEY (INDEXFIELD)"}},
};

const DefTabela SQCORT_MAIN{
    "SQCORT_MAIN",
    {
        col("TRANSACAO_NSU", "INTEGER", NN),
        col("CLIENTE_PEMU", "INTEGER", NN),
        col("CLIENTE_INDEXFIELD", "INTEGER", NN),
        col("COD_CAIXA", "INTEGER", true, "0"),
        col("VALOR_BRUTO", "NUMERIC(12,2)", true, "0"),
        col("VALOR_LIQUIDO", "NUMERIC(12,2)", true, "0"),
        col("RESPONSAVEL_PEMU", "INTEGER", true, "0"),
    },
    {},
};

const DefTabela LISTA_NEGRA{"LISTA_NEGRA", {col("CPFCNPJ", "NUMERIC(14,0)", NN)}, {}};

const DefTabela PEMUDRIVE_MAIN{
    "PEMUDRIVE_MAIN",
    {
        col("NSU", "INTEGER", true, "0"),
        col("EMP", "INTEGER", true, "0"),
        col("DATA_HORA", "NUMERIC(13,0)", true, "0"),
        col("OWNER_REDE_ID", "VARCHAR(150)"),
        col("OWNER_TIPO", "INTEGER", true, "0"),
        col("OWNER_EMP_ID", "VARCHAR(150)"),
        col("OWNER_USERNAME", "VARCHAR(150)"),
        col("OWNER_MACHINE_NAME", "VARCHAR(50)"),
        col("OWNER_SEQ", "INTEGER", true, "0"),
        col("DESTINY_MACHINE_NAME", "VARCHAR(50)"),
        col("DESTINY_USERNAME", "VARCHAR(150)"),
        col("DESTINY_DATA_HORA", "NUMERIC(13,0)", true, "0"),
    },
    {{"PK_PEMUDRIVE_MAIN", "PRIMARY KEY (NSU)"}},
};

const DefTabela PEMUDRIVE_MSG{
    "PEMUDRIVE_MSG",
    {
        col("PEMUDRIVE_MAIN_NSU", "INTEGER", true, "0"),
        col("OWNER_REDE_ID", "VARCHAR(150)"),
        col("OWNER_EMP_ID", "VARCHAR(150)"),
        col("OWNER_TIPO", "INTEGER", true, "0"),
        col("SEQ", "INTEGER", true, "0"),
        col("MSG", "VARCHAR(1024)"),
    },
    {},
};

const DefTabela PEMUDRIVE_FILE{
    "PEMUDRIVE_FILE",
    {
        col("PEMUDRIVE_MAIN_NSU", "INTEGER", true, "0"),
        col("OWNER_REDE_ID", "VARCHAR(150)"),
        col("OWNER_EMP_ID", "VARCHAR(150)"),
        col("OWNER_TIPO", "INTEGER", true, "0"),
        col("SEQ", "INTEGER", true, "0"),
        col("FILENAME", "VARCHAR(256)"),
        col("FILEDATA", Blob80),
        col("MD5", "VARCHAR(50)"),
    },
    {},
};

Passo passo(int numero, const char* rotina, BancoEsquema banco = BancoEsquema::Servidor) {
    return Passo{numero, QString::fromLatin1(rotina), banco, nullptr, {}};
}

Passo passoHistoricoConfig(int numero, BancoEsquema banco) {
    Passo p = passo(numero, "AtualizeTabelaHistoricoConfig", banco);
    p.itens.push_back(tabela(DOCAUX_TRC, {
                                             indice("DOCAUX_TRC_I1", {"INDEXFIELD"}),
                                             indice("DOCAUX_TRC_I2", {"SYN"}),
                                             generator("DOCAUX_TRC_G1"),
                                         }));
    return p;
}

Passo passoClientServer() {
    Passo p = passo(20, "AtualizeTabelasClientServer");
    p.itens.push_back(tabela(CLIENT_SERVER_ACT, {indice("CLIENT_SERVER_ACT_I1", {"MACHINE_NAME"})}));
    p.itens.push_back(tabela(CLIENT_SERVER_CMD, {
                                                    generator("CLIENT_SERVER_CMD_G1"),
                                                    indice("CLIENT_SERVER_CMD_I1", {"TO_MACHINE"}),
                                                }));
    return p;
}

Passo passoListaNegra() {
    Passo p = passo(36, "AtualizeTabelaListaNegra");
    p.itens.push_back(tabela(LISTA_NEGRA,
                             {
                                 restricao("PK_LISTA_NEGRA", "PRIMARY KEY (CPFCNPJ)",
                                           falha("criação da nova tabela", "PK_LISTA_NEGRA")),
                                 indice("LISTA_NEGRA_I1", {"CPFCNPJ"}),
                             }));
    return p;
}

Passo passoRegs() {
    Passo p = passo(38, "AtualizeTabelaRegs");
    p.itens.push_back(
        tabela(REGS, {indice("REGS_IDX1", {"CHAVE"}, falha("criação de nova tabela", "REGS")),
                      especial(UnifiqueRegistrosREGS)},
               {especial(UnifiqueRegistrosREGS)}));
    return p;
}

Passo passoTabela(int numero, const char* rotina, const DefTabela& def, Acoes seCriada = {}) {
    Passo p = passo(numero, rotina);
    p.itens.push_back(tabela(def, std::move(seCriada)));
    return p;
}

Passo passoSitef() {
    Passo p = passo(57, "AtualizeGeneratorSitefTransSeq");
    p.itens.push_back(avulso(generator("SITEF_TRANSSEQ_G1")));
    return p;
}

Passo passoPemuDrive() {
    auto indiceDrive = [](const char* nome, const char* campo) {
        return indice(nome, {campo},
                      falha(QString::fromUtf8("criação do índice %1 na tabela").arg(QLatin1String(nome)),
                            nome));
    };
    Passo p = passo(59, "AtualizeTabelasPemuDrive");
    p.itens.push_back(tabela(PEMUDRIVE_MAIN,
                             {
                                 generator("PEMUDRIVE_MAIN_G1",
                                           falha("criação de nova tabela", "CREATE GENERATOR PEMUDRIVE_MAIN_G1")),
                                 indiceDrive("PEMUDRIVE_MAIN_I1", "OWNER_TIPO"),
                                 indiceDrive("PEMUDRIVE_MAIN_I2", "DATA_HORA"),
                                 indiceDrive("PEMUDRIVE_MAIN_I3", "OWNER_EMP_ID"),
                                 indiceDrive("PEMUDRIVE_MAIN_I4", "DESTINY_DATA_HORA"),
                                 indiceDrive("PEMUDRIVE_MAIN_I5", "OWNER_REDE_ID"),
                             }));
    p.itens.push_back(tabela(PEMUDRIVE_MSG, {
                                                indiceDrive("PEMUDRIVE_MSGI_1", "PEMUDRIVE_MAIN_NSU"),
                                                indiceDrive("PEMUDRIVE_MSGI_2", "OWNER_REDE_ID"),
                                                indiceDrive("PEMUDRIVE_MSGI_3", "OWNER_EMP_ID"),
                                                indiceDrive("PEMUDRIVE_MSGI_4", "OWNER_TIPO"),
                                            }));
    p.itens.push_back(tabela(PEMUDRIVE_FILE, {
                                                 indiceDrive("PEMUDRIVE_FILE_I1", "PEMUDRIVE_MAIN_NSU"),
                                                 indiceDrive("PEMUDRIVE_FILE_I2", "OWNER_REDE_ID"),
                                                 indiceDrive("PEMUDRIVE_FILE_I3", "OWNER_EMP_ID"),
                                                 indiceDrive("PEMUDRIVE_FILE_I4", "OWNER_TIPO"),
                                             }));
    return p;
}

}  // namespace

std::vector<Passo> PassosTabelasInfra() {
    return {
        passoHistoricoConfig(18, BancoEsquema::Local),
        passoClientServer(),
        passoHistoricoConfig(29, BancoEsquema::Servidor),
        passoListaNegra(),
        passoRegs(),
        passoTabela(39, "AtualizeTabelaFlags", FLAGS),
        passoTabela(40, "AtualizeTabelaSetFlags", SETFLAGS),
        passoTabela(41, "AtualizeTabelaSqCort", SQCORT_MAIN, {indice("SQCORT_MAIN_I1", {"COD_CAIXA"})}),
        passoTabela(43, "AtualizeTabelaMachineId", MACHINE_ID, {indice("MACHINE_ID_I1", {"MAQUINA"})}),
        passoSitef(),
        passoPemuDrive(),
        passoTabela(64, "AtualizeTabelaSetFlags", SETFLAGS),
        passoTabela(84, "AtualizeTabelaPossesEstacao", POSSES_ESTACAO),
    };
}
