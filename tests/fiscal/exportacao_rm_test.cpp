// The RM accounting file: fixed positions of the F and rate lines of a Z, numbers that do not fit.
#include "fiscal_teste.h"

#include "fiscal/integracao/exportacao_rm.h"
#include "fiscal/integracao/integracao_rm.h"

#include "common/arquivo_texto.h"
#include "common/config_ini.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "support/operador_roteirizado.h"

namespace {

// The text at positions de..ate (1-based, both included) of a line.
QString pos(const QString& linha, int de, int ate) { return linha.mid(de - 1, ate - de + 1); }

RegReducaoZAliquota totalizador(const char* codigo, const char* valor) {
    RegReducaoZAliquota t;
    t.grave<"TOTALIZADOR">(QString::fromLatin1(codigo));
    t.grave<"VALOR">(V(valor));
    return t;
}

ConfiguracaoRM configuracao() { return {QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("3")}; }

RegReducaoZ zDoDia() {
    RegReducaoZ z;
    z.grave<"DATA">(DataToDiaSerial(QStringLiteral("10/05/2024")));
    z.grave<"PRIMEIROCOO">(100);
    z.grave<"ULTIMOCOO">(180);
    z.grave<"REDUCOES">(15);
    z.grave<"REINICIOS">(2);
    z.grave<"GTINICIAL">(V("1000"));
    z.grave<"GTFINAL">(V("1180"));
    z.grave<"CUPONSCANCELADOS">(4);
    return z;
}

}  // namespace

TEST(ExportacaoRM, NumerosDeQuinzeCaracteres) {
    struct {
        const char* valor;
        const char* texto;  // empty: does not fit
    } casos[] = {{"18", "0000000018.0000"}, {"1234,5", "0000001234.5000"}, {"0", "0000000000.0000"},
                 {"9999999999,9999", "9999999999.9999"}, {"10000000000", ""}, {"-1", ""}};
    for (const auto& c : casos) EXPECT_EQ(NumeroRM(TextoToValor4Dec(QString::fromLatin1(c.valor))).value_or(QString()), QLatin1String(c.texto)) << c.valor;
}

TEST(ExportacaoRM, LinhasDeUmaReducao) {
    const QVector<RegReducaoZAliquota> t{totalizador("18,00", "100"), totalizador("CANC", "3,5"),
                                         totalizador("F", "30"), totalizador("12,00", "50"),
                                         totalizador("DESC", "1,25"), totalizador("I", "9")};
    const QStringList l = LinhasZRM(zDoDia(), t, configuracao(), QStringLiteral("BE0000004321"), QStringLiteral("MG"));
    ASSERT_EQ(l.size(), 3);
    for (const QString& linha : l) EXPECT_EQ(linha.size(), TamanhoLinhaRM);
    struct {
        int linha, de, ate;
        const char* texto;
    } campos[] = {
        {0, 1, 6, "L00007"},          {0, 7, 31, "0000000000000000000000012"},
        {0, 63, 82, "5.656.01            "}, {0, 83, 92, "10/05/2024"},
        {0, 123, 131, "432100001"},  {0, 132, 146, "180            "},
        {0, 147, 148, "MG"},          {0, 203, 217, "0000000030.0000"},
        {0, 308, 322, "0000000030.0000"}, {0, 323, 337, "0000000000.0000"},
        {0, 413, 427, "0000000030.0000"}, {0, 1192, 1211, "000030000000180.0000"},
        {0, 1212, 1234, "100       180       003"}, {0, 1399, 1410, "15          "},
        {0, 1411, 1440, "0000001000.00000000001180.0000"}, {0, 1441, 1470, "0000000003.50000000000001.2500"},
        {0, 1940, 1941, "MG"},        {0, 2513, 2527, "000000000400002"},
        {1, 63, 82, "5.102.01            "}, {1, 127, 131, "00002"},
        {1, 323, 337, "0000000100.0000"}, {1, 353, 397, "0000000100.00000000000018.00000000000018.0000"},
        {1, 413, 427, "0000000000.0000"}, {1, 1192, 1211, "                    "},
        {1, 1441, 1470, "0000000000.00000000000000.0000"},
        {2, 127, 131, "00003"},      {2, 368, 397, "0000000012.00000000000006.0000"},
    };
    for (const auto& c : campos) EXPECT_EQ(pos(l[c.linha], c.de, c.ate), QLatin1String(c.texto)) << c.linha << ":" << c.de;
}

TEST(ExportacaoRM, ValorQueNaoCabeRecusaAReducao) {
    // A total of eleven integer digits would push every later field out of place.
    const QVector<RegReducaoZAliquota> t{totalizador("F", "12345678901"), totalizador("18,00", "1")};
    EXPECT_TRUE(LinhasZRM(zDoDia(), t, configuracao(), QStringLiteral("X"), QStringLiteral("MG")).isEmpty());
    ConfiguracaoRM longa = configuracao();
    longa.filial = QString(26, u'1');
    EXPECT_TRUE(LinhasZRM(zDoDia(), {totalizador("F", "1")}, longa, QStringLiteral("X"), QStringLiteral("MG")).isEmpty());
}

