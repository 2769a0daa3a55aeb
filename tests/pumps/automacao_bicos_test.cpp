// The nozzle cache, the pending counts, the small automation operations of the sales screen,
// the automation's fuelings list read back from its records, and values that reach the
// automation database from files or peers only as parameters.
#include "abastecimentos_teste.h"

#include "pumps/automacao_bicos.h"
#include "pumps/comandos_automacao.h"

#include "common/desktop.h"
#include "common/parada.h"
#include "registry/nozzles/encerrantes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

namespace {

class AutomacaoBicosTest : public AbastecimentosTeste {};

TEST_F(AutomacaoBicosTest, CacheLookups) {
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByIndex(8, b));
    b.grave<"Hexa">(QStringLiteral("ND"));
    ASSERT_EQ(AltereBico(b), ResultadoAlteracaoBico::Gravado);
    ASSERT_TRUE(ReturnBico_ByIndex(7, b));
    b.grave<"Hexa">(QStringLiteral("0a"));
    ASSERT_EQ(AltereBico(b), ResultadoAlteracaoBico::Gravado);
    ASSERT_TRUE(ReturnBico_ByIndex(6, b));
    b.grave<"Hexa">(QStringLiteral("0A"));
    ASSERT_EQ(AltereBico(b), ResultadoAlteracaoBico::Gravado);
    CacheBicos& c = cacheBicos();
    c.BICOS_CarregueListas();
    EXPECT_EQ(c.BicosNumero.size(), 8);
    EXPECT_EQ(c.BICOS_ReturnHexa(2), "02");
    EXPECT_EQ(c.BICOS_ReturnHexa(9), "ND");
    EXPECT_EQ(c.BICOS_ReturnBicoByHexa("0A"), 6) << "the first of two equal addresses, whatever the case";
    EXPECT_EQ(c.BICOS_ReturnCodigoByHexa("03"), 3);
    EXPECT_EQ(c.BICOS_ReturnCodigoByHexa("99"), 0);
    EXPECT_EQ(c.BICOS_ReturnIDBomba(3), "02");
    EXPECT_EQ(c.BICOS_ReturnTanqueLMC(40), "ND");
    EXPECT_EQ(c.BicosSemAutomacao, QStringList{"8"});
    // A nozzle without automation gets no returned fueling, and that is no failure.
    EXPECT_TRUE(FB_QEVO_EstorneAbastecimento(8, 0, Valor::deInteiro(100), Valor::deInteiro(5), Valor::deInteiro(50),
                                             Valor::deInteiro(10)));
    EXPECT_EQ(valor("select count(*) from ABASTECIMENTOS"), "0");
}

TEST_F(AutomacaoBicosTest, PendingCountsOfTheStationAndOfARegister) {
    abasteca("01", "1,000");
    abasteca("03", "1,000");
    abasteca("03", "1,000");
    abasteca("77", "1,000");  // no nozzle of this station
    EXPECT_EQ(ContarAbastecimentosPendentes(), 3);
    // A register of nozzles 3 and 7, with no record 7 in BICOS.DAT: only nozzle 3 counts.
    ASSERT_TRUE(ExcluaRegistroBico(7));
    cacheBicos().BICOS_CarregueListas();
    EXPECT_EQ(HexasDosBicosDoTurno(QStringLiteral("[3][7]text")), QStringLiteral("\u00FE03\u00FE"));
    EXPECT_EQ(HexasDosBicosDoTurno({}), QString());
}

TEST_F(AutomacaoBicosTest, LineTotalizerLessPendingNeverBelowZero) {
    abasteca("02", "30,000");
    execute({"update POSICAO_BICO set ENCERRANTE_LINHA = -100 where BICO = '02'"});
    Valor e;
    ASSERT_TRUE(Qevo_ReturnEncerranteLinha(2, e));
    EXPECT_EQ(e, Valor::deInteiro(70)) << "the magnitude less the pending volume";
    execute({"update POSICAO_BICO set ENCERRANTE_LINHA = 10 where BICO = '02'"});
    ASSERT_TRUE(Qevo_ReturnEncerranteLinha(2, e));
    EXPECT_EQ(e, Valor());
    EXPECT_FALSE(Qevo_ReturnEncerranteLinha(5, e)) << "no line totalizer yet";
}

