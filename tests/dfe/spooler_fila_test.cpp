// The spooler's queue passes: requests too old to send, cancellations waiting for their
// document, sends left without an answer, the consultation of timed-out documents, the
// secure-invoice re-send, and the SAT's branch.
#include "spooler_base.h"

#include "common/campos.h"
#include "dfe/sat/biblioteca_sat.h"
#include "dfe/sat/cfe_sat.h"
#include "dfe/sat/dispositivo_sat.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/spooler/spooler_servidor.h"

#include <QFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SpoolerFilaTest : public SpoolerBase {};

const QString DonoSpooler = QStringLiteral("SERVIDOR01") + QChar(0xFE) + QStringLiteral("15/12/2026 10:00:00");

// A request first seen after the age limit is not sent: with a number a document becomes 901
// (the authority may know it), anything else 904.
TEST_F(SpoolerFilaTest, ARequestTooOldIsEndedInsteadOfSent) {
    const struct { int id, modelo, idade, numero, status; } casos[] = {
        {1, 65, 25, 0, 904},   // no number
        {2, 65, 25, 17, 901},  // numbered document
        {3, 659, 25, 17, 904}, // numbered cancellation
        {4, 55, 21, 0, 904},
        {5, 65, 19, 0, 11},    // still young: sent
    };
    for (const auto& c : casos) documento(c.id, c.modelo, 10, c.idade, c.numero);
    const QDateTime antes = MomentoServidorTeste();
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    for (const auto& c : casos) {
        const DadosDFe d = linha(c.id);
        EXPECT_EQ(d.STATUS, c.status) << c.id;
        if (c.status == 11) continue;
        EXPECT_EQ(d.TIMEOUT_OWNER, DonoSpooler) << c.id;
        EXPECT_TRUE(NoRelogioDoServidorTeste(d.SPOOLER_DATAHORA_FIM, antes)) << c.id;
    }
    EXPECT_EQ(transmissor.operacoes(), QStringList{"/ENV /NFCE:5"});
}

// The station stamps its request with the database server's clock and the on-line pass ages it on
// that clock: with the PDV server's clock 10 minutes ahead of it, 10 minutes behind, or three
// hours off (the database server kept in UTC, the PDV server in São Paulo) a fresh request is sent
// and a stale one ended, with a text the station's box shows.
TEST_F(SpoolerFilaTest, ARequestIsAgedOnTheDatabaseServersClockWhateverThePDVServersClock) {
    for (const int deslocamento : {600, -600, -3 * 3600}) {
        SCOPED_TRACE(deslocamento);
        rode(QStringLiteral("delete from DFE_MAIN"));
        transmissor.chamadas.clear();
        relogio.ajuste(QDateTime::currentDateTime().addSecs(deslocamento));
        documento(1, 65, 0);
        campo(1, "SOLICITACAO_DATAHORA", DFe_DataHoraServidor());
        documento(2, 65, 0, 25);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        EXPECT_EQ(linha(1).STATUS, 11);
        EXPECT_EQ(transmissor.operacoes(), QStringList{"/ENV /NFCE:1"});
        EXPECT_EQ(linha(2).STATUS, 904);
        EXPECT_TRUE(linha(2).MENSAGEM_ERRO.startsWith("Requisição não atendida pelo servidor dos PDVs a tempo: 2"))
            << linha(2).MENSAGEM_ERRO.toStdString();
    }
}

