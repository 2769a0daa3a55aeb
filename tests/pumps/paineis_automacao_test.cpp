// The automation panels without a screen: the status bar's layout of the nozzles and its refresh
// from the module's files (pending counts, last values, pump states, each file read only when
// it changed), and the screen saver's scenes and ways out.
#include "abastecimentos_teste.h"

#include "pumps/alertas_bicos.h"
#include "pumps/aviso_falta_bd_automacao.h"
#include "pumps/forms/frmqevo_avisofaltafirebird.h"
#include "pumps/barra_status_automacao.h"
#include "pumps/protecao_tela.h"

#include "common/arquivo_texto.h"
#include "common/codec.h"
#include "registry/nozzles/tanques.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

namespace {

QList<QPair<int, QString>> bicosNumerados(int n) {
    QList<QPair<int, QString>> r;
    for (int i = 1; i <= n; ++i) r << qMakePair(i, QStringLiteral("BICO %1").arg(i));
    return r;
}

TEST(BarraStatusLayout, SixteenNozzlesFitOneBandSeventeenMakeTwoOfNine) {
    BarraStatusAutomacao b;
    ASSERT_TRUE(b.Monte(bicosNumerados(16)));
    EXPECT_EQ(b.bandas.size(), 1u);
    EXPECT_EQ(b.colunas(), 16);
    ASSERT_TRUE(b.Monte(bicosNumerados(17)));
    ASSERT_EQ(b.bandas.size(), 2u);
    EXPECT_EQ(b.colunas(), 9);
    EXPECT_EQ(b.bandas[1][7].numero.texto, "17");
    EXPECT_TRUE(b.bandas[1][8].numero.texto.isEmpty()) << "the last column of the second band stays empty";
    EXPECT_EQ(b.bandas[0][0].numero.dica, "BICO 1");
    EXPECT_EQ(b.bandas[0][0].ultimo.dica, "último abastecimento finalizado do bico 01");
    EXPECT_FALSE(b.Monte({})) << "no nozzle closes the bar";
}

TEST(BarraStatusLayout, StateCodesShowTheirLetterColourAndHint) {
    const struct {
        int codigo;
        const char* letra;
        QColor fundo;
        const char* dica;
    } casos[] = {
        {1, "L", QColor(0, 128, 0), "Livre para abastecer"},
        {3, "F", QColor(Qt::white), "Falha, bomba não conectada"},
        {5, "A", QColor(0, 0, 128), "Abastecendo"},
        {6, "B", QColor(Qt::red), "Bloqueada ou parada enquanto abastecia"},
        {7, "E", QColor(Qt::yellow), "Espera, bomba aguardando liberação"},
        {9, "9", QColor(255, 232, 232), ""},
    };
    for (const auto& c : casos) {
        const EstadoPontoBarra e = BarraStatusAutomacao::EstadoDoCodigo(c.codigo);
        EXPECT_EQ(e.letra, QString::fromLatin1(c.letra)) << c.codigo;
        EXPECT_EQ(e.fundo, c.fundo) << c.codigo;
        EXPECT_EQ(e.dica, QString::fromUtf8(c.dica)) << c.codigo;
    }
}

class BarraStatusTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
        barra.pasta = estacao.pasta() + "AUTDATA/";
        QDir().mkpath(barra.pasta);
        ASSERT_TRUE(barra.Monte());
    }
    static QByteArray curta(const QString& texto, int largura) {
        QByteArray b(largura + 1, '\0');
        b[0] = char(texto.size());
        for (int i = 0; i < texto.size(); ++i) b[i + 1] = texto[i].toLatin1();
        return b;
    }
    static QByteArray moeda(const char* valor) {
        QByteArray b(8, '\0');
        qToLittleEndian<qint64>(TextoToValor(QString::fromLatin1(valor)).bruto(), b.data());
        return b;
    }
    static QByteArray abastecimento(const char* hexa, const char* valor, char disponivel = 0) {
        QByteArray r(92, '\0');
        r[4] = disponivel;
        r.replace(5, 3, curta(QString::fromLatin1(hexa), 2));
        r.replace(28, 8, moeda(valor));
        return r;
    }
    static QByteArray ultimo(const char* hexa, const char* valor) {
        QByteArray r(28, '\0');
        r.replace(0, 4, curta(QString::fromLatin1(hexa), 3));
        r.replace(4, 8, moeda(valor));
        return r;
    }
    static QByteArray estado(int ponto, int codigo) {
        QByteArray r = curta(QString::number(ponto), 7);
        QByteArray c(4, '\0');
        qToLittleEndian<qint32>(codigo, c.data());
        return r + c;
    }
    void grave(const char* nome, const QByteArray& bytes, int segundos) {
        QFile f(barra.pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 15), QTime(10, 0, segundos)), QFileDevice::FileModificationTime));
    }
    QStringList linha(int qual) const {
        QStringList r;
        for (const ColunaBico& c : barra.bandas[0])
            r << (qual == 0 ? c.numero.texto : qual == 1 ? c.pendentes.texto : c.ultimo.texto);
        return r;
    }
    BarraStatusAutomacao barra;
};

