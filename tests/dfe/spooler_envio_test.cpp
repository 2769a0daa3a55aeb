// Sending an NF-e or NFC-e from the spooler: the number and key filled in, signing and schema
// failures, contingency, the transmitter's command line and its time-outs.
#include "spooler_base.h"

#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QThread>

namespace {

class SpoolerEnvioTest : public SpoolerBase {};

TEST(SpoolerChave, CheckDigitOfTheAccessKey) {
    const struct { const char* digitos; const char* dv; } casos[] = {
        {"3512261234567800019965001000000042112345678", "3"},
        {"3517060853052800018455000000015430100015430", "6"},
        {"3512261234567800019965001000000042112345013", "0"},  // remainder 0
        {"3512261234567800019965001000000042112345005", "0"},  // remainder 1
        {"1111111111111111111111111111111111111111111", "2"},
    };
    for (const auto& c : casos) EXPECT_EQ(DFe_CalculeDigitoVerificador(QString::fromLatin1(c.digitos)), c.dv) << c.digitos;
}

TEST(SpoolerChave, NumberFillsTheElementTheKeyAndTheCheckDigit) {
    QString chave = QStringLiteral("antiga");
    const QString xml = QStringLiteral("<infNFe Id=\"NFe[CH]3512261234567800019965001#$[NUMERONF]$#112345678[/CH]\">"
                                       "<nNF>#$[NUMERONF]$#</nNF><x>#$[NUMERONF]$#</x>#$[cDV]$#</infNFe>");
    const QString preenchido = DFe_PreenchaNumeroXML(xml, 42, chave);
    EXPECT_EQ(chave, QStringLiteral("35122612345678000199650010000000421123456783"));
    EXPECT_TRUE(preenchido.contains("<nNF>42</nNF>"));
    EXPECT_TRUE(preenchido.contains("<x>000000042</x>"));
    EXPECT_TRUE(preenchido.contains("Id=\"NFe" + chave + "\""));
    EXPECT_TRUE(preenchido.contains("<cDV>" + chave.right(1) + "</cDV>"));
    EXPECT_FALSE(preenchido.contains("#$["));

    QString semChave = QStringLiteral("mantida");
    EXPECT_EQ(DFe_PreenchaNumeroXML(QStringLiteral("<nNF>#$[NUMERONF]$#</nNF>"), 7, semChave), "<nNF>7</nNF>");
    EXPECT_EQ(semChave, "mantida");
}

// The first send numbers the document, completes its key, signs it, stores the signed XML, and
// starts the transmitter with a configuration file only this user can read.
TEST_F(SpoolerEnvioTest, AFirstSendNumbersSignsAndStartsTheTransmitter) {
    documento(1, 65, 0);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    const DadosDFe d = linha(1);
    EXPECT_EQ(d.STATUS, 11);
    EXPECT_EQ(d.NUMERONF, 1) << "the series' generator starts at 1";
    EXPECT_EQ(d.CHAVE_ACESSO.size(), 44);
    EXPECT_EQ(d.CHAVE_ACESSO.mid(25, 9), "000000001");
    EXPECT_TRUE(d.XML_PEDIDO.contains("<nNF>1</nNF>"));
    EXPECT_TRUE(d.XML_PEDIDO.endsWith("<Signature/>"));
    EXPECT_EQ(d.SPOOLER_DATAHORA_INICIO, relogio.agora());
    ASSERT_EQ(transmissor.chamadas.size(), 1);
    const QStringList& a = transmissor.chamadas[0];
    ASSERT_EQ(a.size(), 4);
    EXPECT_TRUE(a[0].startsWith("/CONFIG:\"" + frmMain().PastaTemp + "NFCe_")) << a[0].toStdString();
    EXPECT_TRUE(a[0].endsWith(".conf\""));
    EXPECT_EQ(a.mid(1), (QStringList{"/TIMEOUT:25000", "/ENV", "/NFCE:1"}));
    const QString arquivo = a[0].mid(9).chopped(1);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Tipo=2\nLayout=400\nCSC=SEGREDO\n"));
    EXPECT_EQ(QFileInfo(arquivo).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
        << "the configuration carries the CSC";
    EXPECT_EQ(biblioteca.modelos, QList<int>{65});
}

// Ten pending requests are all taken by one on-line pass, cancellations first, then NFC-e,
// then NF-e; the NF-e waits twice the transmitter's time-out.
TEST_F(SpoolerEnvioTest, TheOnLinePassTakesEveryRequestInModelOrder) {
    for (int id = 1; id <= 10; ++id) documento(id, id % 2 ? 55 : 65, 0);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    const QStringList esperado{"/ENV /NFCE:2", "/ENV /NFCE:4", "/ENV /NFCE:6", "/ENV /NFCE:8", "/ENV /NFCE:10",
                               "/ENV /NFE:1",  "/ENV /NFE:3",  "/ENV /NFE:5",  "/ENV /NFE:7",  "/ENV /NFE:9"};
    EXPECT_EQ(transmissor.operacoes(), esperado);
    EXPECT_EQ(transmissor.chamadas[5][1], "/TIMEOUT:120000");
    EXPECT_EQ(linha(2).NUMERONF, 1);
    EXPECT_EQ(linha(10).NUMERONF, 5);
    EXPECT_EQ(linha(1).NUMERONF, 1) << "the NF-e has a generator of its own";
    EXPECT_EQ(linha(9).NUMERONF, 5);
}

// The codes 997 and 998 at the end of the message tell the station that the document itself is
// wrong; the row stays numbered at 901 and nothing is started.
TEST_F(SpoolerEnvioTest, SigningAndSchemaFailures) {
    const struct {
        const char* caso;
        int modelo, tipoEmissaoSpooler, tipoEmissaoLinha;
        const char* erroAssinatura;
        const char* erroValidacao;
        const char* mensagem;
        int tpEmisFinal;
    } casos[] = {
        {"signing fails on-line", 65, 1, 1, "Certificado sem chave privada", "", "Certificado sem chave privada[997]", 1},
        {"signing fails off-line", 65, 9, 9, "Falha", "", "Falha[997]", 1},
        // An NF-e is always sent on-line, whatever its row says.
        {"schema fails on-line", 55, 1, 9, "", "Elemento xNome inválido", "Elemento xNome inválido\r [998]", 9},
        {"schema fails off-line", 65, 1, 9, "", "Elemento xNome inválido", "Elemento xNome inválido\r [998]", 1},
    };
    int id = 0;
    for (const auto& c : casos) {
        ++id;
        spoolerEmContingencia(c.tipoEmissaoSpooler);
        documento(id, c.modelo, 0, 5, 0, c.tipoEmissaoLinha);
        biblioteca.erroAssinatura = QString::fromUtf8(c.erroAssinatura);
        biblioteca.erroValidacao = QString::fromUtf8(c.erroValidacao);
        const QDateTime antes = MomentoServidorTeste();
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        const DadosDFe d = linha(id);
        EXPECT_EQ(d.STATUS, 901) << c.caso;
        EXPECT_EQ(d.MENSAGEM_ERRO, QString::fromUtf8(c.mensagem)) << c.caso;
        EXPECT_EQ(d.TP_EMIS, c.tpEmisFinal) << c.caso;
        EXPECT_GT(d.NUMERONF, 0) << c.caso;
        EXPECT_TRUE(NoRelogioDoServidorTeste(d.SPOOLER_DATAHORA_FIM, antes)) << c.caso;
    }
    EXPECT_TRUE(transmissor.chamadas.isEmpty());
}

// In contingency an NFC-e is issued at once (1001) and sent later by the contingency pass with
// the 60-second time-out and its stored XML; an NF-e is still sent on-line.
TEST_F(SpoolerEnvioTest, ContingencyIssuesNFCeAtOnceAndSendsItLater) {
    spoolerEmContingencia(9);
    documento(1, 65, 0);
    documento(2, 55, 0);
    const QDateTime antes = MomentoServidorTeste();
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(linha(1).STATUS, 1001);
    EXPECT_TRUE(linha(1).XML_PEDIDO.endsWith("<Signature/>"));
    EXPECT_TRUE(NoRelogioDoServidorTeste(linha(1).SPOOLER_DATAHORA_FIM, antes));
    EXPECT_EQ(transmissor.operacoes(), QStringList{"/ENV /NFE:2"});
    EXPECT_EQ(transmissor.chamadas[0][1], "/TIMEOUT:120000");

    transmissor.chamadas.clear();
    const int assinaturas = biblioteca.assinaturas;
    relogio.avance(60000);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::Contingencia);
    EXPECT_EQ(transmissor.operacoes(), QStringList{"/ENV /NFCE:1"});
    EXPECT_EQ(transmissor.chamadas[0][1], "/TIMEOUT:60000");
    EXPECT_EQ(linha(1).STATUS, 11);
    EXPECT_FALSE(linha(1).SPOOLER_DATAHORA_FIM.isValid());
    EXPECT_EQ(linha(1).NUMERONF, 1) << "no second number";
    EXPECT_EQ(biblioteca.assinaturas, assinaturas) << "not signed again";
}

TEST_F(SpoolerEnvioTest, AContingencyPassTakesAtMostFour) {
    for (int id = 1; id <= 6; ++id) documento(id, 65, 1001, 5, id, 9);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::Contingencia);
    EXPECT_EQ(transmissor.chamadas.size(), 4);
}