// A cancellation waits while its document is not authorised, is sent once it is, and is not
// started again before the cancellation interval.
TEST_F(SpoolerFilaTest, ACancellationWaitsForItsDocumentAndItsInterval) {
    documento(1, 65, 1003, 100, 5, 9);
    campo(1, "XML_RETORNO", "<nfeProc/>");
    documento(2, 659, 0, 0, 5, 1, QStringLiteral("Cliente desistiu da compra"));
    campo(2, "INDEXFIELD_DFE_CANCELAMENTO", 1);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(linha(2).STATUS, 10);
    EXPECT_TRUE(transmissor.chamadas.isEmpty());

    campo(1, "STATUS", 1000);
    relogio.avance(10000);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    ASSERT_EQ(transmissor.operacoes(), QStringList{"/CAN /NFCE:2"});
    EXPECT_EQ(transmissor.chamadas[0][1], "/TIMEOUT:60000");
    const QChar fe(0xFE);
    EXPECT_EQ(linha(2).XML_PEDIDO, fe + QStringLiteral("2026-12-15T09:59:00-03:00") + fe + fe +
                                       QStringLiteral("Cliente desistiu da compra") + fe);
    EXPECT_EQ(linha(2).STATUS, 10) << "the transmitter sets the outcome";
    EXPECT_EQ(linha(2).SPOOLER_DATAHORA_INICIO, relogio.agora());

    relogio.avance(5000);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(transmissor.chamadas.size(), 1) << "within the cancellation interval";
}

