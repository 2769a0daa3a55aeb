// The queue's small services: the document logs with their debug marker, the library
// configuration texts (line order, the CSRT marker, secrets only there), the temporary
// configuration file, the translated messages, the rejection limit, the type-51 records and the
// date and text helpers, the ICMS rates of another state.
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/lista_controle.h"
#include "common/valores.h"
#include "common/verificacao_constantes.h"
#include "dfe/externo/biblioteca_dfe.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/nfe/aliquotas_icms_uf.h"
#include "fila_teste.h"
#include "server/estado_servidor.h"
#include "support/operador_roteirizado.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

QStringList chaves(const QString& configuracao) {
    QStringList l;
    for (const QString& linha : configuracao.split(QStringLiteral("\r\n"))) l << linha.section('=', 0, 0) + '=';
    return l;
}

QString valorDe(const QString& configuracao, const QString& chave) {
    for (const QString& linha : configuracao.split(QStringLiteral("\r\n")))
        if (linha.startsWith(chave + '=')) return linha.mid(chave.size() + 1);
    return QStringLiteral("<ausente>");
}

class ConfiguracaoDFeTest : public ::testing::Test {
protected:
    void SetUp() override {
        frmMain().definaPastas(estacao.pasta());
        frmMain().CNPJ = QStringLiteral("12.345.678/0001-90");
        frmMain().UF = QStringLiteral("SP");
        frmMain().VersaoSistema = QStringLiteral("3.1.7");
        configDFe() = ConfiguracaoDFe();
        ConfiguracaoDFe& c = configDFe();
        c.NFCeAmbiente = 0;
        c.NFCeNomeCertificado = QStringLiteral("POSTO DEMONSTRACAO LTDA:12345678000190");
        c.NFCeTipoCertificado = 1;
        c.NFCeIdTokenCSC = QStringLiteral("000001");
        c.NFCeCSC = QStringLiteral("CSC-SEGREDO-123");
        c.NotaSeguraAtivada = true;
        c.NotaSeguraLogin = QStringLiteral("posto");
        c.NotaSeguraSenha = QStringLiteral("senha-nota-segura");
        c.IdCSRT = QStringLiteral(" 01 ");
        c.CSRT = QStringLiteral(" CSRT-SEGREDO ");
        instaleRelogio(&relogio);
    }
    void TearDown() override {
        instaleRelogio(nullptr);
        configDFe() = ConfiguracaoDFe();
    }
    EstacaoTemporaria estacao;
    RelogioFixo relogio{QDateTime(QDate(2026, 12, 1), QTime(8, 0))};
};

TEST_F(ConfiguracaoDFeTest, NFCeTextInOrderWithItsFolders) {
    const QString t = NFCe_MonteConfiguracao(1);
    EXPECT_EQ(chaves(t), QStringList({"Ambiente=", "CNPJ=", "UF=", "PinCode=", "ArquivoServidoresHom=", "ArquivoServidoresProd=",
                                      "DiretorioLog=", "DiretorioLogErro=", "DiretorioEsquemas=", "DiretorioTemplates=",
                                      "DiretorioTemporario=", "DiretorioXmlDestinatario=", "TipoCertificado=",
                                      "NomeCertificado=", "CFG_NFCe_Cliente_IdToken=", "CFG_NFCe_Cliente_CSC=",
                                      "VersaoManual=", "NotaSegura_Enviar=", "NotaSegura_Login=", "NotaSegura_Senha=",
                                      "CFG_NFCe_ResponsavelTecnico_idCSRT=", "CFG_NFCe_ResponsavelTecnico_CSRT=",
                                      "VersaoSistemaPDV="}));
    const QString nfce = estacao.pasta() + "NFCE/";
    EXPECT_EQ(valorDe(t, "Ambiente"), "1");
    EXPECT_EQ(valorDe(t, "CNPJ"), "12345678000190");
    EXPECT_EQ(valorDe(t, "ArquivoServidoresHom"), nfce + "nfceServidoresHom.ini");
    EXPECT_EQ(valorDe(t, "DiretorioLog"), nfce + "LOG/2026-12/");
    EXPECT_EQ(valorDe(t, "CFG_NFCe_Cliente_CSC"), "CSC-SEGREDO-123");
    EXPECT_EQ(valorDe(t, "VersaoManual"), "400");
    EXPECT_EQ(valorDe(t, "NotaSegura_Enviar"), "T");
    EXPECT_EQ(valorDe(t, "CFG_NFCe_ResponsavelTecnico_CSRT"), "CSRT-SEGREDO");
    EXPECT_EQ(valorDe(t, "VersaoSistemaPDV"), "3.1.7");
    for (const char* pasta : {"NFCE/LOG/2026-12", "NFCE/ERROS/2026-12", "NFCE/XMLDESTINATARIO/2026-12"})
        EXPECT_TRUE(QFileInfo(estacao.pasta() + pasta).isDir()) << pasta;
    EXPECT_EQ(valorDe(NFCe_MonteConfiguracao(0), "VersaoManual"), "310");
}