// A document rejected in contingency is sent again only after twice the contingency period since
// its last send. A last send this run did not begin (an earlier run's) has an age no clock here
// can tell: it counts as past.
TEST_F(SpoolerEnvioTest, ARejectedContingencyDocumentWaitsTwiceThePeriod) {
    documento(1, 65, 1003, 500, 8, 9);
    campo(1, "SPOOLER_DATAHORA_INICIO", relogio.agora().addSecs(-60));
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::RejeitadaContingencia);
    ASSERT_EQ(transmissor.operacoes(), QStringList{"/ENV /NFCE:1"});
    EXPECT_EQ(transmissor.chamadas[0][1], "/TIMEOUT:60000");
    EXPECT_EQ(linha(1).NUMERONF, 8);
    EXPECT_EQ(biblioteca.assinaturas, 0);
    campo(1, "STATUS", 1003);  // rejected again, as the transmitter writes it
    relogio.avance(120 * 1000);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::RejeitadaContingencia);
    EXPECT_EQ(transmissor.chamadas.size(), 1);
    EXPECT_EQ(linha(1).STATUS, 1003);
    relogio.avance(1000);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::RejeitadaContingencia);
    EXPECT_EQ(transmissor.operacoes(), (QStringList{"/ENV /NFCE:1", "/ENV /NFCE:1"}));
}