TEST_F(AutomacaoBicosTest, PaymentMarkFlipsUnlessPaidOnAHandheld) {
    const int32_t id = abasteca("01", "10,000");
    execute({QStringLiteral("update ABASTECIMENTOS set STATUS = '12' where INDEXFIELD = %1").arg(id)});
    ASSERT_TRUE(Qevo_InvertaStatusPagamentoAbastecimento(id));
    EXPECT_EQ(coluna("STATUS", id), "91000000000000") << "a malformed status counts as 90000000000000";
    execute({QStringLiteral("update ABASTECIMENTOS set VALOR_PAGO = 10 where INDEXFIELD = %1").arg(id)});
    espereMensagem("Este abastecimento foi recebido pelo POS. Seu pagamento não poderá ser cancelado!");
    EXPECT_FALSE(Qevo_InvertaStatusPagamentoAbastecimento(id));
    execute({QStringLiteral("update ABASTECIMENTOS set VALOR_PAGO = 0 where INDEXFIELD = %1").arg(id)});
    ASSERT_TRUE(Qevo_InvertaStatusPagamentoAbastecimento(id));
    EXPECT_EQ(coluna("STATUS", id), "90000000000000");
    EXPECT_FALSE(Qevo_InvertaStatusPagamentoAbastecimento(0));
}

TEST_F(AutomacaoBicosTest, ReturnedFuelingIsPendingAgain) {
    ASSERT_TRUE(FB_QEVO_EstorneAbastecimento(4, 12, TextoToValor3Dec("5,000"), TextoToValor3Dec("5,799"),
                                             TextoToValor("57,99"), TextoToValor3Dec("10,000")));
    EXPECT_EQ(valor("select BICO || '|' || cast(VOLUME as varchar(20)) || '|' || cast(ENCERRANTE_INICIAL as "
                    "varchar(20)) || '|' || DELETED || '|' || STATUS from ABASTECIMENTOS"),
              "04|10.000|0.000|F|90000000000000");
}

// Values from the automation's own tables go into statements as parameters: an address with
// an apostrophe would break a statement built by concatenation.
TEST_F(AutomacaoBicosTest, AddressesFromTheAutomationAreBoundAsParameters) {
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByIndex(2, b));
    b.grave<"Hexa">(QStringLiteral("0'"));
    ASSERT_EQ(AltereBico(b), ResultadoAlteracaoBico::Gravado);
    cacheBicos().BICOS_CarregueListas();
    abasteca("0'", "10,000");
    Valor e;
    EXPECT_TRUE(Qevo_ReturnEncerranteLinha(2, e));
    EXPECT_EQ(ContarAbastecimentosPendentes(), 1);
    EXPECT_TRUE(PainelBicos::MarquePagamentoPendenteCaixa({1}, 5));
    EXPECT_EQ(coluna("PGTO_PEND_CAIXA", 1), "5");
    EXPECT_FALSE(PainelBicos::MarquePagamentoPendenteCaixa({}, 5));
}

// The automation's lists carry the day of the month alone: a day still to come this month is
// last month's.
TEST(DataDoDiaDoMes, ADayLaterThanTodayBelongsToThePreviousMonth) {
    const struct {
        int dia;
        QDate hoje;
        const char* data;
    } casos[] = {
        {10, QDate(2024, 3, 15), "10/03/2024"},
        {15, QDate(2024, 3, 15), "15/03/2024"},
        {20, QDate(2024, 3, 15), "20/02/2024"},
        {31, QDate(2024, 3, 15), "29/02/2024"},
        {31, QDate(2024, 1, 5), "31/12/2023"},
        {1, QDate(2024, 1, 1), "01/01/2024"},
    };
    for (const auto& c : casos) EXPECT_EQ(DataDoDiaDoMes(c.dia, c.hoje), c.data) << c.dia;
}

class ComandosAutomacaoTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        ConfigComandosAutomacao& c = configComandosAutomacao();
        c.PastaRequisicao = estacao.pasta() + "MODULO/AUTOMACAO/REQ/";
        c.PastaResposta = estacao.pasta() + "AUTOMACAO/RESP/";
        c.TempoResposta = 1;
        QDir().mkpath(c.PastaRequisicao);
        QDir().mkpath(c.PastaResposta);
    }
    // The module: answers the first request whose key starts with the name.
    void responda(const QString& nome, const char* extensao, const QByteArray& conteudo) {
        auto* t = new QTimer;
        QObject::connect(t, &QTimer::timeout, [=] {
            const ConfigComandosAutomacao& c = configComandosAutomacao();
            for (const QString& f : QDir(c.PastaRequisicao).entryList({nome + "*.ASK"})) {
                QFile r(c.PastaResposta + f.chopped(4) + QLatin1String(extensao));
                r.open(QIODevice::WriteOnly);
                r.write(conteudo);
                r.close();
                t->deleteLater();
                t->stop();
                return;
            }
        });
        t->start(5);
    }
    QStringList pedidos() const { return QDir(configComandosAutomacao().PastaRequisicao).entryList(QDir::Files); }
};