TEST_F(ConfiguracaoDFeTest, EmptyCSCKeysStayAndTheCSRTMarkerDropsOnlyItsLines) {
    configDFe().NFCeCSC.clear();
    configDFe().NFCeIdTokenCSC.clear();
    const QStringList com = chaves(NFCe_MonteConfiguracao(1));
    EXPECT_EQ(valorDe(NFCe_MonteConfiguracao(1), "CFG_NFCe_Cliente_CSC"), "");
    estacao.escreva("infRespTec.CSRT.off", "");
    const QStringList sem = chaves(NFCe_MonteConfiguracao(1));
    QStringList esperadas = com;
    esperadas.removeAll("CFG_NFCe_ResponsavelTecnico_idCSRT=");
    esperadas.removeAll("CFG_NFCe_ResponsavelTecnico_CSRT=");
    EXPECT_EQ(sem, esperadas);
}

TEST_F(ConfiguracaoDFeTest, NFeTextHasNoNFCeKeysAndItsOwnFolder) {
    configDFe().NFeAmbiente = 1;
    const QString t = NFe_MonteConfiguracao(1);
    EXPECT_FALSE(t.contains("CFG_NFCe_"));
    EXPECT_FALSE(t.contains("CSC-SEGREDO"));
    EXPECT_EQ(valorDe(t, "Ambiente"), "2");
    EXPECT_EQ(valorDe(t, "ArquivoServidoresProd"), estacao.pasta() + "NFE/nfeServidoresProd.ini");
}

