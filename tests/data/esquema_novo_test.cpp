// The upgrade of an empty pair of databases, a second start over them, and a station without a
// server database.
#include "esquema_fixture.h"

#include "data/schema/passos.h"

namespace {

const QStringList TabelasServidor{
    "CLIENT_SERVER_ACT", "CLIENT_SERVER_CMD", "CONSUMIDOR_CUPOM", "CUPOM_CANCELADO",
    "CUPOM_CANCELADO_PEN", "CUPOM_ITENS", "CUPOM_ITENS_CARPRO", "CUPOM_ITENS_TIMEOUT",
    "CUPOM_MAIN", "CUPOM_MAIN_TIMEOUT", "CUPOM_PGTO", "CUPOM_PGTO_TIMEOUT", "CUPOM_TROCO",
    "DFE_ESTACAO_SESSAO", "DFE_HISTORICO_REJEICAO", "DFE_MAIN", "DFE_PEMUNFCE_ACT",
    "DFE_QUEBRA_SEQ", "DFE_SPOOLERS_ALIVE", "DOCAUX_TRC", "FLAGS", "LISTA_NEGRA", "MACHINE_ID",
    "PAF_CTRLENC", "PEMUDRIVE_FILE", "PEMUDRIVE_MAIN", "PEMUDRIVE_MSG", "REGS", "SAT_CANCELADO",
    "SETFLAGS", "SQCORT_MAIN", "SYNC_DFE_001", "SYNC_DFE_002",
};

const QStringList GeneratorsServidor{
    "CLIENT_SERVER_CMD_G1", "CUPOM_CANCELADO_G1", "CUPOM_G1", "DFE_MAIN_G1", "DFE_SESSAO_SAT_G1",
    "DOCAUX_TRC_G1", "GEN_CONSUMIDOR_CUPOM", "GEN_DFE_HISTORICO_REJEICAO", "GEN_SAT_CANCELADO",
    "GEN_SENHA_PAINEL", "PAF_CTRLENC_G1", "PEMUDRIVE_MAIN_G1", "SITEF_TRANSSEQ_G1",
    "SYNC_DFE_001_G1", "SYNC_DFE_002_G1",
};

const QStringList RestricoesServidor{
    "CUPOM_MAIN PRIMARY KEY CUPOM_MAIN",
    "CUPOM_MAIN_TIMEOUT PRIMARY KEY CUPOM_MAIN_TIMEOUT",
    "FK_INDEXFIELD_CUPOM_MAIN FOREIGN KEY DFE_MAIN",
    "FK_INDEXFIELD_DFE_MAIN FOREIGN KEY DFE_HISTORICO_REJEICAO",
    "FK_INDEX_CUPOM_MAIN_TIMEOUT FOREIGN KEY DFE_MAIN",
    "PK_CONSUMIDOR_CUPOM PRIMARY KEY CONSUMIDOR_CUPOM",
    "PK_DFE_HISTORICO_REJEICAO PRIMARY KEY DFE_HISTORICO_REJEICAO",
    "PK_DFE_MAIN PRIMARY KEY DFE_MAIN",
    "PK_DOCAUX_TRC PRIMARY KEY DOCAUX_TRC",
    "PK_FLAGS PRIMARY KEY FLAGS",
    "PK_LISTA_NEGRA PRIMARY KEY LISTA_NEGRA",
    "PK_MACHINE_ID PRIMARY KEY MACHINE_ID",
    "PK_PAF_CTRLENC PRIMARY KEY PAF_CTRLENC",
    "PK_PEMUDRIVE_MAIN PRIMARY KEY PEMUDRIVE_MAIN",
    "PK_SAT_CANCELADO PRIMARY KEY SAT_CANCELADO",
    "PK_SETFLAGS PRIMARY KEY SETFLAGS",
    "PK_SYNC_DFE_001 PRIMARY KEY SYNC_DFE_001",
    "PK_SYNC_DFE_002 PRIMARY KEY SYNC_DFE_002",
    "UNQ_CONSUMIDOR_CUPOM UNIQUE CONSUMIDOR_CUPOM",
};

// Every index of the steps with its table and columns (the constraints' own indexes apart).
const QStringList IndicesServidor{
    "CLIENT_SERVER_ACT_I1 CLIENT_SERVER_ACT MACHINE_NAME",
    "CLIENT_SERVER_CMD_I1 CLIENT_SERVER_CMD TO_MACHINE",
    "CUPOM_CANCELADO_I1 CUPOM_CANCELADO INDEXFIELD_CUPOM",
    "CUPOM_CANCELADO_I2 CUPOM_CANCELADO COD_CAIXA",
    "CUPOM_CANCELADO_I3 CUPOM_CANCELADO INDEXFIELD",
    "CUPOM_ITENS_CARPRO_I1 CUPOM_ITENS_CARPRO INDEXFIELD_CUPOM_MAIN",
    "CUPOM_ITENS_CARPRO_I2 CUPOM_ITENS_CARPRO NUMERO_ITEM",
    "CUPOM_ITENS_I1 CUPOM_ITENS INDEXFIELD_CUPOM_MAIN",
    "CUPOM_ITENS_I2 CUPOM_ITENS PRODUTO_CODPEMU",
    "CUPOM_ITENS_I3 CUPOM_ITENS VENDEDOR_CODPEMU",
    "CUPOM_ITENS_TIMEOUT_I1 CUPOM_ITENS_TIMEOUT INDEXFIELD_CUPOM_MAIN_TIMEOUT",
    "CUPOM_MAIN_I1 CUPOM_MAIN INDEXFIELD",
    "CUPOM_MAIN_I2 CUPOM_MAIN DATA",
    "CUPOM_MAIN_I3 CUPOM_MAIN DATA_MOVIMENTO",
    "CUPOM_MAIN_I4 CUPOM_MAIN COD_CAIXA",
    "CUPOM_MAIN_I5 CUPOM_MAIN SERVER_FLUSH",
    "CUPOM_MAIN_I6 CUPOM_MAIN HORA",
    "CUPOM_MAIN_TIMEOUT_I1 CUPOM_MAIN_TIMEOUT INDEXFIELD",
    "CUPOM_MAIN_TIMEOUT_I2 CUPOM_MAIN_TIMEOUT DATA",
    "CUPOM_MAIN_TIMEOUT_I3 CUPOM_MAIN_TIMEOUT DATA_MOVIMENTO",
    "CUPOM_MAIN_TIMEOUT_I4 CUPOM_MAIN_TIMEOUT COD_CAIXA",
    "CUPOM_MAIN_TIMEOUT_I5 CUPOM_MAIN_TIMEOUT SERVER_FLUSH",
    "CUPOM_PGTO_I1 CUPOM_PGTO INDEXFIELD_CUPOM_MAIN",
    "CUPOM_PGTO_I2 CUPOM_PGTO FORMAPG_COD",
    "CUPOM_PGTO_TIMEOUT_I1 CUPOM_PGTO_TIMEOUT INDEXFIELD_CUPOM_MAIN_TIMEOUT",
    "CUPOM_PGTO_TIMEOUT_I2 CUPOM_PGTO_TIMEOUT FORMAPG_COD",
    "CUPOM_TROCO_I1 CUPOM_TROCO INDEXFIELD",
    "CUPOM_TROCO_I2 CUPOM_TROCO COD_CAIXA",
    "DFE_ESTACAO_SESSAO_I1 DFE_ESTACAO_SESSAO ESTACAO_NOME",
    "DFE_HISTORICO_REJEICAO_I1 DFE_HISTORICO_REJEICAO INDEXFIELD_DFE_MAIN",
    "DFE_HISTORICO_REJEICAO_I2 DFE_HISTORICO_REJEICAO REJEICAO",
    "DFE_HISTORICO_REJEICAO_I3 DFE_HISTORICO_REJEICAO DATAHORA_REJEICAO",
    "DFE_HISTORICO_REJEICAO_I4 DFE_HISTORICO_REJEICAO CHAVE_ACESSO",
    "DFE_HISTORICO_REJEICAO_I5 DFE_HISTORICO_REJEICAO ORIGEM",
    "DFE_MAIN_I1 DFE_MAIN STATUS",
    "DFE_MAIN_I2 DFE_MAIN NOME_SPOOLER",
    "DFE_MAIN_I3 DFE_MAIN INDEXFIELD_CUPOM_MAIN",
    "DFE_MAIN_I4 DFE_MAIN SYNC_DFE_001",
    "DFE_MAIN_I5 DFE_MAIN CHAVE_ACESSO",
    "DFE_MAIN_I6 DFE_MAIN INDEXFIELD_CUPOM_MAIN_TIMEOUT",
    "DFE_MAIN_I7 DFE_MAIN SYNC_NOTA_SEGURA",
    "DFE_MAIN_I8 DFE_MAIN NUMERONF",
    "DFE_PEMUNFCE_ACT_I1 DFE_PEMUNFCE_ACT DATAHORA",
    "DFE_PEMUNFCE_ACT_I2 DFE_PEMUNFCE_ACT DFE_INDEXFIELD",
    "DFE_PEMUNFCE_ACT_I3 DFE_PEMUNFCE_ACT SESSION_ID",
    "DFE_QUEBRA_SEQ_I1 DFE_QUEBRA_SEQ INDEXFIELD",
    "DFE_QUEBRA_SEQ_I2 DFE_QUEBRA_SEQ NUMERO",
    "DFE_QUEBRA_SEQ_I3 DFE_QUEBRA_SEQ DFE_MAIN",
    "DFE_QUEBRA_SEQ_I4 DFE_QUEBRA_SEQ DATA_RECUPERACAO",
    "DFE_QUEBRA_SEQ_I5 DFE_QUEBRA_SEQ DATAHORA_ULT_TENTATIVA",
    "DOCAUX_TRC_I1 DOCAUX_TRC INDEXFIELD",
    "DOCAUX_TRC_I2 DOCAUX_TRC SYN",
    "IDX_CONSUMIDOR_CUPOM_I1 CONSUMIDOR_CUPOM IDENTIFICACAO",
    "IDX_CONSUMIDOR_CUPOM_I2 CONSUMIDOR_CUPOM ESTRANGEIRO",
    "LISTA_NEGRA_I1 LISTA_NEGRA CPFCNPJ",
    "MACHINE_ID_I1 MACHINE_ID MAQUINA",
    "PAF_CTRLENC_I1 PAF_CTRLENC INDEXFIELD",
    "PAF_CTRLENC_I2 PAF_CTRLENC DATA_HORA",
    "PEMUDRIVE_FILE_I1 PEMUDRIVE_FILE PEMUDRIVE_MAIN_NSU",
    "PEMUDRIVE_FILE_I2 PEMUDRIVE_FILE OWNER_REDE_ID",
    "PEMUDRIVE_FILE_I3 PEMUDRIVE_FILE OWNER_EMP_ID",
    "PEMUDRIVE_FILE_I4 PEMUDRIVE_FILE OWNER_TIPO",
    "PEMUDRIVE_MAIN_I1 PEMUDRIVE_MAIN OWNER_TIPO",
    "PEMUDRIVE_MAIN_I2 PEMUDRIVE_MAIN DATA_HORA",
    "PEMUDRIVE_MAIN_I3 PEMUDRIVE_MAIN OWNER_EMP_ID",
    "PEMUDRIVE_MAIN_I4 PEMUDRIVE_MAIN DESTINY_DATA_HORA",
    "PEMUDRIVE_MAIN_I5 PEMUDRIVE_MAIN OWNER_REDE_ID",
    "PEMUDRIVE_MSGI_1 PEMUDRIVE_MSG PEMUDRIVE_MAIN_NSU",
    "PEMUDRIVE_MSGI_2 PEMUDRIVE_MSG OWNER_REDE_ID",
    "PEMUDRIVE_MSGI_3 PEMUDRIVE_MSG OWNER_EMP_ID",
    "PEMUDRIVE_MSGI_4 PEMUDRIVE_MSG OWNER_TIPO",
    "REGS_IDX1 REGS CHAVE",
    "SAT_CANCELADO_I1 SAT_CANCELADO INDEXFIELD",
    "SAT_CANCELADO_I2 SAT_CANCELADO DATA",
    "SAT_CANCELADO_I3 SAT_CANCELADO CAIXAS_TOTAL_ID",
    "SQCORT_MAIN_I1 SQCORT_MAIN COD_CAIXA",
    "SYNC_DFE_001_I1 SYNC_DFE_001 UPL_DONE",
    "SYNC_DFE_002_I1 SYNC_DFE_002 UPL_DONE",
};

// Columns of each table of a new database, by table (a sample of types and nulls is checked
// separately).
const QList<QPair<const char*, int>> ColunasPorTabela{
    {"CUPOM_MAIN", 40},         {"CUPOM_MAIN_TIMEOUT", 40}, {"CUPOM_ITENS", 35},
    {"CUPOM_ITENS_TIMEOUT", 34}, {"CUPOM_PGTO", 12},         {"CUPOM_PGTO_TIMEOUT", 12},
    {"CUPOM_CANCELADO", 19},    {"CUPOM_TROCO", 10},        {"CONSUMIDOR_CUPOM", 16},
    {"DFE_MAIN", 25},           {"DFE_SPOOLERS_ALIVE", 18}, {"SYNC_DFE_001", 11},
    {"PAF_CTRLENC", 14},        {"SAT_CANCELADO", 11},      {"DFE_QUEBRA_SEQ", 12},
    {"PEMUDRIVE_MAIN", 12},     {"DOCAUX_TRC", 7},          {"FLAGS", 3},
};

QStringList indicesSemRestricao(const QStringList& meta) {
    QStringList restricoes, indices;
    for (const QString& l : meta)
        if (l.startsWith("K ")) restricoes << l.section(' ', -1);
    for (const QString& l : meta) {
        if (!l.startsWith("I ")) continue;
        const QStringList p = l.split(' ');
        if (restricoes.contains(p[1])) continue;
        indices << p[1] + ' ' + p[2] + ' ' + p[5];
    }
    return indices;
}

TEST_F(EsquemaTest, UmParVazioRecebeTodasAsTabelasEmUmaPartida) {
    inicieBancos();
    ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
    EXPECT_TRUE(operador.pedidos().isEmpty());
    libereBancos();

    const QStringList meta = metadados(arquivoServidor());
    EXPECT_EQ(nomes(arquivoServidor(), "T"), TabelasServidor);
    EXPECT_EQ(nomes(arquivoServidor(), "G"), GeneratorsServidor);
    QStringList restricoes;
    for (const QString& l : meta)
        if (l.startsWith("K ")) restricoes << l.section(' ', 1).section(' ', 0, -2);
    EXPECT_EQ(restricoes, RestricoesServidor);
    EXPECT_EQ(indicesSemRestricao(meta), IndicesServidor);
    for (const auto& [tabela, quantas] : ColunasPorTabela)
        EXPECT_EQ(valor(arquivoServidor(),
                        QString("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1'")
                            .arg(tabela)),
                  QString::number(quantas))
            << tabela;

    // The local database receives the settings history alone.
    EXPECT_EQ(nomes(caminhoLocal(), "T"), QStringList{"DOCAUX_TRC"});
    EXPECT_EQ(nomes(caminhoLocal(), "G"), QStringList{"DOCAUX_TRC_G1"});
}

TEST_F(EsquemaTest, ColunasDeUmBancoNovoTemTiposNulosEPadroes) {
    inicieBancos();
    ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
    libereBancos();
    // table.column -> type code, length, scale, character set, collation, NOT NULL, default
    const QList<QPair<const char*, const char*>> casos{
        {"CUPOM_MAIN.INDEXFIELD", "8 4 0 -1 -1 1 -"},
        {"CUPOM_MAIN.CLIENT_POST", "16 8 0 -1 -1 0 DEFAULT 0"},
        {"CUPOM_MAIN.CANCELADO", "14 1 0 53 -1 0 DEFAULT 'F'"},
        {"CUPOM_MAIN.CLIENTE_NOME", "37 50 0 53 2 0 -"},
        {"CUPOM_MAIN.DESCACRES", "16 8 -2 -1 -1 0 DEFAULT 0"},
        {"CUPOM_ITENS.BICO_COD", "8 4 0 -1 -1 0 DEFAULT -1"},
        {"CUPOM_ITENS.PRECO_CUSTO", "16 8 -4 -1 -1 0 DEFAULT 0"},
        {"CUPOM_ITENS_TIMEOUT.INDEXFIELD_CUPOM_MAIN_TIMEOUT", "8 4 0 -1 -1 1 -"},
        {"CUPOM_CANCELADO.RESPONSAVEL_CANCELAMENTO_CODPEM", "8 4 0 -1 -1 1 -"},
        {"CUPOM_CANCELADO.OBS", "37 160 0 53 2 1 -"},
        {"DFE_MAIN.INDEXFIELD_CUPOM_MAIN", "8 4 0 -1 -1 0 -"},
        {"DFE_MAIN.SYNC_INTEGRACAO", "14 1 0 53 -1 1 DEFAULT 'F'"},
        {"DFE_MAIN.XML_PEDIDO", "261 8 0 -1 -1 1 -"},
        {"DFE_MAIN.TP_AMB", "8 4 0 -1 -1 0 DEFAULT 1"},
        {"DFE_PEMUNFCE_ACT.MODELO", "8 4 0 -1 -1 0 DEFAULT 65"},
        {"FLAGS.EXPIRACAO", "16 8 0 -1 -1 0 DEFAULT 0"},
        {"REGS.VALOR", "37 128 0 53 2 0 -"},
        {"SETFLAGS.EMP", "8 4 0 -1 -1 1 DEFAULT 0"},
    };
    const QStringList meta = metadados(arquivoServidor());
    for (const auto& [coluna, esperado] : casos) {
        QString achada;
        for (const QString& l : meta)
            if (l.startsWith(QString("C ") + coluna + ' ')) achada = l.section(' ', 3);
        EXPECT_EQ(achada, QString(esperado)) << coluna;
    }
}

TEST_F(EsquemaTest, GeneratorsNovosDaoSeusPrimeirosNumeros) {
    inicieBancos();
    ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
    libereBancos();
    const QList<QPair<const char*, const char*>> casos{
        {"CUPOM_G1", "10000001"}, {"DFE_MAIN_G1", "2"}, {"CUPOM_CANCELADO_G1", "1"},
        {"GEN_CONSUMIDOR_CUPOM", "1"},
    };
    for (const auto& [gerador, primeiro] : casos)
        EXPECT_EQ(valor(arquivoServidor(), QString("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(gerador)),
                  QString(primeiro))
            << gerador;
}

// One consumer per document number and nationality: the same number may stand once for a
// Brazilian and once for a foreigner.
TEST_F(EsquemaTest, ConsumidorRepetidoERecusado) {
    inicieBancos();
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina == "AtualizeTabelaConsumidorCupom") {
            ASSERT_TRUE(TBDVersion::RodePasso(p));
        }
    libereBancos();
    const QList<QPair<const char*, bool>> casos{
        {"1, '12345678909', 'F'", true},
        {"2, '12345678909', 'T'", true},
        {"3, '12345678909', 'F'", false},
        {"4, '98765432100', 'F'", true},
    };
    Conexao& c = conexao(arquivoServidor());
    for (const auto& [linha, aceita] : casos) {
        Transacao t(&c);
        Consulta q(&c, &t);
        q.definaSQL(QString("INSERT INTO CONSUMIDOR_CUPOM (INDEXFIELD, IDENTIFICACAO, ESTRANGEIRO) VALUES (%1)")
                        .arg(linha));
        const bool ok = q.execute() && t.confirme();
        if (!ok) t.desfaca();
        EXPECT_EQ(ok, aceita) << linha;
    }
}

TEST_F(EsquemaTest, SegundaPartidaNaoMudaNadaNoCatalogo) {
    inicieBancos();
    ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
    libereBancos();
    const QStringList servidor = metadados(arquivoServidor()), local = metadados(caminhoLocal());

    inicieBancos();
    ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
    libereBancos();
    EXPECT_EQ(metadados(arquivoServidor()), servidor);
    EXPECT_EQ(metadados(caminhoLocal()), local);
    EXPECT_EQ(valor(arquivoServidor(), "SELECT GEN_ID(CUPOM_G1, 0) FROM RDB$DATABASE"), "10000000");
}

TEST_F(EsquemaTest, SemBancoServidorSoOBancoLocalEAtualizado) {
    inicieBancos(false);
    ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
    libereBancos();
    EXPECT_EQ(nomes(caminhoLocal(), "T"), QStringList{"DOCAUX_TRC"});
    EXPECT_TRUE(nomes(arquivoServidor(), "T").isEmpty());
}

TEST_F(EsquemaTest, SemBancoLocalNadaERodadoNeleEOServidorSegue) {
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
    libereBancos();
    EXPECT_TRUE(nomes(caminhoLocal(), "T").isEmpty());
    EXPECT_EQ(nomes(arquivoServidor(), "T"), TabelasServidor);
}

// The step tables themselves: names fit the engine, every added column is declared by its
// table, and the steps come in the order of their numbers, each number once.
TEST(PassosEsquema, DadosDosPassosSaoCoerentes) {
    int anterior = 0;
    std::function<void(const Acoes&, const DefTabela*)> confira = [&](const Acoes& acoes,
                                                                    const DefTabela* def) {
        for (const Acao& a : acoes) {
            EXPECT_LE(a.nome.size(), 31) << a.nome.toStdString();
            if (a.tipo == Acao::Tipo::Coluna) {
                ASSERT_NE(def, nullptr);
                EXPECT_NE(def->coluna(a.nome), nullptr) << def->nome.toStdString() << '.' << a.nome.toStdString();
            }
            if (def && a.tipo != Acao::Tipo::Especial) {
                EXPECT_EQ(a.tabela, def->nome) << a.nome.toStdString();
            }
            confira(a.seguintes, def);
        }
    };
    for (const Passo& p : TBDVersion::Passos()) {
        EXPECT_GT(p.numero, anterior);
        anterior = p.numero;
        for (const ItemPasso& item : p.itens) {
            if (!item.tabela) continue;
            const DefTabela* def = item.tabela->def;
            EXPECT_LE(def->nome.size(), 31);
            for (const Coluna& c : def->colunas) EXPECT_LE(c.nome.size(), 31) << c.nome.toStdString();
            for (const Restricao& r : def->restricoes) EXPECT_LE(r.nome.size(), 31);
            confira(item.tabela->seCriada, def);
            confira(item.tabela->seExiste, def);
        }
    }
}

}  // namespace
