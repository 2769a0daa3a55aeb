// A fuel price change the back office schedules: announced before its limit, applied at it to
// every nozzle of the fuel on the pumps and in the fuel's product, once whatever the number of
// tills, with a fueling already made keeping the price the pump charged it.
#include "modulo_servido_teste.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "pumps/agenda_precos.h"

namespace {

class AgendaPrecosTest : public ModuloServidoTeste {
protected:
    void SetUp() override {
        ModuloServidoTeste::SetUp();
        if (HasFatalFailure()) return;
        sqlServidor({
            "CREATE TABLE AGENDA_MAIN (INDEXFIELD INTEGER NOT NULL, DONO_ID NUMERIC(11,0) NOT NULL, DESCRICAO "
            "VARCHAR(50) NOT NULL)",
            "CREATE TABLE AGENDA_EVENTOS (INDEXFIELD INTEGER NOT NULL, DELETED CHAR(1) DEFAULT 'F' NOT NULL, "
            "AGENDA_MAIN_ID INTEGER NOT NULL, DATA_HORA_INI NUMERIC(14,0) NOT NULL, DATA_HORA_FIM NUMERIC(14,0) NOT NULL, "
            "TIPO_EVENTO INTEGER NOT NULL, TIPO_EVENTO_ID INTEGER NOT NULL, DESCRICAO VARCHAR(50) NOT NULL, "
            "DATA_HORA_CONCLUSAO NUMERIC(14,0) NOT NULL, DESCTURNO VARCHAR(50), TIPO_ALT_PRECO_COMB INTEGER NOT NULL, "
            "RECORRENCIA CHAR(1), DIAS_SEMANA VARCHAR(7))",
            "CREATE TABLE MUDANCA_PRECOS (AGENDA_EVENTOS_ID INTEGER, STATUS INTEGER, EMP INTEGER NOT NULL, "
            "COMBUSTIVEL_ID INTEGER, COMBUSTIVEL_VALOR NUMERIC(14,3), COMBUSTIVEL_VALOR_MARGEM NUMERIC(14,3), "
            "COMBUSTIVEL_PERC_MARGEM NUMERIC(14,3), DIFERENCIADO_VALOR NUMERIC(14,3), DIFERENCIADO_VALOR_MARGEM "
            "NUMERIC(14,3), DIFERENCIADO_PERC_MARGEM NUMERIC(14,3))",
            "CREATE TABLE MUDANCA_PRECOS_BICOS (AGENDA_EVENTOS_ID INTEGER, STATUS INTEGER, EMP INTEGER NOT NULL, "
            "COMBUSTIVEL_ID INTEGER, BICO_MAIN_ID INTEGER, FUNCIONARIO_MAIN_ID INTEGER, DATA_HORA_ALTERACAO "
            "NUMERIC(14,0), DATA_HORA_PREVISAO NUMERIC(14,0))",
        });
        opcoesAgendaPrecos() = OpcoesAgendaPrecos();
        opcoesAgendaPrecos().Ativa = true;
        verificacaoAgendaPrecos() = VerificacaoAgendaPrecos();
        verificacaoAgendaPrecos().reinicie();  // the till starts now
        // The screen as its timer runs it: at the limit it applies the change by itself.
        telasAgendaPrecos().exibaTela = [this](AlteracaoPrecos& tela) {
            ++telas;
            rotulo = tela.rotulo();
            return tela.tique(ReturnSegundosAgora()) ? 1 : 2;
        };
        telasAgendaPrecos().exibaAviso = [this](const QString&, const QString& texto, const QStringList&, int) {
            avisos << texto;
        };
    }
    void TearDown() override {
        telasAgendaPrecos() = TelasAgendaPrecos();
        opcoesAgendaPrecos() = OpcoesAgendaPrecos();
        ModuloServidoTeste::TearDown();
    }
    static int64_t segundos(const QDateTime& d) {
        return DataHoraToSegundos(d.toString("dd/MM/yyyy"), d.toString("HH:mm:ss")).bruto() / Valor::Escala;
    }
    // Event 7 changes gasoline (fuel 1, nozzles 1 and 3) to 6,099 between 10:29 and 10:32.
    void agende() {
        const int64_t hoje = segundos(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
        sqlServidor({
            "INSERT INTO AGENDA_MAIN VALUES (1, 0, 'PRECOS')",
            QStringLiteral("INSERT INTO AGENDA_EVENTOS (INDEXFIELD, AGENDA_MAIN_ID, DATA_HORA_INI, DATA_HORA_FIM, "
                           "TIPO_EVENTO, TIPO_EVENTO_ID, DESCRICAO, DATA_HORA_CONCLUSAO, TIPO_ALT_PRECO_COMB) VALUES "
                           "(7, 1, %1, %2, 101, 0, 'GASOLINA', 0, 0)")
                .arg(segundos(QDateTime(QDate(2024, 3, 15), QTime(10, 29))))
                .arg(segundos(QDateTime(QDate(2024, 3, 15), QTime(10, 32)))),
            "INSERT INTO MUDANCA_PRECOS (AGENDA_EVENTOS_ID, STATUS, EMP, COMBUSTIVEL_ID, COMBUSTIVEL_VALOR, "
            "DIFERENCIADO_VALOR) VALUES (7, 0, 1, 1, 6.099, 6.199)",
            QStringLiteral("INSERT INTO MUDANCA_PRECOS_BICOS (AGENDA_EVENTOS_ID, STATUS, EMP, COMBUSTIVEL_ID, "
                           "BICO_MAIN_ID, DATA_HORA_PREVISAO) VALUES (7, 0, 1, 1, 1, %1)")
                .arg(hoje),
            QStringLiteral("INSERT INTO MUDANCA_PRECOS_BICOS (AGENDA_EVENTOS_ID, STATUS, EMP, COMBUSTIVEL_ID, "
                           "BICO_MAIN_ID, DATA_HORA_PREVISAO) VALUES (7, 0, 1, 1, 3, %1)")
                .arg(hoje),
        });
    }
    QString servidor(const QString& sql) { return ValorNoBanco(pastaServidor() + "PEMUPDV_SERVER.FDB", sql); }
    QStringList precosBombas() const {
        QStringList l = estado("PRECOS.TXT");
        l.sort();
        return l;
    }
    int precosEnviados() const { return comandos("SETPRECO"); }
    void avance(int segundos) {
        relogio_.avance(int64_t(segundos) * 1000);
        verificacaoAgendaPrecos().verifique(ReturnSegundosAgora());
    }

    int telas = 0;
    QString rotulo;
    QStringList avisos;
};

TEST_F(AgendaPrecosTest, AChangeIsAnnouncedThenAppliedAtItsLimitOnThePumpsAndTheProduct) {
    agende();
    // Hung up at the old price while the change was still to come.
    const int32_t antes = abasteca("01", "10,000", "5,899");
    avance(21);  // the first look-up comes 20 s after start
    avance(1);
    ASSERT_EQ(verificacaoAgendaPrecos().eventos().size(), 1);
    ASSERT_EQ(avisos, QStringList{"Atenção! Mudança de preço agendada para  às 10:32:00."});
    EXPECT_EQ(precosBombas(), QStringList()) << "nothing is sent before the limit";
    EXPECT_EQ(ReturnPrecoBico_ByCodigoVenda(1), TextoToValor3Dec("5,899"));

    // At 10:32 the screen opens, warns and applies the change to both gasoline nozzles.
    espereDialogo("ATENÇÃO", "Esgotado o tempo limite para atualização de preços.\rA atualização terá início imediato.");
    for (int i = 0; i < 100 && telas == 0; ++i) avance(2);
    ASSERT_EQ(telas, 1);
    EXPECT_TRUE(rotulo.endsWith("COM LIMITE DE ALTERAÇÃO ATÉ ÀS 10:32.")) << rotulo.toStdString();
    EXPECT_EQ(precosBombas(), (QStringList{"01=6,099", "03=6,099"})) << "the pumps read back the new price";
    EXPECT_EQ(ReturnPrecoBico_ByCodigoVenda(1), TextoToValor3Dec("6,099")) << "a nozzle typed now sells at it";
    EXPECT_EQ(ReturnPrecoBico_ByCodigoVenda(3), TextoToValor3Dec("6,099"));
    EXPECT_EQ(servidor("select count(*) from MUDANCA_PRECOS_BICOS where STATUS = 1 and FUNCIONARIO_MAIN_ID = -1"), "2");
    EXPECT_NE(servidor("select DATA_HORA_CONCLUSAO from AGENDA_EVENTOS where INDEXFIELD = 7"), "0");
    EXPECT_TRUE(verificacaoAgendaPrecos().eventos().isEmpty());

    // The fueling made before the change is sold at the price the pump charged it.
    abraTela();
    abraPainel();
    lista->linhaAtual = linhaDe(antes);
    ASSERT_GE(lista->linhaAtual, 0);
    lista->pressione(Qt::Key_Return);
    const QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].leia<"PRECO_VENDA">(), TextoToValor3Dec("5,899"));
    EXPECT_EQ(itens[0].leia<"TOTAL">(), TextoToValor("58,99"));
}

