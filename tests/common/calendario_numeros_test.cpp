// Day numbers, timestamps, time texts and the computer's clock.
#include "common/calendario.h"
#include "support/textos_teste.h"
#include "common/dia_relogio.h"
#include "common/relogio.h"
#include "support/impressao.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <ctime>
#include <utility>

namespace {

using teste::s;

class RelogioTest : public ::testing::Test {
protected:
    void SetUp() override { instaleRelogio(&relogio_); }
    void TearDown() override { instaleRelogio(nullptr); }
    RelogioFixo relogio_{QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0))};
};

Valor segundos(int64_t n) { return Valor::deInteiro(n); }
QString texto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

TEST(DiaSerial, ExemplosConhecidos) {
    const struct { const char* data; int32_t numero; } casos[] = {
        {"15/03/2026", 753780}, {"01/01/2020", 751472}, {"31/12/2020", 751843},
        {"31/04/2026", 0},      {"", 0},                {"  /  /    ", 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(DataToDiaSerial(c.data), c.numero) << c.data;
        if (c.numero) {
            EXPECT_EQ(s(DiaSerialToData(c.numero)), c.data) << c.numero;
        }
    }
    EXPECT_EQ(s(DiaSerialToData(0)), "");
    EXPECT_EQ(s(DiaSerialToData(-5)), "");
}

TEST(DiaSerial, SaltosNoFimDosMeses) {
    const struct { const char* dia; const char* seguinte; int diferenca; } casos[] = {
        {"30/04/2026", "01/05/2026", 2}, {"28/02/2026", "01/03/2026", 4},
        {"28/02/2024", "29/02/2024", 1}, {"29/02/2024", "01/03/2024", 3},
        {"31/01/2026", "01/02/2026", 1}, {"31/12/2025", "01/01/2026", 1},
        {"30/11/2025", "01/12/2025", 2},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DataToDiaSerial(c.seguinte) - DataToDiaSerial(c.dia), c.diferenca) << c.dia;
    // The numbers in a gap stand for days that do not exist.
    EXPECT_EQ(s(DiaSerialToData(DataToDiaSerial("30/04/2026") + 1)), "31/04/2026");
}

TEST(DiaSerial, IdaEVoltaDeCadaDiaCrescente) {
    int32_t anterior = 0;
    for (QDate d(1999, 1, 1); d <= QDate(2101, 12, 31); d = d.addDays(1)) {
        const int32_t n = DataToDiaSerial(texto(d));
        ASSERT_GT(n, anterior) << s(texto(d));
        ASSERT_EQ(DiaSerialToData(n), texto(d));
        anterior = n;
    }
}

TEST(DiaSerial, SepareDiaSerial) {
    QString dia = "x", mes = "x", ano = "x";
    SepareDiaSerial(753780, dia, mes, ano);
    EXPECT_EQ(s(dia + "|" + mes + "|" + ano), "15|03|2026");
    for (int32_t n : {0, DataToDiaSerial("30/04/2026") + 1}) {
        SepareDiaSerial(n, dia, mes, ano);
        EXPECT_EQ(s(dia + mes + ano), "") << n;
    }
}

TEST(Horas, HoraToMinutos) {
    const struct { const char* hora; int minutos; bool ok; } casos[] = {
        {"10:30", 630, true}, {"10:30:59", 630, true}, {"00:00", 0, true}, {"23:59", 1439, true},
        {"10:xx", 600, true}, {" 9:05", 545, true},    {"xx:30", 0, false}, {"", 0, false},
    };
    for (const auto& c : casos) {
        bool ok = !c.ok;
        EXPECT_EQ(HoraToMinutos(c.hora, &ok), c.minutos) << c.hora;
        EXPECT_EQ(ok, c.ok) << c.hora;
    }
}

TEST(Horas, HoraToMinutosComSinal) {
    const struct { const char* hora; int minutos; } casos[] = {
        {"-1:30", -90}, {"+2:05", 125}, {"12:00", 720}, {"-0:30", -30}, {"100:00", 6000}, {"5", 300},
        {"35791394:07", 2147483647}, {"-35791394:07", -2147483647},
        {"35791394:08", 0}, {"2000000000:00", 0}, {"-2000000000:00", 0},  // past an integer
    };
    for (const auto& c : casos) EXPECT_EQ(HoraToMinutosComSinal(c.hora), c.minutos) << c.hora;
}

TEST(Horas, HoraToSegundosEHorarioToSegundos) {
    const struct { const char* hora; int segundos; } hora[] = {
        {"10:30", 37800}, {"10:30:15", 37815}, {"00:00", 0}, {"1:30", -1}, {"", -1}, {"10:30:1", -1},
    };
    for (const auto& c : hora) EXPECT_EQ(HoraToSegundos(c.hora), c.segundos) << c.hora;
    const struct { const char* horario; int segundos; } horario[] = {
        {"1:2:3", 3723}, {"100:00:00", 360000}, {"10:30:15", 37815}, {"10:30", -1}, {"", -1},
        {"596523:14:07", 2147483647}, {"596523:14:08", 0}, {"2000000000:0:0", 0},
    };
    for (const auto& c : horario) EXPECT_EQ(HorarioToSegundos(c.horario), c.segundos) << c.horario;
}

TEST(Horas, MinutosToHora) {
    const struct { int minutos; const char* hora; } casos[] = {
        {-30, "-00:30"}, {6000, "100:00"}, {0, "00:00"}, {1439, "23:59"}, {-90, "-01:30"}, {61, "01:01"},
    };
    for (const auto& c : casos) EXPECT_EQ(s(MinutosToHora(c.minutos)), c.hora) << c.minutos;
}

TEST(Horas, SegundosToHoraESepareSegundos) {
    const struct { int segundos; const char* hora; } casos[] = {
        {0, "00:00:00"}, {37815, "10:30:15"}, {86399, "23:59:59"}, {59, "00:00:59"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(s(SegundosToHora(c.segundos)), c.hora) << c.segundos;
        QString h, m, sg;
        SepareSegundos(c.segundos, h, m, sg);
        EXPECT_EQ(s(h + ":" + m + ":" + sg), c.hora) << c.segundos;
    }
}

TEST(Horas, SegundosToDuracao) {
    const struct { int64_t segundos; const char* duracao; } casos[] = {
        {86400, "1d"},          {86405, "1d+00:00:05"}, {0, "??:??:??"},   {-5, "??:??:??"},
        {59, "00:00:59"},       {90061, "1d+01:01:01"}, {864000, "10d"},
        {12345678901234, "142889802d+02:20:34"},        {100000000000000, "??:??:??"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(s(SegundosToDuracao(segundos(c.segundos))), c.duracao) << c.segundos;
}

TEST(Horas, SomeMinutosHora) {
    const struct { const char* hora; int minutos; const char* resultado; } casos[] = {
        {"23:50", 20, "00:10"},       {"00:10", -20, "23:50"},       {"10:00:00", 90, "11:30:00"},
        {"10:00", 1440, "10:00"},     {"10:00", -1500, "09:00"},     {"23:59:59", 1, "00:00:59"},
        {"12:00", 0, "12:00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(s(SomeMinutosHora(c.hora, c.minutos)), c.resultado) << c.hora << " " << c.minutos;
}

TEST(Segundos, DataHoraToSegundos) {
    const struct { const char* data; const char* hora; int64_t segundos; } casos[] = {
        {"15/03/2026", "10:30:00", 845029800},
        {"15/03/2026", "10:30", 845029800},
        {"15/03/1926", "10:30:00", 845029800},  // the century plays no part
        {"15/03/2026", "", 844992000},
        {"01/01/2000", "00:00:00", 2764800},
        {"31/12/2025", "23:59:59", 838425599},
        {"01/01/2026", "00:00:00", 838425600},
        {"31/12/2099", "23:59:59", 3216844799},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(DataHoraToSegundos(c.data, c.hora), segundos(c.segundos)) << c.data << " " << c.hora;
        // The same moment already read as a date and a time counts the same.
        const QTime hora = QString(c.hora).size() == 5 ? QTime::fromString(c.hora, "HH:mm")
                         : *c.hora ? QTime::fromString(c.hora, "HH:mm:ss") : QTime(0, 0);
        EXPECT_EQ(MomentoToSegundos(QDate::fromString(c.data, "dd/MM/yyyy"), hora), segundos(c.segundos)) << c.data;
    }
    // Midnight at the year's end is one second; at the end of April the missing day counts.
    EXPECT_EQ(DataHoraToSegundos("01/05/2026", "00:00:00") - DataHoraToSegundos("30/04/2026", "23:59:59"),
              segundos(86401));
}

TEST(Segundos, VoltaParaDataEHora) {
    const struct { const char* data; const char* hora; } casos[] = {
        {"15/03/2026", "10:30:00"}, {"31/12/2025", "23:59:59"}, {"01/01/2026", "00:00:00"},
        {"31/01/2026", "12:00:00"}, {"28/02/2026", "00:00:01"}, {"29/02/2024", "23:59:59"},
        {"01/03/2024", "00:00:00"}, {"30/04/2026", "23:59:59"}, {"31/03/2026", "00:00:00"},
        {"01/01/2000", "00:00:00"}, {"31/12/2099", "23:59:59"}, {"31/12/2000", "12:34:56"},
        {"01/12/2025", "00:00:00"}, {"31/05/2026", "08:00:00"},
    };
    for (const auto& c : casos) {
        QString data, hora;
        SegundosToDataHoraTextos(DataHoraToSegundos(c.data, c.hora), data, hora);
        EXPECT_EQ(s(data), c.data);
        EXPECT_EQ(s(hora), c.hora) << c.data;
    }
}

TEST(Segundos, IdaEVoltaDeCadaDiaDoSeculo) {
    for (QDate d(2000, 1, 1); d <= QDate(2099, 12, 31); d = d.addDays(1)) {
        for (const char* h : {"00:00:00", "23:59:59"}) {
            QString data, hora;
            SegundosToDataHoraTextos(DataHoraToSegundos(texto(d), h), data, hora);
            ASSERT_EQ(data, texto(d)) << h;
            ASSERT_EQ(s(hora), h) << s(texto(d));
        }
    }
}

TEST(Segundos, SempreNoSeculoVinteEUm) {
    QString data, hora;
    SegundosToDataHoraTextos(DataHoraToSegundos("15/03/1999", "08:00:00"), data, hora);
    EXPECT_EQ(s(data), "15/03/2099");
    SegundosToDataHoraTextos(Valor(), data, hora);
    EXPECT_EQ(s(data), "");
    EXPECT_EQ(s(hora), "00:00:00");
    SegundosToDataHoraTextos(-segundos(845029800), data, hora);
    EXPECT_EQ(s(data + " " + hora), "15/03/2026 10:30:00");
}

TEST(Segundos, TextosDoMomento) {
    const Valor momento = segundos(845029800);
    EXPECT_EQ(s(SegundosToDataHora(momento)), "15/03/2026 10:30:00");
    EXPECT_EQ(s(SegundosToDataHora(Valor())), "");
    EXPECT_EQ(s(SegundosToDataHora(-momento)), "");
    EXPECT_EQ(s(DataHoraToTextoSQL(momento)), "2026-03-15 10:30:00");
    EXPECT_EQ(s(DataHoraToTextoPontos(momento)), "2026.03.15 10:30:00");
    EXPECT_EQ(s(DataHoraTextosToSQL("15/03/2026", "10:30:00")), "2026-03-15 10:30:00");
    EXPECT_EQ(s(DataHoraTextosToSQL("15/03/1926", "10:30")), "2026-03-15 10:30:00");
    QString d, m, a, h, mi, sg;
    SepareDataHora(momento, d, m, a, h, mi, sg);
    EXPECT_EQ(s(QStringList{d, m, a, h, mi, sg}.join('|')), "15|03|2026|10|30|00");
}

TEST(Segundos, DeTextosEDiaSerial) {
    EXPECT_EQ(DataHoraTextoToSegundos("15/03/2026 10:30:00"), segundos(845029800));
    EXPECT_EQ(DataHoraTextoToSegundos("15/03/2026  10:30:00 "), segundos(845029800));
    EXPECT_EQ(DiaSerialMinutosToSegundos(753780, 630), segundos(845029800));
    EXPECT_EQ(DiaSerialMinutosToSegundos(DataToDiaSerial("31/12/2025"), 1439), segundos(838425599 - 59));
}

TEST(Segundos, StrDataHoraToSegundos) {
    const struct { const char* texto; int64_t segundos; } casos[] = {
        {"15/03/2026 10:30:00", 845029800}, {"15/03/2026", 844992000}, {"5/3/2026 8:05", 844157100},
        {"17/11/1858", 0},                  {"17/11/1858 00:00:00", 0}, {"abc", 0},
        {"", 0},                            {"31/04/2026 10:00:00", 0}, {"15/03/2026 25:00:00", 0},
    };
    for (const auto& c : casos) EXPECT_EQ(StrDataHoraToSegundos(c.texto), segundos(c.segundos)) << c.texto;
}

TEST_F(RelogioTest, AgoraPeloRelogio) {
    EXPECT_EQ(s(ReturnDataAtual()), "15/03/2026");
    EXPECT_EQ(s(ReturnHoraAtual()), "10:30:00");
    EXPECT_EQ(ReturnDiaSerialHoje(), 753780);
    EXPECT_EQ(ReturnSegundosAgora(), segundos(845029800));
    relogio_.ajuste(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999)));
    EXPECT_EQ(ReturnSegundosAgora(), segundos(838425599));
}

// Today's day number is the one of today's date text, on every kind of date the clock gives.
TEST_F(RelogioTest, DiaSerialHojeIgualAoDoTexto) {
    const QDate datas[] = {QDate(2026, 3, 15), QDate(2025, 12, 31), QDate(2024, 2, 29), QDate(2000, 1, 1),
                           QDate(1000, 1, 1),  QDate(9999, 12, 31), QDate(999, 12, 31), QDate(10000, 1, 1)};
    for (const QDate& d : datas) {
        relogio_.ajuste(QDateTime(d, QTime(23, 59, 59)));
        EXPECT_EQ(ReturnDiaSerialHoje(), DataToDiaSerial(ReturnDataAtual())) << d.toString(Qt::ISODate).toStdString();
    }
}

namespace {

// The zone named in TZ for a test, the one of the run given back at the end.
class FusoDoTeste {
public:
    FusoDoTeste() : antes_(qgetenv("TZ")) {}
    ~FusoDoTeste() { restaure(); }
    void mude(const char* fuso) {
        qputenv("TZ", fuso);
        tzset();
    }
    void restaure() {
        if (antes_.isNull()) qunsetenv("TZ");
        else qputenv("TZ", antes_);
        tzset();
    }

private:
    QByteArray antes_;
};

}  // namespace

// The computer's clock keeps today's date for the day, yet follows a change of zone at once:
// twelve hours behind and fourteen ahead are never on the same date.
TEST(RelogioDoComputador, HojeSegueOFuso) {
    FusoDoTeste fuso;
    const auto hojeNoFuso = [&](const char* nome) {
        fuso.mude(nome);
        const QDate lida = HojeRelogio();
        const QDate esperada = QDate::currentDate();
        return std::pair{lida, esperada};
    };
    const auto [atras, atrasEsperada] = hojeNoFuso("Etc/GMT+12");
    const auto [adiante, adianteEsperada] = hojeNoFuso("Etc/GMT-14");
    const auto [atrasDeNovo, atrasDeNovoEsperada] = hojeNoFuso("Etc/GMT+12");
    fuso.restaure();
    EXPECT_EQ(atras, atrasEsperada);
    EXPECT_EQ(adiante, adianteEsperada);
    EXPECT_EQ(atrasDeNovo, atrasDeNovoEsperada);
    EXPECT_NE(atras, adiante);
    EXPECT_EQ(DataToDiaSerial(ReturnDataAtual()), ReturnDiaSerialHoje());
}

// The computer's clock keeps the second's date and time text for the second, yet follows a change
// of zone at once: twelve hours behind and fourteen ahead never read the same.
TEST(RelogioDoComputador, MomentoSegueOFuso) {
    FusoDoTeste fuso;
    const QString formato = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    const auto momentoNoFuso = [&](const char* nome) {
        fuso.mude(nome);
        // Read again when the second turned between the two readings.
        for (;;) {
            const QString visto = QDateTime::currentDateTime().toString(formato);
            const QString lido = MomentoRelogio();
            if (QDateTime::currentDateTime().toString(formato) == visto) return std::pair{lido, visto};
        }
    };
    const auto [atras, atrasEsperado] = momentoNoFuso("Etc/GMT+12");
    const auto [adiante, adianteEsperado] = momentoNoFuso("Etc/GMT-14");
    const auto [atrasDeNovo, atrasDeNovoEsperado] = momentoNoFuso("Etc/GMT+12");
    fuso.restaure();
    EXPECT_EQ(atras, atrasEsperado);
    EXPECT_EQ(adiante, adianteEsperado);
    EXPECT_EQ(atrasDeNovo, atrasDeNovoEsperado);
    EXPECT_NE(atras, adiante);
}

TEST_F(RelogioTest, GereIdentificadorDataHora) {
    EXPECT_EQ(s(GereIdentificadorDataHora("15/03/2026", "10:30:00")), "8450298000");
    relogio_.avance(123456789);
    EXPECT_EQ(s(GereIdentificadorDataHora("15/03/2026", "10:30:00")), "84502980056789");
    // From 11/01/2031 the timestamp has ten digits: only the first nine are used.
    EXPECT_EQ(s(GereIdentificadorDataHora("12/01/2031", "00:00:00")), "10000800056789");
}

TEST_F(RelogioTest, AltereDataSistema) {
    EXPECT_TRUE(AltereDataSistema("01/04/2026"));
    EXPECT_EQ(relogio().agora(), QDateTime(QDate(2026, 4, 1), QTime(10, 30, 0)));
    EXPECT_FALSE(AltereDataSistema("31/04/2026"));
    EXPECT_FALSE(AltereDataSistema("  /  /    "));
    relogio_.recuseAjustes(true);
    EXPECT_FALSE(AltereDataSistema("02/04/2026"));
    EXPECT_EQ(relogio().agora().date(), QDate(2026, 4, 1));
}

TEST_F(RelogioTest, AltereHoraSistema) {
    const struct { const char* hora; bool aceita; QTime resultado; } casos[] = {
        {"08:15", true, QTime(8, 15, 0)},   {"08:15:42", true, QTime(8, 15, 42)},
        {"24:00", false, QTime(8, 15, 42)}, {"8:15", false, QTime(8, 15, 42)},
        {"08:15:4", false, QTime(8, 15, 42)}, {"08:15:99", false, QTime(8, 15, 42)},
        {"  :  ", false, QTime(8, 15, 42)},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(AltereHoraSistema(c.hora), c.aceita) << c.hora;
        EXPECT_EQ(relogio().agora(), QDateTime(QDate(2026, 3, 15), c.resultado)) << c.hora;
    }
    relogio_.recuseAjustes(true);
    EXPECT_FALSE(AltereHoraSistema("09:00"));
}

}  // namespace