TEST_F(BarraStatusTest, CountsPendingFuelingsAndLastValuesPerNozzleReadingOnlyChangedFiles) {
    EXPECT_EQ(linha(0), QStringList({"01", "02", "03", "04", "05", "06", "07", "08"}));
    grave("ABASTECIMENTOS.NET",
          abastecimento("01", "10,00") + abastecimento("01", "12,50") + abastecimento("03", "7,00") +
              abastecimento("03", "0,00") + abastecimento("02", "9,00", 1),
          1);
    grave("UABAST.NET", ultimo("01", "10,00") + ultimo("03", "7,00") + ultimo("01", "12,50"), 1);
    barra.AtualizeStatus();
    EXPECT_EQ(linha(1), QStringList({"2", "", "1", "", "", "", "", ""}))
        << "a fueling of value 0 or not available is not counted";
    EXPECT_EQ(linha(2), QStringList({"12,50", "", "7,00", "", "", "", "", ""})) << "the nozzle's later record wins";
    EXPECT_EQ(barra.lBicos, "Bicos - abastecimentos pendentes (3)");

    // Unchanged dates: the files are not read again, whatever they now hold.
    grave("ABASTECIMENTOS.NET", abastecimento("05", "1,00"), 1);
    grave("UABAST.NET", ultimo("01", "10,00") + ultimo("03", "7,00") + ultimo("01", "12,50"), 1);
    barra.AtualizeStatus();
    EXPECT_EQ(linha(1)[0], "2");
    grave("ABASTECIMENTOS.NET", abastecimento("05", "1,00"), 2);
    barra.AtualizeStatus();
    EXPECT_EQ(linha(1), QStringList({"", "", "", "", "1", "", "", ""}));
    QFile::remove(barra.pasta + "ABASTECIMENTOS.NET");
    barra.AtualizeStatus();
    EXPECT_EQ(linha(1), QStringList(8));
}

TEST_F(BarraStatusTest, ShowsTheStateOfTheFlaggedPointsOnly) {
    barra.CanaisExibir = "0101";
    barra.AtualizeStatus();
    EXPECT_FALSE(barra.pontosVisiveis) << "no state file yet";
    grave("STATUS_BOMBAS.PEMU", estado(1, 1) + estado(2, 5) + estado(3, 3) + estado(4, 9), 1);
    barra.AtualizeStatus();
    ASSERT_TRUE(barra.pontosVisiveis);
    ASSERT_EQ(barra.pontos.size(), 2u);
    EXPECT_EQ(barra.pontos[0].numero.texto, "02");
    EXPECT_EQ(barra.pontos[0].numero.dica, "Ponto de abastecimento num.02");
    EXPECT_EQ(barra.pontos[0].estado.letra, "A");
    EXPECT_EQ(barra.pontos[1].estado.letra, "9");
    EXPECT_TRUE(barra.pontos[1].estado.dica.isEmpty());
    // Same date and time: not read again.
    grave("STATUS_BOMBAS.PEMU", estado(2, 6), 1);
    barra.AtualizeStatus();
    EXPECT_EQ(barra.pontos[0].estado.letra, "A");
    grave("STATUS_BOMBAS.PEMU", estado(2, 6), 3);
    barra.AtualizeStatus();
    EXPECT_EQ(barra.pontos[0].estado.letra, "B");
}

// ------------------------------------------------------------------ pending fuelings report