// The clock set back a minute right after the start (10:29:00): the first look-up still comes 20 s
// later and finds the change, due since 10:29 on the clock.
TEST_F(AgendaPrecosTest, AClockSetBackDoesNotDelayTheLookUps) {
    agende();
    relogio_.ajuste(relogio_.agora().addSecs(-60));
    avance(21);
    avance(1);
    ASSERT_EQ(verificacaoAgendaPrecos().eventos().size(), 1);
    EXPECT_EQ(avisos, QStringList{"Atenção! Mudança de preço agendada para  às 10:32:00."});
}

TEST_F(AgendaPrecosTest, TwoTillsApplyingOneChangeSendEachNozzleOnce) {
    agende();
    AlteracaoPrecos primeira, segunda;
    const Valor hoje = DiaSerialMinutosToSegundos(ReturnDiaSerialHoje(), 0);
    QStringList linhas;
    ASSERT_TRUE(BusquePrecosProgramadosHorario(linhas, ReturnSegundosAgora()));
    ASSERT_EQ(primeira.prepare(AlteracaoPrecos::Fechamento, linhas, hoje), 0);
    ASSERT_EQ(segunda.prepare(AlteracaoPrecos::Fechamento, linhas, hoje), 0);
    ASSERT_EQ(primeira.linhas().size(), 2u);
    EXPECT_TRUE(primeira.registre());
    // The second till's screen still lists the nozzles as pending; they were taken meanwhile.
    EXPECT_TRUE(segunda.registre());
    EXPECT_EQ(precosEnviados(), 2) << "each nozzle's price goes to the pumps once";
    EXPECT_EQ(precosBombas(), (QStringList{"01=6,099", "03=6,099"}));
}