// The back office's option files fill the settings the configuration text reads: taken over from
// the share folder, checked, reset when missing, broken or "EMPTY".
TEST_F(ConfiguracaoDFeTest, TheOptionFilesFillTheDocumentSettings) {
    const EstadoMain& m = frmMain();
    namespace K = ConstantesVerificacao;
    QDir().mkpath(m.PastaShare);
    QDir().mkpath(m.PastaDados);
    ASSERT_TRUE(SalveListaComControle(
        {"OP69_Ambiente=1", "OP69_CertificadoDigital_SubjectName=POSTO DEMONSTRACAO LTDA:12345678000195",
         "OP69_CertificadoDigital_NumeroSerie=0A1B", "OP69_TipoCertificado=1", "Op69_IdToken=000002",
         "Op69_CSC=CSC-NOVO", "OP69_RegimeTributario=3"},
        m.PastaShare + "WC6169069.PEMU", K::ListaFiscalP1, K::ListaFiscalP2));
    ASSERT_TRUE(SalveListaComControle({"OP80_Ambiente=2", "OP80_CertificadoDigital_SubjectName=POSTO NFE",
                                       "OP80_TipoCertificado=1"},
                                      m.PastaDados + "WC6169080.PEMU", K::ListaFiscalP1, K::ListaFiscalP2));
    ASSERT_TRUE(SalveListaComControle({"OP93_NOTASEGURA_ATIVADA=T", "OP93_NOTASEGURA_LOGIN=posto2"},
                                      m.PastaDados + "WC6169093.PEMU", K::ListaFiscalP1, K::ListaFiscalP2));
    configDFe() = ConfiguracaoDFe();
    estadoServidor() = EstadoServidor();
    CarregueOpcoesDFe();
    const ConfiguracaoDFe& c = configDFe();
    EXPECT_EQ(c.NFCeAmbiente, 0);
    EXPECT_EQ(c.NFCeNomeCertificado, "POSTO DEMONSTRACAO LTDA:12345678000195");
    EXPECT_EQ(c.NFCeNumeroSerieCertificado, "0A1B");
    EXPECT_EQ(c.NFCeTipoCertificado, 1);
    EXPECT_EQ(c.NFCeIdTokenCSC, "000002");
    EXPECT_EQ(c.NFCeCSC, "CSC-NOVO");
    EXPECT_EQ(c.NFCeRegimeTributario, 3);
    EXPECT_EQ(c.NFeAmbiente, 1);
    EXPECT_EQ(c.NFeNomeCertificado, "POSTO NFE");
    EXPECT_TRUE(c.NotaSeguraAtivada);
    EXPECT_EQ(c.NotaSeguraLogin, "posto2");
    EXPECT_EQ(c.NotaSeguraSenha, "");
    EXPECT_TRUE(estadoServidor().OpcoesNFCeCarregadas);
    EXPECT_EQ(estadoServidor().LimiteFalhasEmissaoNFCe, 1);
    EXPECT_EQ(estadoServidor().MinutosMaximosContingencia, 10);
    EXPECT_FALSE(QFileInfo::exists(m.PastaShare + "WC6169069.PEMU")) << "taken over from the share folder";
    EXPECT_TRUE(QFileInfo::exists(m.PastaDados + "WC6169069.PEMU"));
    EXPECT_EQ(valorDe(NFCe_MonteConfiguracao(1), "NomeCertificado"), "POSTO DEMONSTRACAO LTDA:12345678000195");
    EXPECT_EQ(valorDe(NFCe_MonteConfiguracao(1), "Ambiente"), "1");

    // The next start reads the working copy again.
    configDFe() = ConfiguracaoDFe();
    EXPECT_TRUE(CarregueOpcoesNFCe());
    EXPECT_EQ(configDFe().NFCeCSC, "CSC-NOVO");

    // A copy whose check fails is not used; the settings go back to their defaults.
    QFile f(m.PastaDados + "WC6169069.PEMU");
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("Op69_CSC=OUTRO\r\n");
    f.close();
    EXPECT_FALSE(CarregueOpcoesNFCe());
    EXPECT_EQ(configDFe().NFCeNomeCertificado, QStringLiteral("NÃO CONFIGURADO NO PEMUGAS"));
    EXPECT_EQ(configDFe().NFCeCSC, "");
    EXPECT_EQ(configDFe().NFCeAmbiente, 1);
    EXPECT_FALSE(estadoServidor().OpcoesNFCeCarregadas);

    // "EMPTY": not configured in the back office; the working copy goes.
    ASSERT_TRUE(SalveListaComControle({" empty "}, m.PastaDados + "WC6169080.PEMU", K::ListaFiscalP1, K::ListaFiscalP2));
    EXPECT_FALSE(CarregueOpcoesNFe());
    EXPECT_EQ(configDFe().NFeNomeCertificado, QStringLiteral("NÃO CONFIGURADO NO PEMUGAS"));
    EXPECT_FALSE(QFileInfo::exists(m.PastaDados + "WC6169080.PEMU"));
    estadoServidor() = EstadoServidor();
}