// A run of the transmitter may outlast the interval after which the spooler takes it for dead:
// a silent authority holds an NF-e's cancellation for as long as that interval. While a run holds
// its document no pass starts another for it, and the row is left as it was; once the run ends,
// the next pass starts it.
TEST_F(SpoolerFilaTest, NoPassStartsADocumentWhoseLastRunStillHoldsIt) {
    documento(1, 65, 1000, 100, 5);
    campo(1, "XML_RETORNO", "<nfeProc/>");
    documento(2, 659, 10, 0, 5, 1, QStringLiteral("Cliente desistiu da compra"));
    campo(2, "INDEXFIELD_DFE_CANCELAMENTO", 1);
    documento(3, 65, 1001, 5, 7, 9);
    documento(4, 65, 901, 300, 14);
    const struct {
        const char* nome;
        int32_t id;
        TipoFilaDFe passe;
        const char* operacao;
    } casos[] = {
        {"a cancellation", 2, TipoFilaDFe::OnLine, "/CAN /NFCE:2"},
        {"a contingency document's send", 3, TipoFilaDFe::Contingencia, "/ENV /NFCE:3"},
        {"a timed-out document's consultation", 4, TipoFilaDFe::TimeOut, "/CON /NFCE:4"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        transmissor.chamadas.clear();
        {
            const PosseDocumentoTransmissor posse(c.id);
            ASSERT_TRUE(posse.obtida()) << posse.motivo().toStdString();
            EXPECT_TRUE(DocumentoEmTransmissao(c.id));
            EXPECT_FALSE(DocumentoEmTransmissao(c.id + 100)) << "another document is free";
            const PosseDocumentoTransmissor outra(c.id);
            EXPECT_FALSE(outra.obtida()) << "a second run of the document";
            EXPECT_EQ(outra.motivo(), QStringLiteral("em transmissão por outra execução"));
            const DadosDFe antes = linha(c.id);
            spooler.DFe_Spooler_OrganizaFila(c.passe);
            EXPECT_TRUE(transmissor.chamadas.isEmpty()) << transmissor.operacoes().join(',').toStdString();
            const DadosDFe depois = linha(c.id);
            EXPECT_EQ(depois.STATUS, antes.STATUS);
            EXPECT_EQ(depois.SPOOLER_DATAHORA_INICIO, antes.SPOOLER_DATAHORA_INICIO);
        }
        EXPECT_FALSE(DocumentoEmTransmissao(c.id));
        spooler.DFe_Spooler_OrganizaFila(c.passe);
        EXPECT_EQ(transmissor.operacoes(), QStringList{QString::fromLatin1(c.operacao)});
    }
}

// A run killed mid-way holds nothing: the system lets its document go with the process, and the
// spooler's interval alone decides when it is started again.
TEST_F(SpoolerFilaTest, AKilledRunLetsItsDocumentGo) {
    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        ::close(canal[0]);
        const PosseDocumentoTransmissor posse(7);
        const char tomada = posse.obtida() ? '1' : '0';
        if (::write(canal[1], &tomada, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(canal[1]);
    char tomada = 0;
    ASSERT_EQ(::read(canal[0], &tomada, 1), 1);
    ::close(canal[0]);
    EXPECT_EQ(tomada, '1');
    EXPECT_TRUE(DocumentoEmTransmissao(7));
    ::kill(filho, SIGKILL);
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    EXPECT_FALSE(DocumentoEmTransmissao(7));
    const PosseDocumentoTransmissor depois(7);
    EXPECT_TRUE(depois.obtida());
}

TEST_F(SpoolerFilaTest, ACancellationOlderThanTheLimitWithItsDocumentsNumberEnds) {
    documento(1, 65, 1003, 100, 5, 9);
    documento(2, 659, 10, 21, 5, 1, QStringLiteral("Cliente desistiu da compra"));
    campo(2, "INDEXFIELD_DFE_CANCELAMENTO", 1);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(linha(2).STATUS, 904);
}

TEST_F(SpoolerFilaTest, CancellationsThatCannotGoOn) {
    documento(2, 659, 0, 0, 5);
    campo(2, "INDEXFIELD_DFE_CANCELAMENTO", 77);
    documento(3, 65, 1000, 100, 6);
    documento(4, 659, 0, 0, 6);
    campo(4, "INDEXFIELD_DFE_CANCELAMENTO", 3);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(linha(2).STATUS, 909);
    EXPECT_EQ(linha(2).MENSAGEM_ERRO, "Não foi possível retornar os dados do DFe ID 77");
    EXPECT_EQ(linha(4).STATUS, 909) << "an authorised document whose answer cannot be read";
    EXPECT_EQ(linha(4).MENSAGEM_ERRO, "O status atual (1000) dessa NFCe não permite o seu cancelamento");
    EXPECT_TRUE(transmissor.chamadas.isEmpty());
}

// A send left at 11 beyond the issue time-out is ended by the next on-line pass: 901 to be
// consulted, or back to 1001 for a contingency document already signed. A start this run did not
// note (stamped by an earlier run or another process) has an age no clock here can tell: the row
// is looked at again at once, as one past its time-out.
TEST_F(SpoolerFilaTest, SendsLeftWithoutAnAnswerAreEnded) {
    const struct { int id, tipoEmissao, inicioHaSegundos, status; } casos[] = {
        {1, 1, -1, 901},   // start never stamped
        {2, 1, 181, 901},
        {3, 1, 179, 901},  // an earlier run's stamp: counted as past, not on the wall clock
        {4, 9, 181, 1001},
    };
    for (const auto& c : casos) {
        documento(c.id, 65, 11, 300, c.id, c.tipoEmissao);
        if (c.inicioHaSegundos >= 0) campo(c.id, "SPOOLER_DATAHORA_INICIO", relogio.agora().addSecs(-c.inicioHaSegundos));
    }
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    for (const auto& c : casos) EXPECT_EQ(linha(c.id).STATUS, c.status) << c.id;
    EXPECT_EQ(linha(1).TIMEOUT_OWNER, DonoSpooler);
    EXPECT_TRUE(linha(4).TIMEOUT_OWNER.isEmpty());
    EXPECT_TRUE(transmissor.chamadas.isEmpty());
}

// The clock set back an hour and minutes, or forward two hours, after the spooler started a send
// and the send of a contingency document the authority rejected: the send still ends at its
// time-out and the rejected one is sent again after its interval, neither waiting out the step
// nor coming early.
TEST_F(SpoolerFilaTest, TheSpoolersOwnStartsAreTimedWhateverTheClock) {
    for (const int passo : {-3900, 7200}) {
        SCOPED_TRACE(passo);
        rode(QStringLiteral("delete from DFE_MAIN"));
        transmissor.chamadas.clear();
        documento(5, 65, 10, 5, 0);
        documento(3, 65, 1003, 100, 7, 9);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::RejeitadaContingencia);
        ASSERT_EQ(transmissor.operacoes(), (QStringList{"/ENV /NFCE:5", "/ENV /NFCE:3"}));
        ASSERT_EQ(linha(5).STATUS, 11);
        campo(3, "STATUS", 1003);  // rejected again, as the transmitter writes it
        relogio.ajuste(relogio.agora().addSecs(passo));
        relogio.avance(119 * 1000);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::RejeitadaContingencia);
        EXPECT_EQ(transmissor.chamadas.size(), 2) << "the rejected one within its interval";
        relogio.avance(2 * 1000);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::RejeitadaContingencia);
        EXPECT_EQ(transmissor.operacoes().mid(2), QStringList{"/ENV /NFCE:3"}) << "sent again after its interval";
        relogio.avance(58 * 1000);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        EXPECT_EQ(linha(5).STATUS, 11) << "still within the send's time-out";
        relogio.avance(2 * 1000);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        EXPECT_EQ(linha(5).STATUS, 901);
    }
}