TEST_F(SpoolerEnvioTest, AnInvalidCertificateEndsTheSendWithTheReason) {
    servicosSpooler().VerifiqueCertificado = [](QString& m) {
        m = QStringLiteral("Certificado digital vencido em 01/12/2026");
        return false;
    };
    documento(1, 65, 0);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(linha(1).STATUS, 999);
    EXPECT_EQ(linha(1).MENSAGEM_ERRO, "Certificado digital vencido em 01/12/2026");
    EXPECT_EQ(linha(1).NUMERONF, 0) << "no number spent";
    EXPECT_TRUE(transmissor.chamadas.isEmpty());
}

// A spooler killed after numbering a row, before it reached 11, leaves it at 10 with its number
// (and maybe its signed XML): the next pass sends it with that number, never a second one.
TEST_F(SpoolerEnvioTest, ARowNumberedByAKilledPassKeepsItsNumber) {
    QString chave;
    const QString assinado = DFe_PreenchaNumeroXML(xmlPendente(), 1, chave) + QStringLiteral("<Signature/>");
    rode("CREATE GENERATOR DFE_NUMERONF_001_G2");
    rode("SET GENERATOR DFE_NUMERONF_001_G2 TO 1");
    documento(1, 65, 10, 5, 1, 1, assinado);
    campo(1, "CHAVE_ACESSO", chave);
    documento(2, 65, 0);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(linha(1).NUMERONF, 1);
    EXPECT_EQ(linha(1).CHAVE_ACESSO, chave);
    EXPECT_EQ(linha(1).XML_PEDIDO, assinado) << "signed once";
    EXPECT_EQ(linha(2).NUMERONF, 2);
    EXPECT_EQ(transmissor.operacoes(), (QStringList{"/ENV /NFCE:1", "/ENV /NFCE:2"}));
}

// Numbers come from the hook the numbering installs when it is there.
TEST_F(SpoolerEnvioTest, TheNumberingServiceGivesTheNumber) {
    QStringList pedidos;
    servicosSpooler().ReturnNumeroNF = [&](int tipo, const QString& nome, int serie) {
        pedidos << QStringLiteral("%1 %2 %3").arg(tipo).arg(nome).arg(serie);
        return 42;
    };
    documento(1, 65, 0);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(pedidos, QStringList{"2 SERVIDOR01 1"});
    EXPECT_EQ(linha(1).NUMERONF, 42);
    EXPECT_EQ(linha(1).CHAVE_ACESSO.mid(25, 9), "000000042");
}

}  // namespace

namespace {

// The real start: the program found in the station folder, run there, each argument whole (no
// shell ever sees the line), not waited for.
TEST_F(SpoolerEnvioTest, TheTransmitterStartsInTheStationFolderWithoutAShell) {
    instaleTransmissorDFe(nullptr);
    const QString pasta = frmMain().PastaPrograma;
    estacao.escreva(QStringLiteral("PEMUNFCe.bin"),
                    "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > saida.tmp\nmv saida.tmp SAIDA.TXT\n");
    QFile::setPermissions(pasta + "PEMUNFCe.bin", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(DFe_CaminhoTransmissor(), pasta + "PEMUNFCe.bin");
    const QStringList argumentos{QStringLiteral("/CONFIG:\"/tmp/a b; touch INVASAO\""), QStringLiteral("/ENV"),
                                 QStringLiteral("/NFCE:1")};
    ASSERT_TRUE(transmissorDFe().Dispare(argumentos));
    for (int i = 0; i < 200 && !QFile::exists(pasta + "SAIDA.TXT"); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    QFile saida(pasta + "SAIDA.TXT");
    ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(saida.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(QDir(linhas[0]).canonicalPath(), QDir(pasta).canonicalPath());
    EXPECT_EQ(linhas.mid(1), (QStringList{"[/CONFIG:\"/tmp/a b; touch INVASAO\"]", "[/ENV]", "[/NFCE:1]"}));
    EXPECT_FALSE(QFile::exists(pasta + "INVASAO"));
    instaleTransmissorDFe(&transmissor);
}

}  // namespace
