// Date texts: checks, completion of typed dates, formats, names and calendar arithmetic.
#include "common/calendario.h"
#include "support/textos_teste.h"
#include "common/relogio.h"
#include "support/operador_roteirizado.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

using teste::s;

// Sunday 15/03/2026, 14:47:33: hour and minute differ from every typed value below.
class DatasTest : public ::testing::Test {
protected:
    void SetUp() override { instaleRelogio(&relogio_); }
    void TearDown() override { instaleRelogio(nullptr); }
    void acerte(QTime hora) { relogio_.ajuste(QDateTime(QDate(2026, 3, 15), hora)); }
    RelogioFixo relogio_{QDateTime(QDate(2026, 3, 15), QTime(14, 47, 33))};
};


TEST(Datas, DataValida) {
    const struct { const char* data; bool valida; } casos[] = {
        {"29/02/2024", true},  {"29/02/2023", false}, {"29/02/2000", true},
        {"29/02/1900", false}, {"31/04/2026", false}, {"30/04/2026", true},
        {"31/12/2026", true},  {"31/06/2026", false}, {"  /  /    ", false},
        {"1/2/2026", false},   {"01/01/0999", false}, {"01/01/ 999", false},
        {"01/01/1000", true},  {"01/ab/2026", false}, {"00/01/2026", false},
        {"01/13/2026", false}, {"01/00/2026", false}, {"", false},
        {"01 01 2026", false}, {"1 /01/2026", false}, {"01/01/2026 ", false},
        {"01/01/20x6", false},
    };
    for (const auto& c : casos) EXPECT_EQ(DataValida(c.data), c.valida) << c.data;
}

TEST(Datas, HoraValida) {
    const struct { const char* hora; bool valida; } casos[] = {
        {"00:00", true}, {"23:59", true},  {"24:00", false}, {"12:60", false},
        {"  :  ", false}, {"1:30", false}, {" 12:30 ", true}, {"ab:cd", false},
        {"12:3", false}, {"12:30:45", true},
    };
    for (const auto& c : casos) EXPECT_EQ(HoraValida(c.hora), c.valida) << c.hora;
}

TEST(Datas, MascarasVazias) {
    EXPECT_TRUE(DataVazia("  /  /    "));
    EXPECT_FALSE(DataVazia("01/01/2026"));
    EXPECT_FALSE(DataVazia(""));
    EXPECT_TRUE(HoraVazia("  :  "));
    EXPECT_FALSE(HoraVazia("  :  :  "));
}

TEST(Datas, AnoBissexto) {
    const struct { int ano; bool bissexto; } casos[] = {
        {2024, true}, {2023, false}, {1900, false}, {2000, true}, {2100, false}, {2400, true},
    };
    for (const auto& c : casos) EXPECT_EQ(AnoBissexto(c.ano), c.bissexto) << c.ano;
}

TEST(Datas, PeriodoValido) {
    EXPECT_TRUE(PeriodoValido("01/03/2026", "31/03/2026"));
    EXPECT_TRUE(PeriodoValido("15/03/2026", "15/03/2026"));
    EXPECT_FALSE(PeriodoValido("31/03/2026", "01/03/2026"));
    EXPECT_FALSE(PeriodoValido("01/03/2026", "31/04/2026"));
    EXPECT_FALSE(PeriodoValido("  /  /    ", "31/03/2026"));
}

TEST_F(DatasTest, ValideDataAvisaSoDataInvalida) {
    OperadorRoteirizado operador;
    EXPECT_TRUE(ValideData("15/03/2026"));
    operador.responda(mrOk);
    EXPECT_FALSE(ValideData("31/04/2026"));
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Data inválida! Utilize o formado DD/MM/AAAA."));
    EXPECT_EQ(operador.pedidos()[0].tipo, TipoPedido::Simples);
}