// The time-out pass has the transmitter consult: NF-e with twice the time-out even with a bad
// key; a SAT CF-e is never consulted; without a number there is nothing to ask.
TEST_F(SpoolerFilaTest, TheTimeOutPassConsults) {
    documento(1, 55, 901, 300, 12);
    campo(1, "CHAVE_ACESSO", QString(43, '1'));
    documento(2, 59, 901, 300, 13);
    documento(3, 65, 901, 300, 0);
    documento(4, 65, 901, 300, 14);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
    EXPECT_EQ(transmissor.operacoes(), (QStringList{"/CON /NFE:1", "/CON /NFCE:4"}));
    EXPECT_EQ(transmissor.chamadas[0][1], "/TIMEOUT:120000");
    EXPECT_EQ(transmissor.chamadas[1][1], "/TIMEOUT:60000");
    EXPECT_EQ(linha(2).STATUS, 901);
    EXPECT_EQ(linha(3).STATUS, 904);
    EXPECT_EQ(linha(4).STATUS, 901) << "the transmitter writes the answer";
}

// The consultation tells the transmitter, another process, how long ago the send began on this
// spooler's monotonic counter: a clock stepped an hour forward or back since leaves it as it was.
// A start an earlier run stamped is at least as old as this run, whose age stands in for it.
TEST_F(SpoolerFilaTest, TheConsultationTellsTheTransmitterTheSendsAgeOnTheSpoolersCounter) {
    const auto idadeDada = [&](int32_t id) {
        for (const QStringList& a : transmissor.chamadas)
            if (a.contains(QStringLiteral("/NFCE:%1").arg(id)) && a.contains(QStringLiteral("/CON")))
                for (const QString& x : a)
                    if (x.startsWith("/IDADE-ENVIO:")) return x.mid(13).toInt();
        return -1;
    };
    for (const int passo : {3600, -3600}) {
        SCOPED_TRACE(passo);
        rode(QStringLiteral("delete from DFE_MAIN"));
        transmissor.chamadas.clear();
        documento(1, 65, 0);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        ASSERT_EQ(linha(1).STATUS, 11);
        relogio.ajuste(relogio.agora().addSecs(passo));
        relogio.avance(181 * 1000);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        ASSERT_EQ(linha(1).STATUS, 901);
        relogio.avance(4 * 1000);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
        EXPECT_EQ(idadeDada(1), 185);
    }
    documento(2, 65, 901, 300, 9);
    campo(2, "SPOOLER_DATAHORA_INICIO", relogio.agora().addSecs(-7200));
    transmissor.chamadas.clear();
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
    EXPECT_EQ(idadeDada(2), relogio.milissegundos() / 1000);
}