TEST_F(ConfiguracaoDFeTest, DispatchByKind) {
    const struct { int tipo; const char* marca; } casos[] = {
        {0, "nfeServidoresHom"}, {3, "nfeServidoresHom"}, {2, "nfceServidoresHom"}, {5, "nfceServidoresHom"}, {1, nullptr}, {4, nullptr},
    };
    for (const auto& c : casos) {
        const QString t = DFe_MonteConfiguracao(c.tipo, true);
        if (c.marca) EXPECT_TRUE(t.contains(QLatin1String(c.marca))) << c.tipo;
        else EXPECT_TRUE(t.isEmpty()) << c.tipo;
    }
}

TEST_F(ConfiguracaoDFeTest, TheTemporaryFileIsTheUsersAloneAndNamesDiffer) {
    const QString a = DFe_GraveConfiguracaoTemporaria(NFCe_MonteConfiguracao(1));
    const QString b = DFe_GraveConfiguracaoTemporaria(NFCe_MonteConfiguracao(1));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("NFCe_"));
    EXPECT_TRUE(a.endsWith(".conf"));
    EXPECT_EQ(QFileInfo(a).absolutePath() + '/', frmMain().PastaTemp);
    EXPECT_EQ(QFile::permissions(a) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                       QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST_F(ConfiguracaoDFeTest, LogsAndTheDebugMarker) {
    DFe_GraveLog("SERVIDOR01", "linha um");
    DFe_GraveLogDebug(12, "sem marcador");
    estacao.escreva("DEBUG_DFE.ON", "");
    DFe_GraveLogDebug(12, "com marcador");
    DFe_GraveLogStatus(12, "STATUS = 1000");
    QStringList l;
    ASSERT_TRUE(CarregueArquivoTexto(DFe_PastaLog() + "2026-12 SERVIDOR01 - DFe.log", l));
    EXPECT_EQ(l, QStringList{"01/12/2026 08:00:00: linha um"});
    ASSERT_TRUE(CarregueArquivoTexto(DFe_PastaLog() + "2026-12/12.DEBUG", l));
    EXPECT_EQ(l, QStringList{"01/12/2026 08:00:00: com marcador"});
    ASSERT_TRUE(CarregueArquivoTexto(DFe_PastaLog() + "2026-12/STATUS.DEBUG", l));
    EXPECT_EQ(l, QStringList{"01/12/2026 08:00:00: DFe: 12 STATUS = 1000"});
    // Nothing of the secrets reaches the logs when the configuration is built.
    NFCe_MonteConfiguracao(1);
    QDirIterator it(frmMain().PastaLog, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains("CSC-SEGREDO") || bytes.contains("senha-nota-segura") || bytes.contains("CSRT-SEGREDO"))
            << it.filePath().toStdString();
    }
}

TEST(AuxiliaresDFe, MessagesDatesAndText) {
    EXPECT_TRUE(DFe_TraduzaMensagemErro("Host sefaz.sp.gov.br could not be resolved").startsWith("SEM conexão com a INTERNET"));
    EXPECT_TRUE(DFe_TraduzaMensagemErro("O nome remoto não pôde ser resolvido").startsWith("SEM conexão com a INTERNET"));
    EXPECT_EQ(DFe_TraduzaMensagemErro("Rejeição 539"), "Rejeição 539");
    for (const char* zona : {"-03:00", "+00:00", "+05:30", "Z", ""})
        EXPECT_EQ(DFe_DataHoraDoXML(QStringLiteral("2026-01-05T10:20:30") + QLatin1String(zona)),
                  QDateTime(QDate(2026, 1, 5), QTime(10, 20, 30)))
            << zona;
    EXPECT_EQ(DFe_DataHoraISO("05/01/2026", "10:20:30"), "2026-01-05T10:20:30");
    EXPECT_EQ(DFe_LinhaTracejada(5), "-----");
    EXPECT_EQ(DFe_PercentualDaLargura(50, 57), 29);
    EXPECT_EQ(DFe_PercentualDaLargura(10, 48), 5);
    QStringList destino{"velho"};
    DFe_CopieLinhasAteMarcador(1, "@FIM", {"a", "b", "c @FIM", "d"}, destino);
    EXPECT_EQ(destino, QStringList({"b", "c @FIM"}));
    DFe_CopieLinhasAteMarcador(2, "@NADA", {"a", "b", "c", "d"}, destino);
    EXPECT_EQ(destino, QStringList({"c", "d"}));
}

