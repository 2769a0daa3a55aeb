#include "contas_teste.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/regs_flags.h"
#include "food/food_cfg.h"
#include "support/operador_roteirizado.h"

#include <QFile>
#include <QTimer>

namespace {

class FoodCFGTeste : public ContasTeste {
protected:
    void SetUp() override {
        ContasTeste::SetUp();
        for (const char* tabela : {"FOOD_MESACOMANDA", "FOOD_MESACOMANDA_PE", "FOOD_CFG", "REGS"})
            RodeNoServidorTeste(QStringLiteral("delete from %1").arg(QLatin1String(tabela)));
    }
    // The export file of the given lines loaded; true when a definition exists.
    static bool carregue(const QStringList& linhas) {
        const QString arquivo = caminho(frmMain().PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes));
        EXPECT_TRUE(GraveArquivoTexto(arquivo, linhas.join(QStringLiteral("\r\n"))));
        QStringList comandas;
        return FoodCFG().CarregueConfiguracoesFood(arquivo, comandas);
    }
    static QStringList regras() {
        QStringList r;
        for (const DefinicaoMesaComanda& d : FoodCFG().Definicoes())
            r << QStringList{d.Identificacao, d.Tabela, d.DiaSemana, d.DataDe, d.DataAte, d.HoraDe, d.HoraAte}.join(u'|');
        return r;
    }
};

// A table's rule is a row of its own after the row it names; the bare row goes once a rule has
// its place; a rule before its table is dropped; the shifts keep theirs by name.
TEST_F(FoodCFGTeste, TheSpecialPriceRulesOfTablesAndShifts) {
    ASSERT_TRUE(carregue({"PDV=TODOS",
                          "MESA 10.PRECO_ESPECIAL=DIA_SEMANA=SEG|DATA_DE=01/01/2026|DATA_ATE=31/12/2026|HORA_DE=11:00|"
                          "HORA_ATE=15:00|TABELA=ALMOCO",
                          "MESA 10.SESSAO=1", "MESA 12.SESSAO=1",
                          "MESA 12.PRECO_ESPECIAL=DIA_SEMANA=TODOS|DATA_DE=01/01/2026|DATA_ATE=31/12/2026|HORA_DE=11:00|"
                          "HORA_ATE=15:00|TABELA=almoco",
                          "MESA 012.PRECO_ESPECIAL=DIA_SEMANA=SEG,QUA|DATA_DE=01/01/2026|DATA_ATE=31/12/2026|HORA_DE=18:00|"
                          "HORA_ATE=23:00|TABELA=JANTAR",
                          "TURNO MANHA.PRECO_ESPECIAL=DIA_SEMANA=TODOS|HORA_DE=06:00|HORA_ATE=12:00|TABELA=CAFE",
                          "TURNO NOITE."}));
    EXPECT_EQ(regras(), (QStringList{"10||||||", "12|ALMOCO|TODOS|01/01/2026|31/12/2026|11:00|15:00",
                                     "012|JANTAR|SEG,QUA|01/01/2026|31/12/2026|18:00|23:00"}));
    const QList<RegraTurno> t = FoodCFG().RegrasTurno();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(QStringList({t[0].Nome, t[0].Tabela, t[0].DiaSemana, t[0].HoraDe, t[0].HoraAte, t[0].DataDe}).join(u'|'),
              QStringLiteral("MANHA|CAFE|TODOS|06:00|12:00|"));
    EXPECT_EQ(t[1].Nome, QStringLiteral("NOITE"));
    EXPECT_TRUE(t[1].Tabela.isEmpty());
}