// A transmitter killed after the authority authorised (its answer never written) leaves the
// row at 11; the issue time-out makes it 901 and the time-out pass asks the authority, which
// finds it authorised. It is never sent again as a new document, and its number stays.
TEST_F(SpoolerFilaTest, AnAnswerLostAfterAuthorisationIsFoundByConsultation) {
    transmissor.resposta = [](const QStringList& a) {
        if (a.contains("/CON")) {
            DFe_AtualizeCampo(1, "PROTOCOLO_AUTORIZACAO", "135260000000001");
            DFe_AtualizeCampo(1, "STATUS", 1000);
        }
    };
    documento(1, 65, 0);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    ASSERT_EQ(linha(1).STATUS, 11);
    for (int passo = 0; passo < 4; ++passo) {
        relogio.avance(60000);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::Contingencia);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::RejeitadaContingencia);
    }
    EXPECT_EQ(linha(1).STATUS, 1000);
    EXPECT_EQ(linha(1).NUMERONF, 1);
    EXPECT_EQ(transmissor.operacoes(), (QStringList{"/ENV /NFCE:1", "/CON /NFCE:1"}));
}

TEST_F(SpoolerFilaTest, TheSecureInvoicePassSendsFinalDocumentsNotYetSynchronised) {
    documento(1, 65, 1000, 100, 1);
    documento(2, 65, 1009, 100, 2);
    documento(3, 65, 901, 100, 3);
    documento(4, 65, 1002, 100, 4);
    rode("update DFE_MAIN set SYNC_NOTA_SEGURA = '2026-12-15 09:00:00' where INDEXFIELD = 4");
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::NotaSegura);
    QStringList enviados;
    for (const QStringList& a : transmissor.chamadas) {
        EXPECT_EQ(a.size(), 2) << "no time-out for the secure-invoice send";
        enviados << a.last();
    }
    enviados.sort();
    EXPECT_EQ(enviados, (QStringList{"/ENV-NOTASEGURA:1", "/ENV-NOTASEGURA:2"}));
}

// The simulated SAT device library, its state in the station's folder.
class SpoolerSATTest : public SpoolerFilaTest {
protected:
    void SetUp() override {
        SpoolerFilaTest::SetUp();
        frmMain().TipoDFe = TipoDFe::SAT;
        frmMain().PastaPrograma = estacao.pasta();
        estadoServidor().FabricanteSAT = 98;
        configSpooler().AssinaturaAC = QStringLiteral("ASSINATURA");
        CodigoAtivacaoSAT() = QStringLiteral("12345678");
        QString erro;
        ASSERT_TRUE(biblioteca.carregue(QStringLiteral(PDV_SAT_SIMULADO), &erro)) << erro.toStdString();
        biblioteca.definaPastaSimulador(estacao.pasta() + "SAT_SIMULADO/");
        instaleDispositivoSAT(&sat);
    }
    void TearDown() override {
        instaleDispositivoSAT(nullptr);
        CodigoAtivacaoSAT().clear();
        SpoolerFilaTest::TearDown();
    }
    // The device's commands in the order it received them.
    QStringList chamadas() {
        QFile f(estacao.pasta() + "SAT_SIMULADO/JORNAL.TXT");
        QStringList nomes;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                if (!l.isEmpty() && !l.startsWith("CFe ")) nomes << QString::fromUtf8(l.split(' ').first());
        return nomes;
    }
    BibliotecaSAT biblioteca;
    DispositivoBibliotecaSAT sat{biblioteca};
};