TEST(AuxiliaresDFe, UTCOffsetAtMinusThreeHours) {
    const QByteArray tz = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    RelogioFixo r{QDateTime(QDate(2026, 6, 1), QTime(12, 0))};
    instaleRelogio(&r);
    EXPECT_EQ(DFe_FusoHorario(), "-03:00");
    EXPECT_EQ(DFe_DataHoraUTC("01/06/2026", "12:00:00"), "2026-06-01T12:00:00-03:00");
    // A machine kept in UTC still writes the station's zone.
    qputenv("TZ", "UTC");
    tzset();
    EXPECT_EQ(DFe_FusoHorario(), "-03:00");
    instaleRelogio(nullptr);
    if (tz.isNull()) qunsetenv("TZ");
    else qputenv("TZ", tz);
    tzset();
}

class BibliotecaVencimentoTeste final : public BibliotecaDFe {
public:
    bool AssinarXML(int, const QString&, const QString&, QString&, QString&) override { return false; }
    QString Validar(int, const QString&, int, const QString&) override { return {}; }
    QStringList ReturnDadosXml(const QString&) override { return {}; }
    QString GetURLQRCode(int, int, const QString&, const QString&, const QString&, const QString&, const QString&,
                         const QString&) override { return {}; }
    QDate RetorneDataVencimento(const QString& nome, const QString&) override {
        return nome == "POSTO" ? QDate(2027, 3, 31) : QDate();
    }
    QString VersaoTecnospeed(int) override { return {}; }
};

TEST(AuxiliaresDFe, CertificateExpiryThroughTheLibrary) {
    BibliotecaVencimentoTeste b;
    instaleBibliotecaDFe(&b);
    EXPECT_EQ(DFe_RetorneVencimentoCertificado("POSTO", "01"), "31/03/2027");
    EXPECT_EQ(DFe_RetorneVencimentoCertificado("OUTRO", "01"), "");
    instaleBibliotecaDFe(nullptr);
}

class AuxiliaresDFeBDTest : public FilaDFeTeste {
protected:
    OperadorRoteirizado operador;
};

TEST_F(AuxiliaresDFeBDTest, TheThirdRejectionWithinAnHourIsShown) {
    // Stamped, as the transmitter stamps them, on the database server's clock.
    const auto rejeicao = [](int id, int minutosAtras) {
        rode(QStringLiteral("insert into DFE_HISTORICO_REJEICAO (INDEXFIELD, ORIGEM, REJEICAO, DATAHORA_REJEICAO) "
                            "values (%1, 0, 539, dateadd(%2 minute to current_timestamp))").arg(id).arg(-minutosAtras));
    };
    rejeicao(1, 90);  // more than an hour ago
    rejeicao(2, 50);
    EXPECT_EQ(DFe_VerifiqueLimiteRejeicao(539), 1);
    rejeicao(3, 20);
    EXPECT_EQ(DFe_VerifiqueLimiteRejeicao(539), 2);
    rejeicao(4, 1);
    QString texto;
    operador.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& d) {
        texto = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrOk);
    });
    EXPECT_EQ(DFe_VerifiqueLimiteRejeicao(539), 3);
    EXPECT_TRUE(texto.startsWith("Você já obteve a rejeição (539) 3 vezes no intervalo de uma hora.")) << texto.toStdString();
    EXPECT_EQ(DFe_VerifiqueLimiteRejeicao(204), 0);
}