class ExportacaoRMTeste : public FiscalTeste {};

TEST_F(ExportacaoRMTeste, DuasImpressorasNoMesmoDia) {
    zManual(QStringLiteral("10/05/2024"), 1, 15, V("1000"), V("100"));
    zManual(QStringLiteral("10/05/2024"), 2, 8, V("500"), V("50"));
    zManual(QStringLiteral("12/05/2024"), 1, 16, V("1100"), V("10"));
    QStringList l;
    ASSERT_TRUE(MonteLinhasRM(DataToDiaSerial(QStringLiteral("10/05/2024")), DataToDiaSerial(QStringLiteral("11/05/2024")),
                              configuracao(), l));
    ASSERT_EQ(l.size(), 2);  // an F line for each Z, no rate on them
    EXPECT_EQ(pos(l[0], 1399, 1400), QStringLiteral("15"));
    EXPECT_EQ(pos(l[1], 1399, 1400), QStringLiteral("8 "));
    QStringList nenhuma;
    EXPECT_FALSE(MonteLinhasRM(DataToDiaSerial(QStringLiteral("11/05/2024")), DataToDiaSerial(QStringLiteral("11/05/2024")),
                               configuracao(), nenhuma));
}

TEST_F(ExportacaoRMTeste, ConfiguracaoCriadaVaziaEConferidaAntesDeProcessar) {
    IntegracaoRM rm;
    rm.FormCreate();
    QStringList l;
    ASSERT_EQ(LeiaArquivoTexto(IntegracaoRM::ArquivoConfiguracao(), l), LeituraArquivo::Ok);
    ASSERT_GE(l.size(), 9);
    EXPECT_EQ(l[0], QStringLiteral("; ") + QString(67, u'-'));
    EXPECT_EQ(l[3], QStringLiteral("; Este arquivo contém configurações do sistema e só deve ser alterado"));
    EXPECT_TRUE(l.contains(QStringLiteral("COLIGADA=")));
    EXPECT_TRUE(l.contains(QStringLiteral("Nº MAQUINA=")));
    EXPECT_FALSE(rm.config.completa());

    rm.Destino = frmMain().PastaDados;
    {
        OperadorRoteirizado op;
        op.responda(mrOk);
        EXPECT_FALSE(rm.btnGoClick());
        ASSERT_EQ(op.pedidos().size(), 1);
        EXPECT_TRUE(op.pedidos()[0].texto.contains(QStringLiteral("INTEGRACAO_RMSISTEMAS.INI não esta configurado")));
    }

    // Filled in by hand, it is read back trimmed and in capitals.
    ASSERT_TRUE(GraveChaveINI(IntegracaoRM::ArquivoConfiguracao(), QStringLiteral("CONFIGURACAO RMSISTEMAS"),
                              QStringLiteral("COLIGADA"), QStringLiteral(" 7 ")));
    ASSERT_TRUE(GraveChaveINI(IntegracaoRM::ArquivoConfiguracao(), QStringLiteral("CONFIGURACAO RMSISTEMAS"),
                              QStringLiteral("FILIAL"), QStringLiteral("a12")));
    ASSERT_TRUE(GraveChaveINI(IntegracaoRM::ArquivoConfiguracao(), QStringLiteral("CONFIGURACAO RMSISTEMAS"),
                              QStringLiteral("Nº MAQUINA"), QStringLiteral("3")));
    IntegracaoRM lido;
    lido.FormCreate();
    EXPECT_EQ(lido.config.coligada, QStringLiteral("7"));
    EXPECT_EQ(lido.config.filial, QStringLiteral("A12"));
    EXPECT_EQ(lido.config.maquina, QStringLiteral("3"));

    zManual(QStringLiteral("10/05/2024"), 1, 15, V("1000"), V("100"));
    RelogioFixo relogioFixo(QDateTime(QDate(2024, 6, 1), QTime(8, 5, 0)));
    instaleRelogio(&relogioFixo);
    lido.De = lido.ate = QStringLiteral("10/05/2024");
    lido.Destino = frmMain().PastaDados;
    {
        OperadorRoteirizado op;
        op.responda(mrOk);
        EXPECT_TRUE(lido.btnGoClick());
        EXPECT_EQ(op.pedidos().last().texto, QStringLiteral("Exportação gerada com sucesso!"));
    }
    instaleRelogio(nullptr);
    QStringList arquivo;
    ASSERT_EQ(LeiaArquivoTexto(frmMain().PastaDados + QStringLiteral("INTEGRACAO_RM_01062024_080500.TXT"), arquivo),
              LeituraArquivo::Ok);
    ASSERT_EQ(arquivo.size(), 1);
    EXPECT_EQ(pos(arquivo[0], 7, 31), QStringLiteral("0000000000000000000000A12"));
}