// An accepted sale stores the CF-e, its key and number, and goes to the secure-invoice service;
// its cancellation, once the SAT said its last sale is that CF-e, leaves the sale pointing to it
// and itself pointing to nothing.
TEST_F(SpoolerSATTest, ASaleAndItsCancellationOnTheSAT) {
    documento(1, 59, 0, 1, 0, 1,
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe versaoDadosEnt=\"0.07\"><ide>"
                             "<CNPJ>16716114000172</CNPJ><signAC>ASSINATURA</signAC><numeroCaixa>001</numeroCaixa></ide>"
                             "<emit><CNPJ>12345678000195</CNPJ><IE>000111111119</IE><indRatISSQN>N</indRatISSQN></emit>"
                             "<dest/><det nItem=\"1\"><prod><cProd>7891000315507</cProd><xProd>AGUA</xProd><NCM>22021000"
                             "</NCM><CFOP>5102</CFOP><uCom>Un</uCom><qCom>1.0000</qCom><vUnCom>2.50</vUnCom><indRegra>A"
                             "</indRegra></prod><imposto><ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102>"
                             "</ICMS><PIS><PISSN><CST>49</CST></PISSN></PIS><COFINS><COFINSSN><CST>49</CST></COFINSSN>"
                             "</COFINS></imposto></det><total/><pgto><MP><cMP>01</cMP><vMP>2.50</vMP></MP></pgto>"
                             "</infCFe></CFe>"));
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    DadosDFe d = linha(1);
    EXPECT_EQ(d.STATUS, 1000);
    EXPECT_EQ(d.NUMERONF, 1);
    EXPECT_EQ(d.CHAVE_ACESSO.size(), 44);
    EXPECT_TRUE(d.XML_RETORNO.contains("<nCFe>000001</nCFe>"));
    EXPECT_TRUE(d.MENSAGEM_ERRO.startsWith("(06000) "));
    EXPECT_EQ(transmissor.operacoes(), QStringList{"/ENV-NOTASEGURA:1"});

    documento(2, 599, 0, 1, 0, 1, SAT_GereXMLCancelamento(d.XML_RETORNO));
    campo(2, "INDEXFIELD_DFE_CANCELAMENTO", 1);
    campo(2, "CHAVE_ACESSO", d.CHAVE_ACESSO);
    const QDateTime antes = MomentoServidorTeste();
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    const DadosDFe c = linha(2);
    EXPECT_EQ(c.STATUS, 1009);
    EXPECT_EQ(c.INDEXFIELD_DFE_CANCELAMENTO, 0);
    EXPECT_EQ(linha(1).INDEXFIELD_DFE_CANCELAMENTO, 2);
    EXPECT_TRUE(NoRelogioDoServidorTeste(c.SPOOLER_DATAHORA_FIM, antes));
    EXPECT_EQ(chamadas(), (QStringList{"ConsultarSAT", "EnviarDadosVenda", "ConsultarUltimaSessaoFiscal", "CancelarUltimaVenda"}));
}

TEST_F(SpoolerSATTest, SATFailures) {
    class SATCalado final : public DispositivoSAT {
    public:
        RespostaSAT TrocarCodigoAtivacao(const QString&, int, const QString&, const QString&) override { return {}; }
        RespostaSAT ExecuteTesteFimAFim(const QString&, const QString&) override { return {}; }
    } calado;
    instaleDispositivoSAT(&calado);
    documento(1, 59, 0, 1, 0, 1, QStringLiteral("<CFe/>"));
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(linha(1).STATUS, 900);
    EXPECT_TRUE(linha(1).MENSAGEM_ERRO.startsWith("Falha em comunicar com o aparelho SAT"));

    instaleDispositivoSAT(&sat);
    documento(5, 59, 1000, 100, 3);
    documento(2, 599, 0, 1, 0, 1, QStringLiteral("<CFeCanc/>"));
    campo(2, "INDEXFIELD_DFE_CANCELAMENTO", 5);
    campo(2, "CHAVE_ACESSO", "35261200000000000000590000000010000000000099");
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    // Not the SAT's last sale: it is not asked to cancel it.
    EXPECT_EQ(linha(2).STATUS, 909);
    EXPECT_TRUE(linha(2).MENSAGEM_ERRO.startsWith("A última venda do SAT não é o CF-e a cancelar")) << linha(2).MENSAGEM_ERRO.toStdString();
    EXPECT_FALSE(chamadas().contains("CancelarUltimaVenda"));

    estadoServidor().FabricanteSAT = 99;
    documento(3, 59, 0, 1, 0, 1, QStringLiteral("<CFe/>"));
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(linha(3).STATUS, 999);
    EXPECT_EQ(linha(3).MENSAGEM_ERRO, "O fabricante do equipamento SAT não foi definido");
}

