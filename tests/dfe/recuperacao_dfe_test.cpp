// The unconfirmed issue on a real server database: the mark, the settling at start and from the
// sale closing, the report, the time-out copies of the coupon, and the two guards: a row the
// spooler moved meanwhile is judged again (never overwritten), and a settling cut half-way is
// finished by the next one.
#include "common/arquivo_texto.h"
#include "data/regs_flags.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"
#include "common/calendario.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "fila_teste.h"

#include <QDirIterator>

#include <stdexcept>

namespace {

class RecuperacaoDFeTest : public FilaDFeTeste {
protected:
    void TearDown() override {
        instalePassoRecuperacaoDFe(nullptr);
        FilaDFeTeste::TearDown();
    }
    QStringList relatorio() const {
        QStringList l;
        CarregueArquivoTexto(DFe_PastaLog() + "DFE_TIMEOUT 2026-12.txt", l);
        return l;
    }
    // A coupon 300 with its document 40 at the status, marked as this station's issue.
    void prepare(int status, const QString& dono = {}) {
        insiraCupom(300);
        insiraDFe(40, 65, 1, 123, status, "14.12.2026 09:00:00");
        rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = 300 where INDEXFIELD = 40");
        if (!dono.isEmpty()) rode("update DFE_MAIN set TIMEOUT_OWNER = '" + dono + "' where INDEXFIELD = 40");
        ASSERT_TRUE(DFe_GraveTerceiraPerna(40));
    }
};

TEST_F(RecuperacaoDFeTest, TheMarkIsThisStationsAndClearedBelowOne) {
    ASSERT_TRUE(DFe_GraveTerceiraPerna(17));
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 17);
    QString valor;
    REGS_LerValor("DFE", "3a Perna NFe/NFCe", "PDV01", valor);
    EXPECT_EQ(valor, "17");
    frmMain().NomeMaquina = "PDV02";
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
    frmMain().NomeMaquina = "PDV01";
    ASSERT_TRUE(DFe_GraveTerceiraPerna(0));
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
}

TEST_F(RecuperacaoDFeTest, AnIssuedDocumentNeverConfirmedBecomesATimeOutAtStart) {
    prepare(1000);
    ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(true));
    const QStringList campos = linha("select STATUS, TIMEOUT_OWNER, coalesce(INDEXFIELD_CUPOM_MAIN, 0), "
                                     "INDEXFIELD_CUPOM_MAIN_TIMEOUT from DFE_MAIN where INDEXFIELD = 40").split('|');
    ASSERT_EQ(campos.size(), 4);
    EXPECT_EQ(campos[0], "901");
    EXPECT_TRUE(campos[1].startsWith(QStringLiteral("PDV01") + QChar(0xFE))) << campos[1].toStdString();
    EXPECT_EQ(campos[2], "0");
    EXPECT_EQ(campos[3], "300");
    EXPECT_EQ(linha("select CANCELADO from CUPOM_MAIN where INDEXFIELD = 300"), "?");
    EXPECT_EQ(linha("select CANCELADO, TOTAL from CUPOM_MAIN_TIMEOUT where INDEXFIELD = 300"), "?|12,5");
    EXPECT_EQ(linha("select count(*) from CUPOM_ITENS_TIMEOUT where INDEXFIELD_CUPOM_MAIN_TIMEOUT = 300"), "1");
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
    const QStringList r = relatorio();
    ASSERT_GE(r.size(), 4);
    EXPECT_TRUE(r[1].startsWith("v3.1.7|PDV01|14/12/2026 AS 10:00:00|NAO CONFIRMACAO DE TRANSACAO PELO CLIENT"));
    EXPECT_TRUE(r.contains("DFE_MAIN.STATUS (atual)       = 1000"));
    EXPECT_TRUE(r.contains("DFE_MAIN.STATUS (novo)        = 901"));
    EXPECT_EQ(r.last(), "* Status do DFE alterado com SUCESSO!");
}

TEST_F(RecuperacaoDFeTest, FromTheSaleClosingTheCouponIsNotMarked) {
    prepare(1000);
    ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(false));
    EXPECT_EQ(statusDe(40), 901);
    EXPECT_EQ(linha("select CANCELADO from CUPOM_MAIN where INDEXFIELD = 300"), "F");
}

TEST_F(RecuperacaoDFeTest, NewStatusByTheStatusFound) {
    const struct { int status, novo; bool marcaFica; } casos[] = {
        {0, 904, false},    {10, 901, false},   {11, 901, false},   {1001, 901, false},  {1002, 901, false},
        {902, 902, true},   {911, 911, true},   {1003, 1003, true}, {1004, 1004, true},
        // A spent number is never consulted back into a free one.
        {903, 903, true},
    };
    for (const auto& c : casos) {
        rode("delete from DFE_MAIN");
        rode("delete from CUPOM_ITENS_TIMEOUT");
        rode("delete from CUPOM_PGTO_TIMEOUT");
        rode("delete from CUPOM_MAIN_TIMEOUT");
        rode("delete from CUPOM_ITENS");
        rode("delete from CUPOM_PGTO");
        rode("delete from CUPOM_MAIN");
        prepare(c.status);
        ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(false)) << c.status;
        EXPECT_EQ(statusDe(40), c.novo) << c.status;
        EXPECT_EQ(DFe_LeiaTerceiraPerna() == 40, c.marcaFica) << c.status;
        if (c.marcaFica)
            EXPECT_EQ(relatorio().last(), "! STATUS ATUAL DO DOCUMENTO NAO NECESSITA CRIACAO DE EVENTO DE TIMEOUT");
    }
}