TEST_F(ComandosAutomacaoTest, TotalizerOfANozzle) {
    responda("GETENCERRANTE_DP-", ".OK", "123456,789\r\n");
    QString texto;
    ASSERT_TRUE(Qevo_GetEncerrante(3, true, texto));
    EXPECT_EQ(texto, "123456,789");
    // The request was the address; the answer files are gone, the .DIR stays for the module.
    EXPECT_EQ(pedidos().filter(".ASK").size(), 0);
    EXPECT_EQ(pedidos().filter(".DIR").size(), 1);
    EXPECT_TRUE(QDir(configComandosAutomacao().PastaResposta).entryList(QDir::Files).isEmpty());
    // No answer within the reply time: "ERRO", the message, the request withdrawn.
    espereMensagem(QStringLiteral("MÓDULO DE LEITURA DE BOMBAS:\r\rNão houve resposta ao comunicar com o módulo de "
                                  "leitura de bombas. Peça ao gerente responsável verificar se o mesmo está on-line.!"));
    EXPECT_FALSE(Qevo_GetEncerrante(3, true, texto));
    EXPECT_EQ(texto, "ERRO");
    EXPECT_EQ(pedidos().filter(".ASK").size(), 0);
}

TEST_F(ComandosAutomacaoTest, AStopOfTheProgramEndsTheWaitAtOnce) {
    configComandosAutomacao().TempoResposta = 30;
    SoliciteParada();
    QElapsedTimer relogioReal;
    relogioReal.start();
    QString texto;
    EXPECT_FALSE(Qevo_GetEncerrante(3, false, texto));
    EXPECT_FALSE(Qevo_ModuloAtivo());
    CanceleParada();
    EXPECT_LT(relogioReal.elapsed(), 5000);
    EXPECT_EQ(texto, "ERRO");
}

TEST_F(ComandosAutomacaoTest, RegistrationAnswerTellsTheModulesIdentity) {
    responda("ADD_DIR", ".RET", "4.52\r\n16\r\nMECANICA\r\n\xFE" "03\xFE\r\nPEMUID=ON\r\n");
    QString versao;
    ASSERT_TRUE(Qevo_AddDir(versao));
    EXPECT_EQ(versao, "4.52");
    EXPECT_EQ(identidadeAutomacao().TipoAutomacao, 16);
    EXPECT_TRUE(identidadeAutomacao().EncerranteDigitavel);
    EXPECT_TRUE(identidadeAutomacao().IdentificacaoFrentista);
    EXPECT_TRUE(pedidos().filter(".ASK").isEmpty());
}

TEST_F(ComandosAutomacaoTest, FuelingsListOfTheModuleWithTheirDates) {
    // Two records of 92 bytes: a fueling of the 10th and one of the 20th (last month).
    QByteArray dados(2 * 92, '\0');
    const auto registro = [&](int n, int32_t codigo, int32_t dia) {
        char* r = dados.data() + n * 92;
        std::memcpy(r, &codigo, 4);
        r[5] = 2;
        r[6] = '0';
        r[7] = '3';
        const int64_t valor = 579900;
        std::memcpy(r + 28, &valor, 8);
        std::memcpy(r + 44, &dia, 4);
        r[48] = 5;
        std::memcpy(r + 49, "08:15", 5);
    };
    registro(0, 11, 10);
    registro(1, 12, 20);
    responda("ABASTECIMENTO_ALL", ".RET", dados);
    ASSERT_TRUE(Qevo_AbastecimentoAll(false));
    std::vector<AbastecimentoRET> lista;
    ASSERT_TRUE(LeiaAbastecimentosRET(lista, QDate(2024, 3, 15)));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].Codigo, 11);
    EXPECT_EQ(lista[0].Hexa, "03");
    EXPECT_EQ(lista[0].Valor_, TextoToValor("57,99"));
    EXPECT_EQ(lista[0].Hora, "08:15");
    EXPECT_EQ(lista[0].Data, "10/03/2024");
    EXPECT_EQ(lista[1].Data, "20/02/2024");
    // Garbage where the list should be: no date made up; one whose volume or amount is negative
    // is refused; a list that ends inside a record is refused whole, told.
    QByteArray bytes(3 * 92, '\0');
    bytes.replace(44, 4, QByteArray(4, '\x7F'));  // no day of a month
    const int64_t negativo = -10000;
    for (int32_t n = 0; n < 3; ++n) std::memcpy(bytes.data() + n * 92, &n, 4);
    std::memcpy(bytes.data() + 92 + 20, &negativo, 8);   // volume
    std::memcpy(bytes.data() + 184 + 28, &negativo, 8);  // amount
    const auto escreva = [](const QByteArray& b) {
        QFile lixo(ArquivoAbastecimentoAll());
        return lixo.open(QIODevice::WriteOnly | QIODevice::Truncate) && lixo.write(b) == b.size();
    };
    ASSERT_TRUE(escreva(bytes));
    ASSERT_TRUE(LeiaAbastecimentosRET(lista, QDate(2024, 3, 15)));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_TRUE(lista[0].Data.isEmpty());
    ASSERT_TRUE(escreva(bytes + QByteArray(50, '\0')));
    QString falha;
    EXPECT_FALSE(LeiaAbastecimentosRET(lista, QDate(2024, 3, 15), &falha));
    EXPECT_TRUE(lista.empty());
    EXPECT_TRUE(falha.contains("veio cortada (326 bytes, registros de 92)")) << falha.toStdString();
    // An empty answer is no list: the old one is gone too.
    QFile::remove(configComandosAutomacao().PastaRequisicao + QDir(configComandosAutomacao().PastaRequisicao).entryList({"*.ASK"}).value(0));
    responda("ABASTECIMENTO_ALL", ".RET", {});
    EXPECT_FALSE(Qevo_AbastecimentoAll(false));
    EXPECT_FALSE(QFile::exists(ArquivoAbastecimentoAll()));
}

}  // namespace