TEST_F(AgendaPrecosTest, APriceThePumpsRefuseLeavesTheNozzlePendingAndTheProductUnchanged) {
    agende();
    ASSERT_TRUE(GraveArquivoTexto(modulo->pastaEstado() + "FALHAS.INI", "SETPRECO=ERRO"));
    espereMensagem("MÓDULO DE LEITURA DE BOMBAS:\rERRO - falha simulada");
    espereMensagem("MÓDULO DE LEITURA DE BOMBAS:\rERRO - falha simulada");
    AlteracaoPrecos tela;
    QStringList linhas;
    ASSERT_TRUE(BusquePrecosProgramadosHorario(linhas, ReturnSegundosAgora()));
    ASSERT_EQ(tela.prepare(AlteracaoPrecos::Abertura, linhas, Valor()), 0);
    EXPECT_FALSE(tela.registre()) << "nothing was applied: the screen stays";
    EXPECT_EQ(tela.linhas().size(), 2u);
    EXPECT_EQ(servidor("select count(*) from MUDANCA_PRECOS_BICOS where STATUS = 0"), "2");
    EXPECT_EQ(ReturnPrecoBico_ByCodigoVenda(1), TextoToValor3Dec("5,899"));
    EXPECT_EQ(servidor("select DATA_HORA_CONCLUSAO from AGENDA_EVENTOS where INDEXFIELD = 7"), "0");
    // Once the pumps take it, the same screen applies and concludes it.
    ASSERT_TRUE(GraveArquivoTexto(modulo->pastaEstado() + "FALHAS.INI", ""));
    tela.marqueTodos(true);
    EXPECT_TRUE(tela.registre());
    EXPECT_EQ(precosBombas(), (QStringList{"01=6,099", "03=6,099"}));
    EXPECT_EQ(ReturnPrecoBico_ByCodigoVenda(1), TextoToValor3Dec("6,099"));
}

}  // namespace