TEST(AlertasBicos, TotalizersInElevenCharacters) {
    EXPECT_EQ(EncerranteOnzeCaracteres(TextoToValor3Dec("1234,567")), "0001234,567");
    EXPECT_EQ(EncerranteOnzeCaracteres(TextoToValor3Dec("123456789,5")), "3456789,500");
    EXPECT_EQ(LinhaAbastecimentoPendente(3, TextoToValor3Dec("23511,78"), TextoToValor3Dec("55")),
              "#AP:B03 EI0023456,780 EF0023511,780 V55,000");
}

TEST_F(BarraStatusTest, ThePendingFuelingsReportListsThemByNozzleUnderItsTitle) {
    QStringList linhas;
    EXPECT_FALSE(LinhasAbastecimentosPendentes(linhas, 40)) << "nothing pending";
    EXPECT_TRUE(linhas.isEmpty());
    ASSERT_TRUE(simulador.definaEncerrante("02", TextoToValor3Dec("100,000")));
    ASSERT_TRUE(simulador.definaEncerrante("01", TextoToValor3Dec("23456,780")));
    abasteca("02", "10,000");
    abasteca("01", "55,000");
    const int32_t marca = abasteca("02", "1,000");
    execute({QStringLiteral("update ABASTECIMENTOS set ORIGEM = 8 where INDEXFIELD = %1").arg(marca)});
    abasteca("02", "5,500");
    ASSERT_TRUE(LinhasAbastecimentosPendentes(linhas, 40));
    EXPECT_EQ(linhas, QStringList({QStringLiteral("ABASTECIMENTOS PENDENTES").leftJustified(40),
                                   "#AP:B01 EI0023456,780 EF0023511,780 V55,000",
                                   "#AP:B02 EI0000100,000 EF0000110,000 V10,000",
                                   "#AP:B02 EI0000111,000 EF0000116,500 V5,500"}))
        << "a discontinuity mark is no fueling";
}

// ------------------------------------------------------------------ filling points from the module

// The simulated module writes its filling points' states where the bar reads them: a lifted
// nozzle's point shows "A" until its fueling is hung up ("C"); a states file of garbage or none
// shows no state and breaks nothing.
TEST_F(BarraStatusTest, TheBarShowsThePointTheSimulatedModuleIsFilling) {
    barra.pasta = simulador.pastaDados;
    barra.CanaisExibir = "11";
    QFile::remove(barra.pasta + "/STATUS_BOMBAS.PEMU");
    barra.AtualizeStatus();
    EXPECT_FALSE(barra.pontosVisiveis) << "no states file: no filling point";
    ASSERT_TRUE(simulador.execute("PONTO 01 1"));
    ASSERT_TRUE(simulador.execute("INICIAR 02"));
    barra.AtualizeStatus();
    ASSERT_TRUE(barra.pontosVisiveis);
    ASSERT_EQ(barra.pontos.size(), 2u);
    EXPECT_EQ(barra.pontos[0].estado.letra, "L");
    EXPECT_EQ(barra.pontos[1].estado.letra, "A");
    EXPECT_EQ(barra.pontos[1].estado.dica, "Abastecendo");
    abasteca("02", "10,000");
    barra.AtualizeStatus();
    EXPECT_EQ(barra.pontos[1].estado.letra, "C") << "the fueling hung up";
    EXPECT_EQ(barra.pontos[0].estado.letra, "L");
    EXPECT_FALSE(simulador.execute("INICIAR XX")) << "a nozzle without a point";

    const QByteArray lixos[] = {QByteArray(12, char(0xFF)) + QByteArray(5, 'x'), QByteArray(7, '\x03')};
    for (const QByteArray& lixo : lixos) {
        QFile f(barra.pasta + "/STATUS_BOMBAS.PEMU");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lixo);
        f.flush();
        relogio_.avance(1000);
        ASSERT_TRUE(f.setFileTime(relogio_.agora(), QFileDevice::FileModificationTime));
        f.close();
        barra.AtualizeStatus();
        for (const ColunaPonto& p : barra.pontos) EXPECT_TRUE(p.estado.letra.isEmpty()) << lixo.toHex().toStdString();
    }
}

// ------------------------------------------------------------------ pump alerts

class AlertasBombasTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
        abraTela();
        if (HasFatalFailure()) return;
        estadoCupom().RegrasPAF = true;
        abraPainel();
    }
    void TearDown() override {
        estadoCupom().RegrasPAF = false;
        frmMain().UF.clear();
        AbastecimentosTeste::TearDown();
    }
    // The printed lines of the fiscal printer's journal that hold the text.
    QStringList impressas(const QString& texto) const {
        QStringList r;
        QFile f(caminho(PastaECFSimulado(), "JORNAL.TXT"));
        if (!f.open(QIODevice::ReadOnly)) return r;
        for (const QString& l : Codec::deWin1252(f.readAll()).split("\r\n"))
            if (l.startsWith("IMP ") && l.contains(texto)) r << l.mid(4).trimmed();
        return r;
    }
    // Time passes on both clocks: this till's and that of the module's machine, whose stamps (on
    // the automation database's clock, read as it is) are moved back by as much.
    void passe(int64_t ms) {
        relogio_.avance(ms);
        const QString segundos = QString::number(ms / 1000);
        // Only moments: the small garbage values some tests write stay as they are.
        execute({"update MONITOR_ATV set DH_ENTRADA = DH_ENTRADA - " + segundos + " where DH_ENTRADA > 1000",
                 "update MONITOR_ATV set DH_SAIDA = DH_SAIDA - " + segundos + " where DH_SAIDA > 1000"});
    }
    void minutos(int m, int s = 0) { passe((int64_t(m) * 60 + s) * 1000); }
    Valor momento(int numero, const char* coluna) {
        return TextoToValor(valor(QStringLiteral("select %1 from MONITOR_ATV where NUMERO = %2").arg(QLatin1String(coluna)).arg(numero)));
    }
    // A duration printed "TEMPO:hh:mm:ss", in seconds.
    static int segundosTempo(const QString& linha) {
        const QStringList p = linha.mid(6).split(u':');
        return p.size() == 3 ? p[0].toInt() * 3600 + p[1].toInt() * 60 + p[2].toInt() : -1;
    }
    QString monitor(int numero, const char* coluna) {
        return valor(QStringLiteral("select cast(%1 as varchar(40)) from MONITOR_ATV where NUMERO = %2")
                         .arg(QLatin1String(coluna))
                         .arg(numero));
    }
    QChar status(int numero) const { return painel->bico(numero) ? painel->bico(numero)->Status : u'?'; }
};

// Nozzle 5 loses communication: nothing before ten minutes, then one loss report; back 31 minutes
// later one return report with the time without it; each once, whatever the ticks. The times are
// the module's machine's, on which the minutes are counted.
TEST_F(AlertasBombasTest, ALossAndItsReturnArePrintedOnceEach) {
    ASSERT_TRUE(simulador.definaEncerrante("05", TextoToValor3Dec("1234,567")));
    ASSERT_TRUE(simulador.execute("SEMCOMUNICACAO 5 05"));
    minutos(9, 50);
    painel->TimerAtualizacaoTimer();
    EXPECT_EQ(status(5), u'F');
    EXPECT_TRUE(impressas("#PC:").isEmpty()) << "not yet ten minutes";
    minutos(0, 30);
    painel->TimerAtualizacaoTimer();
    EXPECT_EQ(impressas("#PC:"), QStringList({"#PC:B05 EF0001234,567"}));
    EXPECT_EQ(impressas("INICIO:"), QStringList({"INICIO:" + SegundosToDataHora(momento(5, "DH_ENTRADA"))}));
    EXPECT_EQ(impressas("ALERTA: PERDA DE COMUNICACAO").size(), 1);
    ASSERT_EQ(impressas("05 (").size(), 1) << "the nozzle and its fuel";
    EXPECT_TRUE(impressas("05 (").first().endsWith(')'));
    EXPECT_EQ(monitor(5, "ENT_PUB"), QString::number(frmMain().NumeroPDV));
    for (int i = 0; i < 3; ++i) {
        minutos(0, 31);
        painel->MonitoreComunicacaoBicos();
    }
    EXPECT_EQ(impressas("#PC:").size(), 1) << "printed once";

    ASSERT_TRUE(simulador.definaEncerrante("05", TextoToValor3Dec("98765432,1")));
    minutos(19, 7);  // 31 minutes after the loss
    ASSERT_TRUE(simulador.execute("COMUNICACAO 5 05"));
    minutos(0, 1);
    painel->MonitoreComunicacaoBicos();
    EXPECT_EQ(impressas("#RC:"), QStringList({"#RC:B05 EF8765432,100"}));
    ASSERT_EQ(impressas("TEMPO:").size(), 1);
    // 31 minutes, and the moment the test itself took on the module's clock.
    EXPECT_GE(segundosTempo(impressas("TEMPO:").first()), 31 * 60);
    EXPECT_LE(segundosTempo(impressas("TEMPO:").first()), 31 * 60 + 30);
    EXPECT_EQ(impressas("FIM:"), QStringList({"FIM:" + SegundosToDataHora(momento(5, "DH_SAIDA"))}));
    EXPECT_EQ(monitor(5, "SAI_PUB"), QString::number(frmMain().NumeroPDV));
    EXPECT_EQ(status(5), u'L');
    minutos(1);
    painel->MonitoreComunicacaoBicos();
    EXPECT_EQ(impressas("#RC:").size(), 1);
    EXPECT_EQ(impressas("#PC:").size(), 1);
}