TEST_F(DatasTest, AjusteData) {
    const struct { const char* digitada; const char* esperada; } casos[] = {
        {"5/3/26", "05/03/2026"},     {"05032026", "05/03/2026"},   {"31/04/2026", "15/03/2026"},
        {"0503", ""},                 {"", ""},                     {"0503202a", ""},
        {"12/05", "12/03/2005"},      {"  /  /    ", "15/03/2026"}, {"00/00/0000", "15/03/2026"},
        {"5/3/99", "05/03/1999"},     {"5/3/60", "05/03/1960"},     {"5/3/59", "05/03/2059"},
        {"5/3/100", "05/03/2000"},    {"5/3/5", "05/03/2005"},      {"32/3/2026", "15/03/2026"},
        {"10/13/2026", "10/03/2026"}, {"10/3/", "10/03/2026"},      {"29/02/2023", "15/03/2026"},
        {"29/2/24", "29/02/2024"},    {" 1 / 2 / 2027", "01/02/2027"}, {"xx/3/2026", "15/03/2026"},
        {"31/12/1999", "31/12/1999"},
    };
    for (const auto& c : casos) EXPECT_EQ(s(AjusteData(c.digitada)), c.esperada) << c.digitada;
}

TEST_F(DatasTest, AjusteDiaMes) {
    const struct { const char* digitada; const char* esperada; } casos[] = {
        {"29/02", "29/02"}, {"5/3", "05/03"}, {"31/04", "15/03"}, {"31/12", "31/12"},
    };
    for (const auto& c : casos) EXPECT_EQ(s(AjusteDiaMes(c.digitada)), c.esperada) << c.digitada;
}