TEST_F(AuxiliaresDFeBDTest, ContingencyRecordsForTheShiftExport) {
    QStringList l;
    ASSERT_TRUE(DFe_ListeContingenciaPendente(l));
    const QString fe(QChar(0xFE));
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l[0].startsWith(fe + "51" + fe + fe)) << l[0].toStdString();
    EXPECT_TRUE(l[0].endsWith(fe + "600" + fe + QString(16, QChar(0xFE))));  // 10:00, then eight empty fields
    EXPECT_EQ(l[0].count(QChar(0xFE)), 22);

    insiraCupom(300);
    insiraDFe(5, 65, 1, 77, 1001, "14.12.2026 09:00:00", QStringLiteral("SERVIDOR01"), 9);
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = 300, CHAVE_ACESSO = 'K5' where INDEXFIELD = 5");
    insiraDFe(6, 65, 1, 78, 1000, "14.12.2026 09:00:00");
    ASSERT_TRUE(DFe_ListeContingenciaPendente(l));
    ASSERT_EQ(l.size(), 1);
    const QStringList campos = l[0].split(fe + fe);
    ASSERT_EQ(campos.size(), 11);
    EXPECT_EQ(campos[3], "K5");
    EXPECT_EQ(campos[4], "65");
    EXPECT_EQ(campos[6], "77");
    EXPECT_EQ(campos[8], "1001");
    EXPECT_EQ(campos[9], "12,5");
    EXPECT_EQ(campos[10], DFe_StatusDescricao(1001) + fe);
}

TEST_F(AuxiliaresDFeBDTest, TheActivityPurgeKeepsFromMidnightOfTheDayNDaysAgo) {
    // Today is 14/12/2026: thirty days back is 14/11/2026 at 00:00:00.
    const struct {
        int id;
        const char* data;
        const char* hora;
        bool fica;
    } linhas[] = {
        {1, "13/11/2026", "23:59:59", false},
        {2, "01/10/2026", "12:00:00", false},
        {3, "14/11/2026", "00:00:00", true},
        {4, "14/12/2026", "09:00:00", true},
    };
    for (const auto& l : linhas)
        rode(QStringLiteral("insert into DFE_PEMUNFCE_ACT (SESSION_ID, EVENTO, DATAHORA, DFE_INDEXFIELD) values "
                            "('S%1', 'ENV', %2, %1)")
                 .arg(l.id)
                 .arg(DataHoraToSegundos(QLatin1String(l.data), QLatin1String(l.hora)).parteInteira()));
    EXPECT_TRUE(DFe_LimpeAtividadeNFCe(30));
    for (const auto& l : linhas)
        EXPECT_EQ(linha(QStringLiteral("select count(*) from DFE_PEMUNFCE_ACT where DFE_INDEXFIELD = %1").arg(l.id)),
                  l.fica ? "1" : "0")
            << l.id;
    // Nothing left to delete.
    EXPECT_FALSE(DFe_LimpeAtividadeNFCe(30));
}

}  // namespace