// This till's clock set back an hour and minutes between two checks: the next check still comes
// 30 s later and finds the nozzle back (its short interruption forgotten), and the one after a
// loss of ten minutes counted on the module's machine's clock prints its report; set forward two
// hours, a loss of a minute on that clock is no loss.
TEST_F(AlertasBombasTest, AClockSetBackDoesNotStopTheChecks) {
    ASSERT_TRUE(simulador.execute("SEMCOMUNICACAO 3 03"));
    minutos(0, 30);
    painel->MonitoreComunicacaoBicos();
    EXPECT_EQ(status(3), u'F');
    relogio_.ajuste(relogio_.agora().addSecs(-3900));
    ASSERT_TRUE(simulador.execute("COMUNICACAO 3 03"));
    minutos(0, 30);
    painel->MonitoreComunicacaoBicos();
    EXPECT_EQ(status(3), u'L');
    execute({"delete from MONITOR_ATV"});
    ASSERT_TRUE(simulador.execute("SEMCOMUNICACAO 2 02"));
    minutos(10, 1);
    painel->MonitoreComunicacaoBicos();
    EXPECT_EQ(impressas("#PC:B02").size(), 1);
    ASSERT_TRUE(simulador.execute("SEMCOMUNICACAO 4 04"));
    relogio_.ajuste(relogio_.agora().addSecs(7200));
    minutos(1);
    painel->MonitoreComunicacaoBicos();
    EXPECT_EQ(status(4), u'F');
    EXPECT_TRUE(impressas("#PC:B04").isEmpty()) << "a minute on the module's clock";
}