TEST(Datas, AjusteDataAnoDoisDigitos) {
    const struct { const char* digitada; const char* esperada; } casos[] = {
        {"250361", "25/03/1961"},   {"25-03-60", "25/03/2060"}, {"25/03/61", "25/03/1961"},
        {"25/03/2026", "25/03/2026"}, {"010100", "01/01/2000"}, {"2503", ""},
        {"25/3/", ""},              {"25/03", ""},              {"25032026", "25/03/2026"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(s(AjusteDataAnoDoisDigitos(c.digitada)), c.esperada) << c.digitada;
}

TEST_F(DatasTest, AjusteHoraDigitada) {
    const struct { const char* digitada; const char* esperada; } casos[] = {
        {"00:00", "00:00"}, {"2530", "14:30"},  {"12:75", "12:47"}, {"1230", "12:30"},
        {"  :15", "14:15"}, {"09:  ", "09:47"}, {"23:59", "23:59"}, {"24:00", "14:00"},
        {"12:60", "12:47"}, {"1a:30", "00:30"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(s(AjusteHoraDigitada(c.digitada)), c.esperada) << c.digitada;
}

TEST_F(DatasTest, AjusteHoraCompletaDigitada) {
    const struct { const char* digitada; const char* esperada; } casos[] = {
        {"24:60:00", "00:00:00"}, {"00:00:00", "14:47:33"}, {"  :  :  ", "14:47:33"},
        {"12:30", "14:47:33"},    {"25:10:10", "14:10:10"}, {"12:61:10", "12:47:10"},
        {"12:30:61", "12:30:33"}, {"  :30:15", "14:30:15"}, {"23:59:59", "23:59:59"},
        {"12:30:60", "12:30:00"}, {"12:  :05", "12:47:05"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(s(AjusteHoraCompletaDigitada(c.digitada)), c.esperada) << c.digitada;
}

TEST_F(DatasTest, FormatosDaData) {
    EXPECT_EQ(s(DataToAAAA_MM_DD("05/03/2026")), "2026/03/05");
    EXPECT_EQ(s(DataToAAAA_MM_DD("5/3/26")), "2026/03/05");
    EXPECT_EQ(s(DataToAAAA_MM_DD("0503")), "");
    EXPECT_EQ(s(DataToAAAAMMDD("05/03/2026")), "20260305");
    EXPECT_EQ(s(DataToAAAAMMDD("31/04/2026")), "20260315");  // completed to today
    EXPECT_EQ(s(DataToDDMMAAAA("05/03/2026")), "05032026");
    EXPECT_EQ(s(DataToDDMMAAAA("31/04/2026")), "");
    EXPECT_EQ(s(DataToDDMMAA("05/03/2026")), "05/03/26");
    EXPECT_EQ(s(DataToDDMMAA("5/3/26")), "5/3/26");
    EXPECT_EQ(s(DataPorExtenso("05/03/2026")), "05 de Março de 2026");
}

TEST(Datas, DataToDiaMesAbreviado) {
    const char* meses[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                           "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    for (int m = 1; m <= 12; ++m) {
        bool ok = false;
        const QString data = QStringLiteral("05/%1/2026").arg(m, 2, 10, QChar('0'));
        EXPECT_EQ(s(DataToDiaMesAbreviado(data, &ok)), std::string("05-") + meses[m - 1] + "-2026");
        EXPECT_TRUE(ok);
    }
    bool ok = false;
    EXPECT_EQ(s(DataToDiaMesAbreviado("05/13/2026", &ok)), "05--2026");
    EXPECT_TRUE(ok);
    EXPECT_EQ(s(DataToDiaMesAbreviado("05/ab/2026", &ok)), "");
    EXPECT_FALSE(ok);
}

TEST(Datas, ReturnNomeMes) {
    const char* nomes[] = {"", "Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                           "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro", ""};
    for (int m = 0; m <= 13; ++m) EXPECT_EQ(s(ReturnNomeMes(m)), nomes[m]) << m;
    EXPECT_EQ(s(ReturnNomeMes(-1)), "");
}

TEST(Datas, DiasDaSemana) {
    const struct { const char* data; int numero; const char* longo; const char* curto; const char* tres; } casos[] = {
        {"15/03/2026", 1, "Domingo", "Domingo", "Dom"},
        {"16/03/2026", 2, "Segunda-feira", "Segunda", "Seg"},
        {"17/03/2026", 3, "Terça-feira", "Terça", "Ter"},
        {"18/03/2026", 4, "Quarta-feira", "Quarta", "Qua"},
        {"19/03/2026", 5, "Quinta-feira", "Quinta", "Qui"},
        {"20/03/2026", 6, "Sexta-feira", "Sexta", "Sex"},
        {"21/03/2026", 7, "Sábado", "Sábado", "Sab"},
        {"29/02/2024", 5, "Quinta-feira", "Quinta", "Qui"},
        {"31/04/2026", 0, "", "", ""},
        {"  /  /    ", 0, "", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ReturnNumeroDiaSemana(c.data), c.numero) << c.data;
        EXPECT_EQ(s(ReturnDiaSemana(c.data)), c.longo) << c.data;
        EXPECT_EQ(s(ReturnDiaSemanaCurto(c.data)), c.curto) << c.data;
        EXPECT_EQ(s(ReturnDiaSemanaAbreviado(c.data)), c.tres) << c.data;
    }
}

TEST(Datas, FimDeSemana) {
    const struct { const char* data; bool verificar; bool fim; const char* adiada; } casos[] = {
        {"14/03/2026", true, true, "16/03/2026"},   // Saturday
        {"15/03/2026", true, true, "16/03/2026"},   // Sunday
        {"14/03/2026", false, false, "16/03/2026"},
        {"16/03/2026", true, false, "16/03/2026"},
        {"28/02/2026", true, true, "02/03/2026"},   // Saturday at a month's end
        {"27/12/2025", true, true, "29/12/2025"},
        {"31/04/2026", true, false, "31/04/2026"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(FimDeSemana(c.data, c.verificar), c.fim) << c.data;
        EXPECT_EQ(s(AdieFimDeSemana(c.data)), c.adiada) << c.data;
    }
}

TEST(Datas, PrimeiroEUltimoDiaDoMes) {
    const struct { const char* data; const char* primeiro; const char* ultimo; } casos[] = {
        {"15/03/2026", "01/03/2026", "31/03/2026"}, {"10/02/2024", "01/02/2024", "29/02/2024"},
        {"10/02/2023", "01/02/2023", "28/02/2023"}, {"01/04/2026", "01/04/2026", "30/04/2026"},
        {"05/12/2026", "01/12/2026", "31/12/2026"}, {"31/04/2026", "31/04/2026", "31/04/2026"},
        {"xx", "xx", "xx"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(s(ReturnPrimeiroDiaMes(c.data)), c.primeiro) << c.data;
        EXPECT_EQ(s(ReturnUltimoDiaMes(c.data)), c.ultimo) << c.data;
    }
}

TEST_F(DatasTest, ReturnSaudacao) {
    const struct { QTime hora; const char* saudacao; } casos[] = {
        {QTime(0, 0), "Tenha um bom dia"},      {QTime(12, 0), "Tenha um bom dia"},
        {QTime(12, 1), "Tenha uma boa tarde"},  {QTime(18, 0), "Tenha uma boa tarde"},
        {QTime(18, 1), "Tenha uma boa noite"},  {QTime(23, 59, 59), "Tenha uma boa noite"},
    };
    for (const auto& c : casos) {
        acerte(c.hora);
        EXPECT_EQ(s(ReturnSaudacao()), c.saudacao) << s(c.hora.toString());
    }
}

TEST(Datas, SomeESubtraiaDias) {
    const struct { const char* data; int dias; const char* mais; const char* menos; } casos[] = {
        {"28/02/2026", 1, "01/03/2026", "27/02/2026"},
        {"28/02/2024", 1, "29/02/2024", "27/02/2024"},
        {"01/03/2024", 1, "02/03/2024", "29/02/2024"},
        {"01/03/2026", 1, "02/03/2026", "28/02/2026"},
        {"31/12/2025", 1, "01/01/2026", "30/12/2025"},
        {"01/01/2026", 1, "02/01/2026", "31/12/2025"},
        {"30/04/2026", 1, "01/05/2026", "29/04/2026"},
        {"01/01/2026", 365, "01/01/2027", "01/01/2025"},
        {"01/01/2024", 366, "01/01/2025", "31/12/2022"},
        {"15/03/2026", 0, "15/03/2026", "15/03/2026"},
        {"15/03/2026", -3, "15/03/2026", "15/03/2026"},
        {"31/04/2026", 5, "31/04/2026", "31/04/2026"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(s(SomeDiasData(c.data, c.dias)), c.mais) << c.data << " + " << c.dias;
        EXPECT_EQ(s(SubtraiaDiasData(c.data, c.dias)), c.menos) << c.data << " - " << c.dias;
    }
}

TEST(Datas, SomeESubtraiaDiasNoDiaSerial) {
    // Real days on the calendar, though the numbers jump at the end of short months.
    const int32_t fevereiro = DataToDiaSerial("28/02/2026");
    EXPECT_EQ(SomeDiasDiaSerial(fevereiro, 1), DataToDiaSerial("01/03/2026"));
    EXPECT_EQ(SomeDiasDiaSerial(fevereiro, 1) - fevereiro, 4);
    EXPECT_EQ(SubtraiaDiasDiaSerial(DataToDiaSerial("01/05/2026"), 1), DataToDiaSerial("30/04/2026"));
    EXPECT_EQ(SubtraiaDiasDiaSerial(DataToDiaSerial("01/01/2026"), 1), DataToDiaSerial("31/12/2025"));
    EXPECT_EQ(SomeDiasDiaSerial(0, 5), 0);
}

TEST(Datas, SubtraiaMesesDiaSerial) {
    const struct { const char* data; int meses; const char* esperada; } casos[] = {
        {"31/03/2024", 1, "29/02/2024"}, {"31/03/2024", 3, "31/12/2023"},
        {"31/03/2023", 1, "28/02/2023"}, {"15/01/2026", 1, "15/12/2025"},
        {"31/05/2026", 1, "30/04/2026"}, {"15/03/2026", 0, "15/03/2026"},
        {"15/03/2026", 14, "15/01/2025"}, {"29/02/2024", 12, "28/02/2023"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SubtraiaMesesDiaSerial(DataToDiaSerial(c.data), c.meses), DataToDiaSerial(c.esperada))
            << c.data << " - " << c.meses;
    EXPECT_EQ(SubtraiaMesesDiaSerial(0, 1), 0);
}

TEST(Datas, ReturnDiasEntreDatas) {
    const struct { const char* primeira; const char* segunda; int dias; } casos[] = {
        {"10/01/2026", "09/01/2026", -1},  // one day back looks like an error
        {"28/02/2026", "01/03/2026", 1},   {"28/02/2024", "01/03/2024", 2},
        {"10/01/2026", "05/01/2026", -5},  {"31/12/2025", "01/01/2026", 1},
        {"30/04/2026", "01/05/2026", 1},   {"01/01/2024", "01/01/2025", 366},
        {"15/03/2026", "15/03/2026", 0},   {"31/04/2026", "01/05/2026", -1},
        {"01/01/2000", "01/01/2098", 35795}, {"01/01/1900", "01/01/2001", -1},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ReturnDiasEntreDatas(c.primeira, c.segunda), c.dias) << c.primeira << " " << c.segunda;
        EXPECT_EQ(ReturnQuantidadeDias(c.primeira, c.segunda), c.dias + 1);
    }
}

TEST(Datas, ReturnTempoEntreDatas) {
    const struct { const char* primeira; const char* segunda; const char* tempo; } casos[] = {
        {"15/01/2020", "10/03/2022", "2 ano(s) e 2 mes(es)"},
        {"15/01/2020", "01/01/2021", "1 ano(s)"},
        {"15/01/2020", "31/01/2020", "0 mes(es)"},
        {"15/03/2020", "01/05/2020", "2 mes(es)"},
        {"15/12/2020", "01/01/2020", "-11 mes(es)"},
        {"15/12/2020", "01/12/2019", ""},
        {"31/04/2020", "01/01/2021", ""},
        {"01/01/2020", "31/12/2030", "10 ano(s) e 11 mes(es)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(s(ReturnTempoEntreDatas(c.primeira, c.segunda)), c.tempo) << c.primeira << " " << c.segunda;
}

TEST_F(DatasTest, ReturnIdade) {
    const struct { const char* nascimento; int idade; } casos[] = {
        {"20/05/1990", 35}, {"01/01/2026", 2}, {"01/03/2025", 1}, {"31/04/1990", 0},
    };
    for (const auto& c : casos) EXPECT_EQ(ReturnIdade(c.nascimento), c.idade) << c.nascimento;
}

TEST(Datas, ReturnMinutosEntreDatas) {
    const struct { const char* d1; const char* h1; const char* d2; const char* h2; int minutos; } casos[] = {
        {"10/05/2026", "23:00", "11/05/2026", "01:00", 120},
        {"30/04/2026", "23:00", "01/05/2026", "01:00", 1560},  // the day numbers differ by 2
        {"10/05/2026", "08:00", "10/05/2026", "17:30", 570},
        {"10/05/2026", "08:00:59", "10/05/2026", "08:01:00", 1},
        {"10/05/2026", "10:00", "10/05/2026", "09:00", -60},
        {"31/12/2025", "23:59", "01/01/2026", "00:01", 2},
    };
    for (const auto& c : casos) {
        bool ok = false;
        EXPECT_EQ(ReturnMinutosEntreDatas(c.d1, c.h1, c.d2, c.h2, &ok), c.minutos) << c.d1 << " " << c.h1;
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    ReturnMinutosEntreDatas("10/05/2026", "xx:00", "10/05/2026", "10:00", &ok);
    EXPECT_FALSE(ok);
}

}  // namespace