TEST_F(FoodCFGTeste, ABadRuleFieldEndsTheLoadNamingIt) {
    const struct {
        const char* regra;
        const char* campo;
    } casos[] = {
        {"DIA_SEMANA=SEG|DATA_DE=01/01/2026|DATA_ATE=31/12/2026|HORA_DE=25:00|HORA_ATE=15:00|TABELA=A", " (campo HORA_DE)"},
        {"DIA_SEMANA=SEG|DATA_DE=32/01/2026|DATA_ATE=31/12/2026|HORA_DE=11:00|HORA_ATE=15:00|TABELA=A", " (campo DATA_DE)"},
        {"DIA_SEMANA=SEG|DATA_DE=01/01/2026|DATA_ATE=31/12/2026|HORA_DE=11:00|HORA_ATE=15:00|TABELA=", " (campo TABELA)"},
        {"DIA_SEMANA=SEG|DATA_DE=01/01/2026|DATA_ATE=31/12/2026|HORA_DE=11:00|TABELA=A", " (campo \"HORA_ATE=\")"},
        {"DATA_DE=01/01/2026|DATA_ATE=31/12/2026|HORA_DE=11:00|HORA_ATE=15:00|TABELA=A", " (campo \"DIA_SEMANA=\")"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        carregue({"PDV=TODOS", "MESA 10.SESSAO=1", QStringLiteral("MESA 10.PRECO_ESPECIAL=") + QLatin1String(c.regra)});
        ASSERT_EQ(operador.pedidos().size(), 1);
        EXPECT_TRUE(operador.pedidos()[0].texto.startsWith(QStringLiteral("ATENÇÃO\rErro de configuração na linha \"2\"") +
                                                           QString::fromUtf8(c.campo) + QStringLiteral(". Leia o arquivo")))
            << operador.pedidos()[0].texto.toStdString();
    }
}

// The mirrors take the values as they are (a quote included), once per change of the file;
// FOOD_CFG is written again on every load.
TEST_F(FoodCFGTeste, TheDatabaseMirrorsFollowTheExportFile) {
    const QStringList linhas{"PDV=TODOS", "MESA 10.SESSAO=2",
                             "MESA 10.PRECO_ESPECIAL=DIA_SEMANA=TODOS|DATA_DE=01/01/2026|DATA_ATE=02/01/2026|HORA_DE=11:00|"
                             "HORA_ATE=15:30|TABELA=D'AGUA",
                             "COMANDA 1-3.SESSAO=3"};
    ASSERT_TRUE(carregue(linhas));
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select INDEXFIELD, IDENTIFICACAO, TIPO, FOOD_SESSAO_ID, PERCENTUAL_SERVICO, "
                                                   "CFG_PRECOESP_ABERTURA_CONSUMO from FOOD_MESACOMANDA order by 1")),
              (QStringList{"1|1|COMANDA|3|0|T", "2|2|COMANDA|3|0|T", "3|3|COMANDA|3|0|T", "10|10|MESA|2|0|T"}));
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select FOOD_MESACOMANDA_ID, TABELA, DIA_SEMANA, DATA_DE, DATA_ATE, HORA_DE, "
                                                   "HORA_ATE from FOOD_MESACOMANDA_PE")),
              QStringList{QStringLiteral("10|D'AGUA|TODOS|%1|%2|660|930")
                              .arg(DataToDiaSerial(QStringLiteral("01/01/2026")))
                              .arg(DataToDiaSerial(QStringLiteral("02/01/2026")))});
    EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select VALOR from FOOD_CFG where CHAVE = 'MESA 10.SESSAO'")), QStringLiteral("2"));

    RodeNoServidorTeste(QStringLiteral("delete from FOOD_MESACOMANDA where INDEXFIELD = 1"));
    RodeNoServidorTeste(QStringLiteral("delete from FOOD_CFG"));
    ASSERT_TRUE(carregue(linhas));
    EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select count(*) from FOOD_MESACOMANDA")), QStringLiteral("3"));
    EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select VALOR from FOOD_CFG where CHAVE = 'PDV'")), QStringLiteral("TODOS"));

    ASSERT_TRUE(carregue(QStringList(linhas) << "MESA 11.SESSAO=2"));
    EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select count(*) from FOOD_MESACOMANDA")), QStringLiteral("5"));
}