// A short interruption is forgotten; rows that name no loss print nothing; an empty table,
// another screen state or a printer that fails marks nothing, and the next try comes 5 s later.
TEST_F(AlertasBombasTest, ShortGarbageAndFailedAlertsPrintNothingOrAgain) {
    ASSERT_TRUE(simulador.execute("SEMCOMUNICACAO 3 03"));
    minutos(9);
    ASSERT_TRUE(simulador.execute("COMUNICACAO 3 03"));
    execute({"insert into MONITOR_ATV (INDEXFIELD, NUMERO, DH_ENTRADA) values (900, 4, 0)",
             "insert into MONITOR_ATV (INDEXFIELD, NUMERO, DH_ENTRADA, DH_SAIDA) values (901, 6, 900000000, 100)",
             "insert into MONITOR_ATV (INDEXFIELD, NUMERO, DH_ENTRADA) values (902, 0, 100)"});
    minutos(2);
    painel->MonitoreComunicacaoBicos();
    EXPECT_EQ(valor("select count(*) from MONITOR_ATV where NUMERO = 3"), "0") << "a short interruption is deleted";
    EXPECT_TRUE(impressas("ALERTA").isEmpty());
    EXPECT_EQ(status(4), u'L');
    EXPECT_EQ(status(6), u'L');
    execute({"delete from MONITOR_ATV"});

    ASSERT_TRUE(simulador.execute("SEMCOMUNICACAO 2 02"));
    minutos(11);
    estadoCupom().RegrasPAF = false;
    painel->MonitoreComunicacaoBicos();
    estadoCupom().RegrasPAF = true;
    EXPECT_TRUE(impressas("#PC:").isEmpty()) << "outside PAF mode";

    ConfiguracaoFalhasECF falha;
    falha.fimPapel = true;
    falhasECF(falha);
    // The printer layer's own notices, then its question whether to send the report again.
    for (int i = 0; i < 2; ++i) operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return mrOk; });
    operador_.responda(mrNo);
    painel->MonitoreComunicacaoBicos();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().startsWith(QStringLiteral("ATENÇÃO - ERRO DE COMUNICAÇÃO COM O ECF!")));
    esperadas_ = mensagens();
    EXPECT_EQ(monitor(2, "ENT_PUB"), "0") << "not printed, not marked";
    falhasECF({});
    minutos(0, 4);
    painel->MonitoreComunicacaoBicos();
    EXPECT_EQ(impressas("#PC:B02").size(), 0) << "the next try is five seconds later";
    minutos(0, 1);
    painel->MonitoreComunicacaoBicos();
    EXPECT_EQ(impressas("#PC:B02").size(), 1);
    EXPECT_NE(monitor(2, "ENT_PUB"), "0");

    QStringList lista{"X"};
    RelatorioSemComunicacao(lista, 40);
    ASSERT_EQ(lista.size(), 8);
    EXPECT_EQ(lista[0], QStringLiteral("ALERTA: SEM COMUNICAÇÃO").leftJustified(40));
    EXPECT_EQ(lista[6].trimmed(), "#SC:B02 EF0000000,000");
    EXPECT_GE(segundosTempo(lista[5].trimmed()), 11 * 60 + 5);
    EXPECT_LE(segundosTempo(lista[5].trimmed()), 11 * 60 + 35);
    execute({"delete from MONITOR_ATV"});
    RelatorioSemComunicacao(lista, 40);
    EXPECT_TRUE(lista.isEmpty());
}

// Fifty litres more pending on nozzle 1 than its tank holds: one "#PE:" report a day for that
// loss, recorded; a loss at most one litre above it prints nothing, a larger one again.
TEST_F(AlertasBombasTest, AFuelLossIsPrintedOnceADayPerLoss) {
    frmMain().UF = "RJ";
    const BicoPainel* bico = painel->bico(1);
    ASSERT_TRUE(bico);
    const int32_t tanque = bico->TanqueLMC;
    Valor estoque;
    ASSERT_TRUE(ReturnEstoqueTanque_ByTanqueLMC(tanque, estoque));
    if (ValorNoBanco(pastaServidor() + "PEMUPDV_SERVER.FDB",
                     "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'PERDACOMB_EVENTO'") == "0")
        sqlServidor({"CREATE TABLE PERDACOMB_EVENTO (DATA INTEGER, HORA INTEGER, MAQUINA VARCHAR(30), "
                     "RELATORIO VARCHAR(60), TANQUE_LMC INTEGER, VOLUME_PERDA NUMERIC(14,3))"});
    abasteca("01", ValorToTexto3Dec(estoque - Valor::deInteiro(1)).toLatin1().constData());
    refresque();
    EXPECT_TRUE(impressas("#PE:").isEmpty()) << "the stock still holds it";
    abasteca("01", "51,000");
    refresque();
    RegCombustivel c;
    ASSERT_TRUE(ReturnCombustivel_ByTanqueLMC(tanque, c));
    const QString linha = "#PE:TQ= " + IntToStrZeros(2, tanque) + " VOL= 00.050,000 " + c.leia<"Descricao">().trimmed();
    EXPECT_EQ(impressas("#PE:"), QStringList({linha}));
    EXPECT_EQ(impressas("PERDA DE COMBUSTIVEIS").size(), 1);
    EXPECT_EQ(ValorNoBanco(pastaServidor() + "PEMUPDV_SERVER.FDB",
                           "select count(*) || '|' || max(VOLUME_PERDA) from PERDACOMB_EVENTO"),
              "1|1000050.000");
    abasteca("01", "0,900");
    refresque();
    EXPECT_EQ(impressas("#PE:").size(), 1) << "not a litre more";
    abasteca("01", "2,000");
    refresque();
    EXPECT_EQ(impressas("#PE:").size(), 2);
    EXPECT_EQ(impressas("#PE:").last(), QString(linha).replace("00.050,000", "00.052,900"));
}

// ------------------------------------------------------------------ screen saver

