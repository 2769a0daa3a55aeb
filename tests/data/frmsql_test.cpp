// The SQL error log, the settings-history upload and the document-queue lookups.
#include "common/calendario.h"
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/relogio.h"
#include "data/frmsql.h"
#include "esquema_fixture.h"

namespace {

class FrmSQLTest : public EsquemaTest {
protected:
    void SetUp() override {
        EsquemaTest::SetUp();
        instaleRelogio(&relogio);
        EstadoMain& e = frmMain();
        anteriores = {e.NumeroSerieECF, e.VersaoSistema, e.NomeMaquina};
        numeroAnterior = e.NumeroPDV;
        e.NumeroPDV = 7;
        e.NumeroSerieECF = "BE0123";
        e.VersaoSistema = "1.0";
    }
    void TearDown() override {
        EstadoMain& e = frmMain();
        e.NumeroSerieECF = anteriores[0];
        e.VersaoSistema = anteriores[1];
        e.NomeMaquina = anteriores[2];
        e.NumeroPDV = numeroAnterior;
        instaleRelogio(nullptr);
        EsquemaTest::TearDown();
    }
    QByteArray log(const QString& nome) const { return estacao.leia("LOG/PDV/" + nome); }

    RelogioFixo relogio{QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))};
    QStringList anteriores;
    int32_t numeroAnterior = 0;
};

TEST_F(FrmSQLTest, ErroSQLVaiParaOLogDoMesSemAvisarQuandoNaoPedido) {
    TfrmSQL::GravarErroSQL(QString::fromUtf8("FB_ExecSQL_SQL.IB_Query.ExecSQL: INSERT\r\rviolação"), false);
    relogio.avance(3000);  // 01/01/2027 00:00:01
    TfrmSQL::GravarErroSQL("segunda", false);
    EXPECT_TRUE(operador.pedidos().isEmpty());
    EXPECT_TRUE(operador.formas().isEmpty());
    EXPECT_EQ(log("SQL_ERROS_122026.LOG"),
              Codec::paraWin1252(QString::fromUtf8("31/12/2026 23:59:58 ECF 7.BE0123 v1.0> "
                                                   "FB_ExecSQL_SQL.IB_Query.ExecSQL: INSERT\r\rviolação\r\n")));
    EXPECT_EQ(log("SQL_ERROS_012027.LOG"), QByteArray("01/01/2027 00:00:01 ECF 7.BE0123 v1.0> segunda\r\n"));
}

TEST_F(FrmSQLTest, ErroSQLComAvisoMostraAtencaoComLeituraObrigatoria) {
    operador.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog& q) {
        auto& d = static_cast<TfrmMyTimerDialog&>(q);
        EXPECT_EQ(d.logica().titulo(), QString::fromUtf8("ATENÇÃO"));
        EXPECT_EQ(d.logica().mensagem(), "Falha ao gravar cupom");
        EXPECT_EQ(d.logica().quantidadeBotoes(), 1);
        EXPECT_EQ(d.logica().botao(1).legenda, "Ok");
        EXPECT_EQ(d.logica().segundosEspera(), 5);
        EXPECT_FALSE(d.logica().contagemVisivel());
        return int(mrOk);
    });
    TfrmSQL::GravarErroSQL("Falha ao gravar cupom", true);
    EXPECT_TRUE(log("SQL_ERROS_122026.LOG").endsWith("> Falha ao gravar cupom\r\n"));
}

class HistoricoTest : public FrmSQLTest {
protected:
    void SetUp() override {
        FrmSQLTest::SetUp();
        // The server refuses machine names longer than its column.
        rode(arquivoServidor(),
             {"CREATE TABLE DOCAUX_TRC (INDEXFIELD INTEGER NOT NULL, FLB INTEGER, SYN NUMERIC(14,0), "
              "DTH NUMERIC(14,0), VOR BLOB SUB_TYPE 0, NAC BLOB SUB_TYPE 0, MAC VARCHAR(5))",
              "CREATE GENERATOR DOCAUX_TRC_G1", "SET GENERATOR DOCAUX_TRC_G1 TO 40"});
        inicieBancos();
        for (const Passo& p : TBDVersion::Passos()) {
            if (p.numero == 18) {
                ASSERT_TRUE(TBDVersion::RodePasso(p));
            }
        }
        rode(caminhoLocal(),
             {"INSERT INTO DOCAUX_TRC VALUES (1, 3, 0, 123, 'antes', 'depois', 'PC1')",
              "INSERT INTO DOCAUX_TRC VALUES (2, 4, 0, 124, 'a', 'b', 'MAQUINA-LONGA')",
              "INSERT INTO DOCAUX_TRC VALUES (3, 5, 0, 125, 'c', 'd', 'PC3')",
              "INSERT INTO DOCAUX_TRC VALUES (4, 6, 777, 126, 'e', 'f', 'PC4')"});
    }
};