TEST(AliquotasICMSUF, TheRateOfTheStateInTheBackOfficesText) {
    const struct {
        const char *texto, *uf, *aliquota;
    } casos[] = {
        {"SP=18,00;RJ=20,00;MG=18", "RJ", "20,00"},
        {"SP=18.5|MG=12", "sp", "18,50"},
        {" SP = 7 ; RJ=12", "SP", "7,00"},
        {"SP=18;RJ=20", "MG", "0,00"},
        {"RJ=ABC;RJ=12", "RJ", "0,00"},   // the first entry of a state is its rate
        {"RJ=", "RJ", "0,00"},
        {"RJ=150", "RJ", "0,00"},         // no rate reaches 100 %
        {"SP=18", "S", "0,00"},
        {"", "SP", "0,00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValorToTexto(AliquotaDaUFNoTexto(QString::fromLatin1(c.texto), QString::fromLatin1(c.uf))),
                  QString::fromLatin1(c.aliquota))
            << c.texto << " / " << c.uf;
}

TEST_F(AuxiliaresDFeBDTest, AnNFeToAnotherStateTakesThatStatesRatesIntoItsItems) {
    rode("insert into TAB_ALIQUOTA_ICMS_GCPS (INDEXFIELD, TIPO, CHAVE, ALIQUOTA_UFS) values (1, 'P', '7891000315507', "
         "'SP=18,00;RJ=12,00')");
    rode("insert into TAB_ALIQUOTA_ICMS_GCPS (INDEXFIELD, TIPO, CHAVE, ALIQUOTA_UFS) values (2, 'P', '7890000000019', "
         "'RJ=7,00')");
    rode("insert into TAB_ALIQUOTA_ICMS_GCPS (INDEXFIELD, TIPO, CHAVE, ALIQUOTA_UFS) values (3, 'C', '7890000000026', "
         "'RJ=25,00')");
    for (const auto& [cupom, ccf] : {std::pair{1, -55}, std::pair{2, -65}})
        rode(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, NUMERO_COO, "
                            "NUMERO_CCF) values (%1, 'F', 0, 0, 50, 0, %2)").arg(cupom).arg(ccf));
    const struct {
        int cupom, item, tipo;
        const char *barras, *st, *antes, *depois;
    } casos[] = {
        {1, 1, 0, "7891000315507", "F", "18", "12"},   // the state's rate
        {1, 2, 0, "7891000315507", "F", "18", "12"},   // the same product again
        {1, 3, 0, "7891000315507", "T", "0", "0"},     // under tax substitution: kept
        {1, 4, 4, "7890000000019", "F", "17", "17"},   // a kit's heading has no kind: kept
        {1, 5, 1, "7890000000026", "F", "17", "25"},   // a fuel, by its own letter
        {1, 6, 0, "7890000000033", "F", "17", "17"},   // no rate in the table
        {2, 1, 0, "7891000315507", "F", "18", "18"},   // an NFC-e: nothing changes
    };
    for (const auto& c : casos)
        rode(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, PRODUTO_COD, TIPOITEM, "
                            "PRODUTO_CODBARRAS, ICMSST, ALIQUOTA_ICMS, QUANTIDADE, PRECO_VENDA, TOTAL, CANCELADO, "
                            "PRODUTO_DESC) values (%1, %2, %2, %3, %4, '%5', %6, 1, 10, 10, 'F', 'ITEM')")
                 .arg(c.cupom).arg(c.item).arg(c.tipo).arg(QLatin1String(c.barras), QLatin1String(c.st),
                                                          QLatin1String(c.antes)));
    QStringList documento;
    atualizacaoAliquotaItensDocumento() = [&documento](int tipo, Valor aliquota, Valor barras) {
        documento << QStringLiteral("%1 %2 %3").arg(tipo).arg(ValorToTexto(aliquota)).arg(barras.parteInteira());
    };
    EXPECT_TRUE(DFe_AjusteAliquotasICMSDaUF(1, "RJ"));
    EXPECT_TRUE(DFe_AjusteAliquotasICMSDaUF(2, "RJ"));
    EXPECT_FALSE(DFe_AjusteAliquotasICMSDaUF(3, "RJ")) << "no such coupon";
    atualizacaoAliquotaItensDocumento() = nullptr;
    for (const auto& c : casos)
        EXPECT_EQ(linha(QStringLiteral("select cast(ALIQUOTA_ICMS as integer) from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN = %1 "
                                       "and NUMERO_ITEM = %2").arg(c.cupom).arg(c.item)),
                  QString::fromLatin1(c.depois))
            << c.cupom << "/" << c.item;
    documento.sort();
    EXPECT_EQ(documento, QStringList({"0 12,00 7891000315507", "1 25,00 7890000000026"}));
}