// A sale whose outcome the SAT leaves open is recorded as the session in time-out, and the
// queue stands still until it is settled.
TEST_F(SpoolerSATTest, ASaleLeftOpenByTheSATStopsTheQueue) {
    class SATProcessando final : public DispositivoSAT {
    public:
        RespostaSAT TrocarCodigoAtivacao(const QString&, int, const QString&, const QString&) override { return {}; }
        RespostaSAT ExecuteTesteFimAFim(const QString&, const QString&) override { return {}; }
        QString ConsultarSATSimples() override { return QStringLiteral("000001|08000|SAT em operação||"); }
        QString EnviarDadosVenda(const QString&, const QString&) override {
            return QStringLiteral("000002|06099|1099|Erro desconhecido na emissão.|||");
        }
    } processando;
    instaleDispositivoSAT(&processando);
    documento(1, 59, 0, 1, 0, 1, QStringLiteral("<CFe/>"));
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(linha(1).STATUS, 900);
    EXPECT_EQ(linha(1).MENSAGEM_ERRO, "(06099) Erro desconhecido na emissão.");
    EXPECT_EQ(valor("select ID_DFE_TIMEOUT from DFE_ESTACAO_SESSAO"), "1");
    documento(3, 59, 0, 1, 0, 1, QStringLiteral("<CFe/>"));
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(linha(3).STATUS, 0);
}

// While a SAT sale waits for its answer no pass runs, not even the contingency ones.
TEST_F(SpoolerSATTest, ASATSessionInTimeOutStopsEveryPass) {
    frmMain().ModoDFeAtivo = true;
    estadoServidor().SessaoSATEmTimeOut = true;
    documento(1, 59, 0, 1, 0, 1, QStringLiteral("<CFe/>"));
    documento(2, 65, 1001, 1, 5, 9);
    for (TipoFilaDFe passe : {TipoFilaDFe::OnLine, TipoFilaDFe::Contingencia, TipoFilaDFe::TimeOut})
        spooler.DFe_Spooler_OrganizaFila(passe);
    EXPECT_EQ(linha(1).STATUS, 0);
    EXPECT_EQ(linha(2).STATUS, 1001);
    EXPECT_TRUE(chamadas().isEmpty());
}

}  // namespace

namespace {

// While "DEBUG_DFE.ON" is in the program folder each status change goes to the document's log.
TEST_F(SpoolerFilaTest, StatusChangesGoToTheDocumentsDebugLog) {
    estacao.escreva(QStringLiteral("DEBUG_DFE.ON"), "");
    documento(1, 65, 0, 25);
    documento(2, 65, 0);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    QFile log1(frmMain().PastaLog + "DFeLOG/2026-12/1.DEBUG"), log2(frmMain().PastaLog + "DFeLOG/2026-12/2.DEBUG");
    ASSERT_TRUE(log1.open(QIODevice::ReadOnly));
    ASSERT_TRUE(log2.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log1.readAll().contains("(DFe_Spooler_OrganizaFila) [PDV] STATUS foi alterado para 904"));
    const QByteArray linhas2 = log2.readAll();
    EXPECT_TRUE(linhas2.contains("(DFe_Spooler_Enviar) [PDV] [7] STATUS foi alterado para 11"));
    EXPECT_TRUE(linhas2.contains("PEMUNFCe.exe foi disparado com os par"));
    EXPECT_TRUE(linhas2.contains("/ENV /NFCE:2"));
}

}  // namespace