TEST_F(RecuperacaoDFeTest, ATimeOutAlreadyDeclaredIsLeftAlone) {
    prepare(901, QStringLiteral("SERVIDOR01"));
    ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(true));
    EXPECT_EQ(linha("select STATUS, TIMEOUT_OWNER from DFE_MAIN where INDEXFIELD = 40"), "901|SERVIDOR01");
    EXPECT_EQ(linha("select CANCELADO from CUPOM_MAIN where INDEXFIELD = 300"), "F");
    EXPECT_EQ(relatorio().last(), "! TIME OUT FOI SETADO ANTERIORMENTE (VEJA TIMEOUT_OWNER)");
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 40);
}

TEST_F(RecuperacaoDFeTest, ADocumentTheServerCancelledWithItsCouponCancelledNeedsNothing) {
    insiraCupom(300, "T");
    insiraDFe(40, 65, 1, 123, 1009, "14.12.2026 09:00:00");
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = 300 where INDEXFIELD = 40");
    ASSERT_TRUE(DFe_GraveTerceiraPerna(40));
    ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(true));
    EXPECT_EQ(relatorio().last().toStdString(), "! CUPOM_MAIN E DFE ESTÃO COM STATUS CORRETO. NÃO SERÁ NECESSÁRIO REALIZAR INTERVENÇÃO.");
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
    EXPECT_EQ(statusDe(40), 1009);
}

TEST_F(RecuperacaoDFeTest, ASATStationReadsNothing) {
    prepare(1000);
    frmMain().TipoDFe = 1;
    EXPECT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(true));
    EXPECT_EQ(statusDe(40), 1000);
    EXPECT_TRUE(relatorio().isEmpty());
}

// The spooler ends the row between the station's read and its change: the spooler's time-out
// stands, with its owner.
TEST_F(RecuperacaoDFeTest, ARowTheSpoolerEndedMeanwhileKeepsItsOwner) {
    prepare(11);
    instalePassoRecuperacaoDFe([] {
        rode("update DFE_MAIN set STATUS = 901, TIMEOUT_OWNER = 'SERVIDOR01' where INDEXFIELD = 40");
    });
    ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(true));
    EXPECT_EQ(linha("select STATUS, TIMEOUT_OWNER from DFE_MAIN where INDEXFIELD = 40"), "901|SERVIDOR01");
    EXPECT_EQ(relatorio().last(), "! TIME OUT FOI SETADO ANTERIORMENTE (VEJA TIMEOUT_OWNER)");
}

// The spooler's transaction holds the row when the station changes it: the station waits for it
// to end and settles the row, instead of calling the start a failure.
TEST_F(RecuperacaoDFeTest, ARowTheSpoolerHoldsIsSettledOnceItsTransactionEnds) {
    prepare(1000);
    static ConsultaPtr q;
    static TransacaoPtr t;
    static int passos;
    passos = 0;
    instalePassoRecuperacaoDFe([] {
        if (++passos == 1) {
            BD().FB_CriarQueryServer(q, t);
            ASSERT_TRUE(t->inicie());
            q->definaSQL("update DFE_MAIN set SPOOLER_DATAHORA_FIM = current_timestamp where INDEXFIELD = 40");
            ASSERT_TRUE(q->execute());
        } else if (t) {
            q->feche();
            ASSERT_TRUE(t->confirme());
            q.reset();
            t.reset();
        }
    });
    ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(true));
    EXPECT_EQ(passos, 2);
    EXPECT_EQ(statusDe(40), 901);
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
}

// The station dies after marking the coupon and copying it, before the status: the mark stays,
// and the next start finishes the settling with one copy.
TEST_F(RecuperacaoDFeTest, ASettlingCutHalfWayIsFinishedByTheNext) {
    prepare(1000);
    instalePassoRecuperacaoDFe([] { throw std::runtime_error("queda"); });
    EXPECT_THROW(NFeNFCe_EmProcessamento_NaoConfirmacao(true), std::runtime_error);
    instalePassoRecuperacaoDFe(nullptr);
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 40);
    EXPECT_EQ(statusDe(40), 1000);
    ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(true));
    EXPECT_EQ(statusDe(40), 901);
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
    EXPECT_EQ(linha("select count(*) from CUPOM_MAIN_TIMEOUT"), "1");
}

// The station dies between its mark and the row: the mark names nothing and is cleared.
TEST_F(RecuperacaoDFeTest, AMarkWithoutItsRowIsCleared) {
    ASSERT_TRUE(DFe_GraveTerceiraPerna(55));
    ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(true));
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
    EXPECT_EQ(linha("select count(*) from DFE_MAIN"), "0");
}