namespace {

// A change at the opening of register "CAIXA 01" on a day typed ahead of today: found for that
// day only, and applied to that day's nozzles.
TEST_F(AgendaPrecosTest, AChangeAtARegistersOpeningIsAppliedForTheDayTyped) {
    const int64_t dia16 = segundos(QDateTime(QDate(2024, 3, 16), QTime(0, 0)));
    sqlServidor({
        "INSERT INTO AGENDA_MAIN VALUES (1, 0, 'PRECOS')",
        QStringLiteral("INSERT INTO AGENDA_EVENTOS (INDEXFIELD, AGENDA_MAIN_ID, DATA_HORA_INI, DATA_HORA_FIM, TIPO_EVENTO, "
                       "TIPO_EVENTO_ID, DESCRICAO, DATA_HORA_CONCLUSAO, DESCTURNO, TIPO_ALT_PRECO_COMB, RECORRENCIA) "
                       "VALUES (9, 1, %1, %1, 101, 0, 'ABERTURA', 0, 'CAIXA 01', 1, '0')")
            .arg(dia16),
        "INSERT INTO MUDANCA_PRECOS (AGENDA_EVENTOS_ID, STATUS, EMP, COMBUSTIVEL_ID, COMBUSTIVEL_VALOR, "
        "DIFERENCIADO_VALOR) VALUES (9, 0, 1, 3, 4.299, 4.299)",
        QStringLiteral("INSERT INTO MUDANCA_PRECOS_BICOS (AGENDA_EVENTOS_ID, STATUS, EMP, COMBUSTIVEL_ID, BICO_MAIN_ID, "
                       "DATA_HORA_PREVISAO) VALUES (9, 0, 1, 3, 2, %1)")
            .arg(dia16),
    });
    const Valor hoje = Valor::deInteiro(segundos(QDateTime(QDate(2024, 3, 15), QTime(0, 0))));
    const Valor dia = Valor::deInteiro(dia16);
    QStringList linhas;
    EXPECT_FALSE(BusquePrecoProgramado("CAIXA 01", true, linhas, hoje));
    EXPECT_FALSE(BusquePrecoProgramado("CAIXA 02", true, linhas, dia));
    EXPECT_FALSE(BusquePrecoProgramado("CAIXA 01", false, linhas, dia)) << "not at the closing";
    ASSERT_TRUE(BusquePrecoProgramado("CAIXA 01", true, linhas, dia));
    telasAgendaPrecos().exibaTela = [this](AlteracaoPrecos& tela) {
        ++telas;
        rotulo = tela.rotulo();
        return tela.registre() ? 1 : 2;
    };
    EXPECT_EQ(ExecuteAlteracaoPrecos(AlteracaoPrecos::Abertura, linhas, dia), 1);
    EXPECT_EQ(telas, 1);
    EXPECT_EQ(rotulo, QString::fromUtf8("ALTERAÇÃO DE PREÇO DE COMBUSTÍVEL A SER REALIZADA NA ABERTURA DO CAIXA CAIXA 01."));
    EXPECT_EQ(precosBombas(), QStringList{"02=4,299"});
    EXPECT_EQ(ReturnPrecoBico_ByCodigoVenda(2), TextoToValor3Dec("4,299"));
}

}  // namespace

#include "common/lista_controle.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "pumps/agenda_importacao.h"

#include <QDir>