TEST_F(HistoricoTest, EnviaAteARecusaDoServidorEMarcaOsEnviados) {
    TfrmSQL::EnviarHistoricoConfiguracoes();
    const QString agora = QString::number(ReturnSegundosAgora().parteInteira());
    EXPECT_EQ(valores(caminhoLocal(), "SELECT INDEXFIELD, SYN FROM DOCAUX_TRC ORDER BY INDEXFIELD"),
              QStringList({"1|" + agora, "2|0", "3|0", "4|777"}));
    EXPECT_EQ(valores(arquivoServidor(), "SELECT INDEXFIELD, FLB, SYN, DTH, VOR, NAC, MAC FROM DOCAUX_TRC"),
              QStringList({"41|3|0|123|antes|depois|PC1"}));
}

TEST_F(HistoricoTest, SemServidorConectadoNadaEEnviado) {
    frmMain().BDServerConectado = false;
    TfrmSQL::EnviarHistoricoConfiguracoes();
    EXPECT_EQ(valores(caminhoLocal(), "SELECT SYN FROM DOCAUX_TRC WHERE INDEXFIELD < 4"),
              QStringList({"0", "0", "0"}));
    EXPECT_TRUE(valores(arquivoServidor(), "SELECT * FROM DOCAUX_TRC").isEmpty());
}

class FilaDFeTest : public FrmSQLTest {
protected:
    void SetUp() override {
        FrmSQLTest::SetUp();
        inicieBancos();
        ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
        rode(arquivoServidor(),
             {"INSERT INTO CUPOM_MAIN (INDEXFIELD, CLIENTE_COD, CLIENTE_CODPEMU) VALUES (100, 0, 0)",
              "INSERT INTO CUPOM_MAIN (INDEXFIELD, CLIENTE_COD, CLIENTE_CODPEMU) VALUES (101, 0, 0)"});
        const char* const fila[] = {
            "2, 100, 'CAIXA''1', 1000", "3, NULL, 'CAIXA''1', 1004", "4, NULL, 'OUTRA', 1001",
            "5, 100, 'CAIXA''1', 1009", "6, 100, 'OUTRA', 2000",
        };
        QStringList comandos;
        for (const char* f : fila)
            comandos << QString("INSERT INTO DFE_MAIN (INDEXFIELD, INDEXFIELD_CUPOM_MAIN, SOLICITACAO_ESTACAO, STATUS, "
                                "MODELO, SOLICITACAO_DATAHORA, XML_PEDIDO) VALUES (%1, 65, CURRENT_TIMESTAMP, 'x')")
                            .arg(f);
        rode(arquivoServidor(), comandos);
    }
};

TEST_F(FilaDFeTest, PendenteDaEstacaoEAMaisNovaEmEspera) {
    const QList<QPair<const char*, int32_t>> casos{{"CAIXA'1", 5}, {"OUTRA", 4}, {"NINGUEM", 0}};
    for (const auto& [maquina, esperado] : casos) {
        frmMain().NomeMaquina = maquina;
        EXPECT_EQ(TfrmSQL::DFePendenteDaEstacao(), esperado) << maquina;
    }
}

TEST_F(FilaDFeTest, DFeDoCupomDeixaAConsultaNaLinhaMaisNova) {
    TransacaoPtr t;
    ConsultaPtr q;
    BD().FB_CriarQueryServer(q, t);
    EXPECT_EQ(TfrmSQL::DFeDoCupom(100, "INDEXFIELD, STATUS, SOLICITACAO_ESTACAO", *q), 6);
    EXPECT_EQ(q->campo("STATUS").inteiro(), 2000);
    EXPECT_EQ(q->campo("SOLICITACAO_ESTACAO").texto(), "OUTRA");
    EXPECT_EQ(TfrmSQL::DFeDoCupom(101, "INDEXFIELD", *q), 0);
    EXPECT_EQ(TfrmSQL::DFeDoCupom(100, "COLUNA_INEXISTENTE", *q), 0);
}

}  // namespace