// The nozzle panel sends the module the table of the station's nozzles and tanks two minutes after
// it comes up and then every ten minutes, each time over the request of the last.
TEST_F(ComandosAutomacaoTest, ThePanelSendsTheStationsNozzlesAndTanksEveryTenMinutes) {
    frmMain().CNPJ = QStringLiteral("12.345.678/0001-90");
    const QString pedido = configComandosAutomacao().PastaRequisicao + "TM_ESTINFO_1_" + frmMain().NomeMaquina + ".ASK";
    const auto leia = [&pedido] {
        QFile f(pedido);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                           : QStringList();
    };
    // A tank whose stock is below zero is sent with none.
    ASSERT_TRUE(AtualizeEstoqueTanqueLMC(1, Valor::deInteiro(-1000000)));
    abraPainel();
    relogio_.avance(119000);
    painel->TimerAtualizacaoTimer();
    EXPECT_FALSE(QFile::exists(pedido)) << "nothing before two minutes";
    relogio_.avance(1000);
    painel->TimerAtualizacaoTimer();
    const QStringList linhas = leia();
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas[0], QStringLiteral("\u00FETM_PEMUPDV\u00FE\u00FE") + ReturnNomeComputador() +
                             QStringLiteral("\u00FE\u00FE1\u00FE\u00FE12345678000190\u00FE"));
    // The nozzles in file order, then each tank once, as its first nozzle names it.
    const auto campos = [](const QString& l) { return l.mid(1).chopped(1).split(QStringLiteral("\u00FE\u00FE")); };
    ASSERT_EQ(linhas.size(), 13) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas.filter(QRegularExpression("^\u00FEB\u00FE")).size(), 8);
    EXPECT_EQ(campos(linhas[1]), (QStringList{"B", "1", "1", "GC", "01", "01", "5,899", "5,0140"}));
    EXPECT_EQ(campos(linhas[8]), (QStringList{"B", "8", "4", "DS", "04", "08", "6,099", "5,1840"}));
    EXPECT_EQ(campos(linhas[9]), (QStringList{"T", "1", "15000,00", "0,000", "GC"}));
    EXPECT_EQ(campos(linhas[10]), (QStringList{"T", "3", "15000,00", "10000,000", "ET"}));
    EXPECT_EQ(campos(linhas[12]), (QStringList{"T", "4", "15000,00", "10000,000", "DS"}));
    ASSERT_TRUE(QFile::remove(pedido));

    painel->TimerAtualizacaoTimer();
    relogio_.avance(599000);
    painel->TimerAtualizacaoTimer();
    EXPECT_FALSE(QFile::exists(pedido)) << "nothing again before ten minutes";
    relogio_.avance(1000);
    painel->TimerAtualizacaoTimer();
    EXPECT_EQ(leia(), linhas);

    // The clock set back an hour and minutes: the next sending still comes ten minutes later.
    ASSERT_TRUE(QFile::remove(pedido));
    relogio_.ajuste(relogio_.agora().addSecs(-3900));
    relogio_.avance(599000);
    painel->TimerAtualizacaoTimer();
    EXPECT_FALSE(QFile::exists(pedido));
    relogio_.avance(1000);
    painel->TimerAtualizacaoTimer();
    EXPECT_EQ(leia(), linhas);
}