namespace {

QString camposAgenda(const QStringList& campos) {
    QString r;
    for (const QString& c : campos) r += QChar(0xFE) + c + QChar(0xFE);
    return r;
}

class ImportacaoAgendaTest : public AgendaPrecosTest {
protected:
    QString arquivo() const {
        QDir().mkpath(frmMain().PastaShare);
        return frmMain().PastaShare + "W6169AGN.PEMU";
    }
    // The file as the back office writes it: ciphered lines under the option pair's check lines.
    void escrevaAgenda(const QStringList& linhas) {
        QStringList cifradas;
        ASSERT_TRUE(CriptografeLinhas(linhas, cifradas, 100));
        ASSERT_TRUE(SalveListaComControle(cifradas, arquivo(), ConstantesVerificacao::ListaOpcoesP1,
                                          ConstantesVerificacao::ListaOpcoesP2));
    }
    static QString evento(int id, const char* de, const char* ate, int recorrencia, const char* dias) {
        return "1|" + camposAgenda({QString::number(id), "1", QString::number(segundos(QDateTime::fromString(de, "dd/MM/yyyy HH:mm"))),
                                    QString::number(segundos(QDateTime::fromString(ate, "dd/MM/yyyy HH:mm"))), "101", "0",
                                    "GASOLINA", "0", "F", "", "1", "6,099", "0,100", "1,500", "6,199", "0", "0", "0", "1",
                                    "", "0", QString::number(recorrencia), dias});
    }
    QString contagens() {
        return servidor("select (select count(*) from AGENDA_MAIN) || '|' || (select count(*) from AGENDA_EVENTOS) || '|' "
                        "|| (select count(*) from MUDANCA_PRECOS) || '|' || (select count(*) from MUDANCA_PRECOS_BICOS) "
                        "from RDB$DATABASE");
    }
};

TEST_F(ImportacaoAgendaTest, EachDayOfAnEventGetsTheFuelsNozzlesAtMidnight) {
    EXPECT_EQ(ImporteAgenda(frmMain().PastaShare), ResultadoAgenda::SemArquivo);
    escrevaAgenda({"0|" + camposAgenda({"1", "0", "PRECOS"}), evento(7, "01/03/2024 10:00", "03/03/2024 18:00", 0, "FFFFFFF"),
                   // Weekly, Mondays only, from a Friday to the next Thursday: one day.
                   evento(8, "01/03/2024 06:00", "07/03/2024 06:00", 1, "FTFFFFF"), "5|" + camposAgenda({"outro"})});
    ASSERT_EQ(ImporteAgenda(frmMain().PastaShare), ResultadoAgenda::Importado);
    EXPECT_FALSE(QFile::exists(arquivo())) << "deleted once committed";
    EXPECT_EQ(contagens(), "1|2|2|8");
    const auto meiaNoite = [](const char* data) {
        return QString::number(DiaSerialMinutosToSegundos(DataToDiaSerial(data), 0).bruto() / Valor::Escala);
    };
    EXPECT_EQ(servidor("select list(BICO_MAIN_ID || '@' || DATA_HORA_PREVISAO, ' ') from (select * from "
                       "MUDANCA_PRECOS_BICOS where AGENDA_EVENTOS_ID = 8 order by BICO_MAIN_ID)"),
              "1@" + meiaNoite("04/03/2024") + " 3@" + meiaNoite("04/03/2024"));
    EXPECT_EQ(servidor("select count(distinct DATA_HORA_PREVISAO) from MUDANCA_PRECOS_BICOS where AGENDA_EVENTOS_ID = 7"),
              "3");
    EXPECT_EQ(servidor("select cast(COMBUSTIVEL_VALOR as varchar(20)) || '|' || cast(DIFERENCIADO_VALOR as varchar(20)) "
                       "from MUDANCA_PRECOS where AGENDA_EVENTOS_ID = 7"),
              "6.099|6.199");
    // The same file again changes nothing: every row is matched, none doubled.
    escrevaAgenda({evento(7, "01/03/2024 10:00", "03/03/2024 18:00", 0, "FFFFFFF")});
    ASSERT_EQ(ImporteAgenda(frmMain().PastaShare), ResultadoAgenda::Importado);
    EXPECT_EQ(contagens(), "1|2|2|8");
}

// Garbage, a file cut short and one with a line that does not read are refused whole, with a
// message; nothing of them is written and the file stays for the back office to send again.
TEST_F(ImportacaoAgendaTest, ADamagedFileIsRefusedAndNothingOfItApplied) {
    const QString recusa = QString::fromUtf8(
        "O arquivo da agenda de alteração de preços (W6169AGN.PEMU) está danificado ou incompleto e não foi "
        "importado. Peça à retaguarda que o envie novamente.");
    QFile lixo(arquivo());
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write(QByteArray("\x01\xFE\x00garbage\r\n\xFF\xFE", 13));
    lixo.close();
    espereMensagem(recusa);
    EXPECT_EQ(ImporteAgenda(frmMain().PastaShare), ResultadoAgenda::Recusado);

    escrevaAgenda({"0|" + camposAgenda({"2", "0", "OUTRA"}), evento(9, "01/03/2024 10:00", "01/03/2024 18:00", 0, "FFFFFFF")});
    QFile inteiro(arquivo());
    ASSERT_TRUE(inteiro.open(QIODevice::ReadOnly));
    const QByteArray bytes = inteiro.readAll();
    inteiro.close();
    for (const QByteArray& cortado : {bytes.left(bytes.size() / 2), bytes.left(bytes.lastIndexOf("\r\n", bytes.size() - 3))}) {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(cortado);
        f.close();
        espereMensagem(recusa);
        EXPECT_EQ(ImporteAgenda(frmMain().PastaShare), ResultadoAgenda::Recusado);
    }
    // Checked and deciphered, but its event line is short of fields: the agenda line before it is
    // not written either.
    escrevaAgenda({"0|" + camposAgenda({"2", "0", "OUTRA"}), "1|" + camposAgenda({"9", "2", "0"})});
    espereMensagem(recusa);
    EXPECT_EQ(ImporteAgenda(frmMain().PastaShare), ResultadoAgenda::Recusado);
    EXPECT_EQ(contagens(), "0|0|0|0");
    EXPECT_TRUE(QFile::exists(arquivo()));
}

}  // namespace