// The load waits for another till's mark, frees the mark after it; a load of this process is known
// while it waits; its report lists the rules and tables.
TEST_F(FoodCFGTeste, TheLoadMarksItselfAndWritesItsReport) {
    frmMain().NomeMaquina = QStringLiteral("CAIXA1");
    // Another till is loading: this one waits the longer stagger, under its own mark.
    REGS_GravarValor(QStringLiteral("U_FoodCFG"), QStringLiteral("AtualizandoConfig"), {}, QStringLiteral("7"));
    bool carregandoDurante = false;
    QTimer::singleShot(0, [&] { carregandoDurante = FoodCFG().CarregandoConfiguracoes(); });
    ASSERT_TRUE(carregue({"PDV=CAIXA1", "MESA 1-2.SESSAO=3",
                          "MESA 1-2.PRECO_ESPECIAL=DIA_SEMANA=TODOS|DATA_DE=01/01/2026|DATA_ATE=31/12/2026|HORA_DE=11:00|"
                          "HORA_ATE=15:00|TABELA=ALMOCO",
                          "TURNO MANHA.PRECO_ESPECIAL=DIA_SEMANA=SEG|DATA_DE=01/01/2026|DATA_ATE=31/12/2026|HORA_DE=06:00|"
                          "HORA_ATE=12:00|TABELA=CAFE"}));
    EXPECT_TRUE(carregandoDurante);
    EXPECT_FALSE(FoodCFG().CarregandoConfiguracoes());
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select VALOR from REGS where SESSAO = 'U_FOODCFG'")), QStringList{"0"});

    QStringList r;
    ASSERT_TRUE(CarregueArquivoTexto(caminho(frmMain().PastaPrograma, QStringLiteral("FOOD_CAIXA1.TXT")), r));
    ASSERT_GE(r.size(), 14);
    EXPECT_EQ(r[0], QStringLiteral("CONFIGURAÇÕES DE PREÇOS ESPECIAIS POR TURNO"));
    EXPECT_TRUE(r[2].startsWith(QStringLiteral("TURNO_NOME") + QString(20, u' ') + QStringLiteral("TABELA")));
    EXPECT_EQ(r[3], QString(154, u'-'));
    EXPECT_TRUE(r[4].startsWith(QStringLiteral("MANHA") + QString(25, u' ') + QStringLiteral("CAFE")));
    EXPECT_EQ(r[9], QStringLiteral("CONFIGURAÇÕES PARTICULARES PARA MESAS E COMANDAS"));
    EXPECT_EQ(r[12], QString(356, u'-'));
    EXPECT_TRUE(r[13].startsWith(QStringLiteral("1") + QString(29, u' ') + QStringLiteral("1") + QString(14, u' ') +
                                 QStringLiteral("MESA") + QString(8, u' ') + u'3'))
        << r[13].toStdString();
    EXPECT_TRUE(r[13].contains(QStringLiteral("0,00%")));
    EXPECT_TRUE(r[13].trimmed().endsWith(QStringLiteral("CONSIDERAR HORARIO DE ABERTURA DO CONSUMO (MESA/COMANDA)")));
}

// A till is a food till when its settings name it; the pre-sale tills also under "every till".
TEST_F(FoodCFGTeste, AFoodTillIsOneItsSettingsName) {
    frmMain().NomeMaquina = QStringLiteral("CAIXA1");
    const QString arquivo = caminho(frmMain().PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes));
    const struct {
        const char* caso;
        bool contas;
        const char* arquivo;  // nullptr: no file
        bool caixa, preVenda;
    } casos[] = {
        {"this machine's section", true, "PDV=CAIXA1\r\nMESA 1-5.SESSAO=1", true, true},
        {"every till's section", true, "PDV=TODOS\r\nMESA 1-5.SESSAO=1", false, true},
        {"another machine's", true, "PDV=CAIXA10\r\nMESA 1-5.SESSAO=1", false, false},
        {"accounts off", false, "PDV=CAIXA1\r\nMESA 1-5.SESSAO=1", false, false},
        {"no settings", true, nullptr, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        opcoesPreVenda().Habilitada = c.contas;
        QFile::remove(arquivo);
        if (c.arquivo) ASSERT_TRUE(GraveArquivoTexto(arquivo, QString::fromLatin1(c.arquivo)));
        EXPECT_EQ(EstacaoEmModoFood(false), c.caixa);
        EXPECT_EQ(EstacaoEmModoFood(true), c.preVenda);
    }
    opcoesPreVenda() = OpcoesPreVenda();
}

// In food mode the pumps and the station's fuel features go; outside it nothing changes.
TEST_F(FoodCFGTeste, AFoodTillSwitchesTheFuelFeaturesOff) {
    int desligados = 0;
    servicosFood().DesligueRecursosPosto = [&desligados] { ++desligados; };
    EstadoMain& e = frmMain();
    e.ModoFood = false;
    e.Config.LeituraBombasAtiva = true;
    FoodCFG().DesligueRecursosPostoModoFood();
    EXPECT_TRUE(e.Config.LeituraBombasAtiva);
    EXPECT_EQ(desligados, 0);
    e.ModoFood = true;
    FoodCFG().DesligueRecursosPostoModoFood();
    EXPECT_FALSE(e.Config.LeituraBombasAtiva);
    EXPECT_EQ(desligados, 1);
    // Each load switches them off again, as settings read again might have put them back.
    carregue({"PDV=TODOS", "MESA 1-5.SESSAO=1"});
    EXPECT_EQ(desligados, 2);
    servicosFood().DesligueRecursosPosto = nullptr;
}

}  // namespace
