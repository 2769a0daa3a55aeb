// The upgrade of an empty pair of databases, a second start over them, and a station without a
// server database.
#include "esquema_fixture.h"

#include "data/schema/passos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// The catalogue of a new pair as the table descriptions give it, one file per database
// (tests/data/esquema/), in the form of LeitorBancos::metadados. PDV_REGRAVAR_CATALOGO=1 writes
// them anew from the upgrade, for a change of the schema to be read over before it is kept.
QString arquivoCatalogo(const char* nome) {
    return QStringLiteral(PDV_PASTA_ESQUEMA "/") + nome + ".txt";
}

QStringList catalogoEsperado(const char* nome, const QStringList& obtido) {
    QFile f(arquivoCatalogo(nome));
    if (qEnvironmentVariableIsSet("PDV_REGRAVAR_CATALOGO")) {
        QDir().mkpath(QFileInfo(f).absolutePath());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((obtido.join('\n') + '\n').toUtf8());
        return obtido;
    }
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Every table, column (position, type, length, scale, character set, collation, NOT NULL,
// default), index, constraint, generator and procedure with its parameters of both databases.
TEST_F(ParNovoTest, UmParVazioRecebeTodoOEsquemaEmUmaPartida) {
    const QStringList servidor = metadados(ParNovoTest::servidor());
    const QStringList esperado = catalogoEsperado("servidor", servidor);
    for (const QString& l : esperado)
        EXPECT_TRUE(servidor.contains(l)) << "falta: " << l.toStdString();
    for (const QString& l : servidor)
        EXPECT_TRUE(esperado.contains(l)) << "sobra: " << l.toStdString();

    // The local database receives the settings history, the series-D invoices and the receipts
    // of returned cheques alone.
    const QStringList local = metadados(ParNovoTest::local());
    EXPECT_EQ(local, catalogoEsperado("local", local));
    EXPECT_EQ(nomes(ParNovoTest::local(), "T"),
              QStringList({"DOCAUX_TRC", "NFD_CANCELAMENTO", "NFD_ITENS", "NFD_MAIN",
                           "RECEBIMENTO_CHEQUES_DEVOLVIDOS"}));
}

// Objects that the table descriptions name without a table of their own, and the names that
// must not exist.
TEST_F(ParNovoTest, ObjetosAvulsosEAusentes) {
    const QStringList geradores = nomes(servidor(), "G");
    for (const char* g : {"DOCAUX_PV", "DOCAUX_DAV", "DOCAUX_ITENS_G1", "MANUTBOMBA_MAIN_G1", "MNTDESCARGA_MAIN_G1",
                          "PRODUTOS_MAIN_ID_PF_G1", "REL_PEDIDOITEM_EXCECAO_G1", "VERUZID_TRANSACOES_G1",
                          "VERUZID_RV_G1", "GEN_CRMTRN_MAIN", "HABILIS_ORCAMENTO_PROD_G1"})
        EXPECT_TRUE(geradores.contains(g)) << g;
    const QStringList indices = nomes(servidor(), "I");
    for (const char* i : {"DOCAUX_MAIN_I2", "RECEB_CHQ_DEV_I4", "PK_GRUPOS_MAIN"})
        EXPECT_FALSE(indices.contains(i)) << i;
    EXPECT_EQ(nomes(servidor(), "P"),
              QStringList({"SP_DATE2INT", "SP_DATETIMETOSECONDS", "SP_GET_PRECOESPECIAL", "SP_INS_DOCAUX_ITENS",
                           "SP_INS_DOCAUX_MAIN", "SP_INS_EXCECOES_PRODUTOS_PEDIDO", "SP_TIME2INT"}));
    // The version of the installed procedures: the digest of empty input without SP_TAVOLEX.SQL.
    EXPECT_EQ(valor(servidor(), "SELECT VALOR FROM REGS WHERE SESSAO = 'SP_TAVOLEX' AND CHAVE = 'SPVERSION'"),
              "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(valor(servidor(), "SELECT VALOR FROM REGS WHERE SESSAO = 'U_BDVERSION' AND CHAVE = 'HABILIS_IMPLEMENTACAO'"),
              "1");
}

TEST_F(ParNovoTest, ColunasDeUmBancoNovoTemTiposNulosEPadroes) {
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
        {"DOCAUX_MAIN.TIPO", "14 1 0 53 -1 0 -"},
        {"DOCAUX_MAIN.DATAHORA_ABERTURA", "16 8 0 -1 -1 0 DEFAULT 0"},
        {"DOCAUX_ITENS.ID_PEDIDO_PRODUTO", "8 4 0 -1 -1 1 -"},
        {"PRODUTOS_MAIN.EXPORTAR_APP", "14 1 0 53 -1 0 -"},
        {"PRODUTOS_MAIN.ID_TAVOLEX", "8 4 0 -1 -1 1 -"},
        {"CARTEIRADIGITAL_ITI_PEDIDO.INDEXFIELD", "37 100 0 53 -1 1 -"},
        {"CRM_CACHE_CARTBIO.BIOMETRIA", "37 2024 0 53 2 0 -"},
        {"HABILIS_ORCAMENTO.HODOMETRO", "16 8 -3 -1 -1 0 DEFAULT 0"},
        {"HABILIS_ORCAMENTO.GRID", "16 8 0 -1 -1 1 -"},
        {"AGENDA_EVENTOS.TIPO_ALT_PRECO_COMB", "8 4 0 -1 -1 1 -"},
        {"COMB_EMEC.CAIXA", "8 4 0 -1 -1 1 DEFAULT 0"},
        {"MONITORAMENTODESCARGA_MAIN.NUMERO_PEDIDO", "8 4 0 -1 -1 0 DEFAULT 0"},
        {"NFD_ITENS.COD_ABAST_AUTOMACAO", "8 4 0 -1 -1 0 -"},
    };
    const QStringList meta = metadados(servidor()) + metadados(local());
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
    frmMain().IntegracaoDotzAtiva = frmMain().IntegracaoScannTechAtiva = true;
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

// The read-write transactions on the program's own connection to a database, other than the
// reading's own.
int transacoesDeEscritaAbertas(bool servidor) {
    ConsultaPtr q;
    TransacaoPtr t;
    if (servidor) BD().FB_CriarQueryServer(q, t);
    else BD().FB_CriarQueryLocal(q, t);
    t->SomenteLeitura = true;
    EXPECT_TRUE(t->inicie());
    q->definaSQL("SELECT COUNT(*) AS N FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                 "AND MON$READ_ONLY = 0 AND MON$TRANSACTION_ID <> CURRENT_TRANSACTION");
    EXPECT_TRUE(q->abra()) << q->erro().texto().toStdString();
    return q->ativa() && !q->eof() ? int(q->campo("N").inteiro()) : -1;
}

// The upgrade reads the catalogue on the connections the program keeps for its whole run; a
// transaction left open there would hold back the collection of old row versions all day.
TEST_F(EsquemaTest, TheUpgradeLeavesNoTransactionOpen) {
    const struct {
        const char* caso;
        std::function<bool()> rode;
    } casos[] = {
        {"the whole upgrade", [] { return TBDVersion::AtualizarEstruturaBD(); }},
        {"one step, over an upgraded pair",
         [] {
             for (const Passo& p : TBDVersion::Passos())
                 if (p.rotina == "AtualizeTabelaConsumidorCupom") return TBDVersion::RodePasso(p);
             return false;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        inicieBancos();
        ASSERT_TRUE(c.rode());
        EXPECT_EQ(transacoesDeEscritaAbertas(true), 0);
        EXPECT_EQ(transacoesDeEscritaAbertas(false), 0);
        libereBancos();
    }
}

TEST_F(EsquemaTest, SemBancoServidorSoOBancoLocalEAtualizado) {
    inicieBancos(false);
    ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
    libereBancos();
    EXPECT_EQ(nomes(caminhoLocal(), "T"), QStringList({"DOCAUX_TRC", "NFD_CANCELAMENTO", "NFD_ITENS", "NFD_MAIN",
                                                       "RECEBIMENTO_CHEQUES_DEVOLVIDOS"}));
    EXPECT_TRUE(nomes(arquivoServidor(), "T").isEmpty());
}

TEST_F(EsquemaTest, SemBancoLocalNadaERodadoNeleEOServidorSegue) {
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
    libereBancos();
    EXPECT_TRUE(nomes(caminhoLocal(), "T").isEmpty());
    // Every server table but those of the partner integrations that are switched off.
    QStringList tabelas;
    for (const QString& l : catalogoEsperado("servidor", {}))
        if (l.startsWith("T ")) tabelas << l.section(' ', 1, 1);
    tabelas.removeAll("ZTODINT_MAIN");
    tabelas.removeAll("ZTODINT_ITENS");
    tabelas.removeAll("SCANNTECH_DESC");
    EXPECT_EQ(nomes(arquivoServidor(), "T"), tabelas);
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
                const Coluna* c = def->coluna(a.nome);
                ASSERT_NE(c, nullptr) << def->nome.toStdString() << '.' << a.nome.toStdString();
                // A later start may fill a NOT NULL column again: only its rows still NULL.
                if (!c->nulo && !a.adicionarNulo) {
                    for (const Correcao& x : a.correcoes)
                        EXPECT_TRUE(x.sql.contains(a.nome + " IS NULL")) << x.sql.toStdString();
                }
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