TEST_F(RecuperacaoDFeTest, ATimeOutCopyMadeTwiceLeavesOne) {
    insiraCupom(300);
    insiraDFe(40, 65, 1, 123, 901, "14.12.2026 09:00:00");
    ASSERT_TRUE(DFe_CopieCupomParaTimeOut(300));
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN_TIMEOUT = 300 where INDEXFIELD = 40");
    ASSERT_TRUE(DFe_CopieCupomParaTimeOut(300));
    EXPECT_EQ(linha("select count(*) from CUPOM_MAIN_TIMEOUT"), "1");
    EXPECT_EQ(linha("select count(*) from CUPOM_ITENS_TIMEOUT"), "1");
    EXPECT_EQ(linha("select count(*) from CUPOM_PGTO_TIMEOUT"), "1");
    EXPECT_EQ(linha("select coalesce(INDEXFIELD_CUPOM_MAIN_TIMEOUT, 0) from DFE_MAIN where INDEXFIELD = 40"), "0");
}

TEST_F(RecuperacaoDFeTest, CouponCancelledByTheSATLayer) {
    insiraCupom(300);
    ASSERT_TRUE(DFe_MarqueCupomCancelado(300, 4567));
    EXPECT_EQ(linha("select CANCELADO, NUMERO_COO, SERVER_FLUSH from CUPOM_MAIN where INDEXFIELD = 300"), "T|4567|0");
    try {
        DFe_MarqueCupomCancelado(0, 1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  "Falha ao atualiza cupom na base de dados: Erro ao tentar executar instrução na base de dados.");
    }
}

TEST_F(RecuperacaoDFeTest, ASATCancellationIsRecordedOncePerCouponDayAndTime) {
    insiraCupom(300);
    // The till's cancellation of the coupon at 14/12/2026 09:30, register 4.
    rode(QStringLiteral("insert into CUPOM_CANCELADO (INDEXFIELD, INDEXFIELD_CUPOM, COD_CAIXA, RESPONSAVEL_CANCELAMENTO_CODPEM, "
                        "DATAHORA_CANCELAMENTO, IDCOPIA, NUM_SERIE_ECF, NOME_MAQUINA, VALOR, MOTIVO_CANCELAMENTO, OBS) values "
                        "(1, 300, 4, 1, %1, 0, '', 'PDV01', 12.5, 'DESISTENCIA DO CLIENTE', '')")
             .arg(DataHoraToSegundos(QStringLiteral("14/12/2026"), QStringLiteral("09:30:00")).parteInteira()));
    // The sale (CF-e 77 of series 900) and the cancellation that cancelled it (CF-e 78).
    insiraDFe(40, 59, 900, 77, 1009, "14.12.2026 09:00:00");
    insiraDFe(41, 59, 900, 78, 1009, "14.12.2026 09:31:00");
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = 300, INDEXFIELD_DFE_CANCELAMENTO = 41, "
         "CHAVE_ACESSO = '35261212345678000195599000000000770000000001' where INDEXFIELD = 40");
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = 300, INDEXFIELD_DFE_CANCELAMENTO = 0 where INDEXFIELD = 41");
    DadosDFe cancelado;
    ASSERT_TRUE(DFe_RetorneDados(40, cancelado));
    QStringList lista;
    ASSERT_TRUE(DFe_ListeCancelamentoSAT(cancelado, lista));
    ASSERT_FALSE(lista.isEmpty());
    const QString fe(QChar(0xFE));
    const QStringList esperado{QStringLiteral("300"), QStringLiteral("77"), QStringLiteral("900"),
                               QString::number(DataToDiaSerial(QStringLiteral("14/12/2026"))), QStringLiteral("570"),
                               QStringLiteral("35261212345678000195599000000000770000000001"), QStringLiteral("4"),
                               QStringLiteral("DESISTENCIA DO CLIENTE"), QStringLiteral("78"), QStringLiteral("900")};
    EXPECT_EQ(lista.first(), fe + esperado.join(fe + fe) + fe);
    ASSERT_TRUE(DFe_GraveSATCancelado(lista));
    ASSERT_TRUE(DFe_GraveSATCancelado(lista));
    EXPECT_EQ(linha("select count(*) from SAT_CANCELADO"), "1");
    EXPECT_EQ(linha("select CUPOM_MAIN_ID, NUMERO_NF, SERIE_NF, HORA, CAIXAS_TOTAL_ID, MOTIVO_CANCELAMENTO, "
                    "NUMERO_NF_CANCELAMENTO, SERIE_NF_CANCELAMENTO from SAT_CANCELADO"),
              "300|77|900|570|4|DESISTENCIA DO CLIENTE|78|900");
    // A coupon nobody cancelled at the till has nothing to record.
    cancelado.INDEXFIELD_CUPOM_MAIN = 301;
    EXPECT_FALSE(DFe_ListeCancelamentoSAT(cancelado, lista));
    EXPECT_FALSE(DFe_GraveSATCancelado(lista));
}

}  // namespace