QDateTime hora(int h, int m) { return QDateTime(QDate(2024, 3, 15), QTime(h, m)); }

TEST(ProtecaoTelaTest, TheClockHonoursTheTimeAdjustment) {
    EXPECT_EQ(ProtecaoTela::HoraAjustada(QTime(0, 30), 1, 90), "23:00");
    EXPECT_EQ(ProtecaoTela::HoraAjustada(QTime(23, 30), 2, 45), "00:15");
    EXPECT_EQ(ProtecaoTela::HoraAjustada(QTime(10, 5), 0, 45), "10:05");
    EXPECT_FALSE(ProtecaoTela::PodeExibir(true, false)) << "a sale under way shows nothing";
    EXPECT_FALSE(ProtecaoTela::PodeExibir(false, true));
    EXPECT_TRUE(ProtecaoTela::PodeExibir(false, false));
}

// The name scrolls until it has left the top, the clock stays 32 seconds, then the advert when
// it is on, and again from the name.
TEST(ProtecaoTelaTest, ScenesCycleWithAndWithoutTheAdvert) {
    for (const bool propaganda : {false, true}) {
        SCOPED_TRACE(propaganda);
        ProtecaoTela p;
        p.NomePosto = "POSTO DEMO";
        p.alturaTela = 100;
        p.alturaComprador = 20;
        p.PropagandaConsumo = propaganda;
        p.FormCreate();
        p.FormShow();
        EXPECT_EQ(p.comprador, "POSTO DEMO");
        EXPECT_EQ(p.compradorTopo, 110);
        int passos = 0;
        while (p.cena == ProtecaoTela::Cena::Comprador && passos < 1000) {
            EXPECT_EQ(p.intervalo(), 50);
            p.TimerCompradorTimer(hora(10, 5));
            ++passos;
        }
        EXPECT_EQ(passos, 131) << "one pixel a tick until entirely above the top";
        EXPECT_EQ(p.intervalo(), 2000);
        p.TimerCompradorTimer(hora(10, 5));
        EXPECT_EQ(p.comprador, "10:05");
        EXPECT_EQ(p.compradorFonte, 200);
        EXPECT_EQ(p.diaSemana, "SEXTA-FEIRA");
        EXPECT_TRUE(p.rodapeVisivel && p.nomePostoVisivel && p.diaSemanaVisivel);
        for (int i = 0; i < 14; ++i) p.TimerCompradorTimer(hora(10, 6));
        EXPECT_EQ(p.cena, ProtecaoTela::Cena::Hora) << "still the clock after 30 seconds";
        p.TimerCompradorTimer(hora(10, 6));
        if (!propaganda) {
            EXPECT_EQ(p.cena, ProtecaoTela::Cena::Comprador);
            EXPECT_EQ(p.comprador, "POSTO DEMO");
            EXPECT_EQ(p.intervalo(), 50);
            EXPECT_FALSE(p.rodapeVisivel || p.diaSemanaVisivel);
            continue;
        }
        EXPECT_EQ(p.cena, ProtecaoTela::Cena::Propaganda);
        EXPECT_TRUE(p.consumoVisivel) << "its first tick follows at once";
        EXPECT_TRUE(p.comprador.isEmpty());
        for (int i = 0; i < 15; ++i) p.TimerCompradorTimer(hora(10, 7));
        EXPECT_EQ(p.cena, ProtecaoTela::Cena::Comprador);
        EXPECT_FALSE(p.consumoVisivel);
    }
}

TEST(ProtecaoTelaTest, KeysAndClicksLeaveItBehindThePasswordWhenAsked) {
    ProtecaoTela p;
    p.FormCreate();
    p.FormShow();
    p.FormKeyDown(true);
    EXPECT_FALSE(p.fechar()) << "a key with Ctrl, Alt or Shift";
    p.FormKeyDown(false);
    EXPECT_TRUE(p.fechar()) << "any key in the first half second";
    EXPECT_TRUE(p.FormClose({}));

    ProtecaoTela q;
    q.ComSenha = true;
    q.FormCreate();
    q.FormShow();
    q.TimerAtivacaoProcesso();
    ASSERT_TRUE(q.ativado());
    q.FormKeyDown(false);
    EXPECT_FALSE(q.fechar()) << "afterwards a key only marks it";
    EXPECT_TRUE(q.teclaProtecaoTela());
    q.FormClick();
    ASSERT_TRUE(q.fechar());
    EXPECT_FALSE(q.FormClose([] { return false; })) << "a wrong password keeps the panel";
    EXPECT_FALSE(q.fechar());
    EXPECT_TRUE(q.timerAtivacaoAtivo()) << "and it waits again";
    q.FormKeyPress();
    EXPECT_TRUE(q.FormClose([] { return true; }));

    ProtecaoTela comanda;
    comanda.PropagandaConsumo = true;
    comanda.ModoComanda = true;
    comanda.FormCreate();
    comanda.FormShow();
    EXPECT_FALSE(comanda.PropagandaConsumo);
    EXPECT_FALSE(comanda.linhaProdutoVisivel);
}

}  // namespace

namespace {

class AvisoFaltaBDTest : public AbastecimentosTeste {
protected:
    void TearDown() override {
        frmMain().BDAutConectado = true;
        AbastecimentosTeste::TearDown();
    }
};

// The missing-database warning: ten seconds when no key counts, then its letter (any case) closes
// it and "!" closes it for good; F4 never does.
TEST_F(AvisoFaltaBDTest, TheWarningWaitsThenItsLetterOrTheMarkCloseIt) {
    const struct {
        const char* tecla;
        qint64 depoisMs;
        bool fecha;
    } casos[] = {
        {"k", 9999, false}, {"!", 9999, false}, {"J", 10000, false}, {"1", 10000, false},
        {"k", 10000, true}, {"K", 25000, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.tecla) + " " + std::to_string(caso.depoisMs));
        AvisoFaltaBDAutomacao aviso(QChar(u'K'));
        EXPECT_EQ(aviso.textoTecla(), "Tecle \"K\" para prosseguir.");
        relogio_.avance(caso.depoisMs);
        aviso.digite(QString::fromLatin1(caso.tecla));
        EXPECT_EQ(aviso.fechado(), caso.fecha);
    }
    EXPECT_FALSE(AvisoFaltaBDAutomacaoDesligado()) << "a \"!\" in the wait marks nothing";

    // The view: "AGUARDE..." first; F4 with or without Alt leaves it up.
    {
        AvisoFaltaBDAutomacao aviso(QChar(u'Q'));
        TfrmQEVO_AvisoFaltaFireBird tela(aviso);
        tela.show();
        relogio_.avance(10000);
        tela.sincronize();
        QTest::keyClick(&tela, Qt::Key_F4, Qt::AltModifier);
        QTest::keyClick(&tela, Qt::Key_F4);
        EXPECT_TRUE(tela.isVisible());
        QTest::keyClick(&tela, Qt::Key_Q, Qt::NoModifier);
        EXPECT_FALSE(tela.isVisible());
    }

    // With the automation on and its database not connected: shown; "!" keeps it away for good.
    frmMain().BDAutConectado = false;
    operador_.conduza(TfrmQEVO_AvisoFaltaFireBird::NomeForma, [this](QDialog& d) {
        AvisoFaltaBDAutomacao& a = static_cast<TfrmQEVO_AvisoFaltaFireBird&>(d).logica();
        EXPECT_TRUE(a.aguardando());
        EXPECT_TRUE(a.letra() >= u'A' && a.letra() <= u'Z');
        relogio_.avance(AvisoFaltaBDAutomacao::EsperaMs);
        a.digite("!");
        EXPECT_TRUE(a.fechado());
        return 1;
    });
    AviseFaltaBDAutomacao();
    EXPECT_EQ(LeiaLinhaArquivo(estacao.pasta() + "DATA/AFFBAUTB.SET", 1), "AVISO DE FALTA DE FIREBIRD NA AUTOMACAO");
    AviseFaltaBDAutomacao();  // not again
    ASSERT_TRUE(QFile::remove(estacao.pasta() + "DATA/AFFBAUTB.SET"));
    // Connected, or the automation off: nothing to warn of.
    frmMain().BDAutConectado = true;
    AviseFaltaBDAutomacao();
    frmMain().BDAutConectado = false;
    frmMain().Config.LeituraBombasAtiva = false;
    AviseFaltaBDAutomacao();
    frmMain().Config.LeituraBombasAtiva = true;
}

}  // namespace
