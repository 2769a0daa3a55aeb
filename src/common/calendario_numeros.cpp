// The program's calendar numbers (day numbers and timestamps), time texts and the computer's
// clock.
#include "common/calendario.h"
#include "common/calendario_partes.h"
#include "common/dia_relogio.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <cstdlib>
#include <limits>

using namespace calendario;

namespace {

constexpr qint64 SegundosDia = 86400;
constexpr qint64 SegundosMes = 31 * SegundosDia;
constexpr qint64 SegundosAno = 372 * SegundosDia;

// The date a day number stands for; in the gaps at the end of short months that is a date
// that does not exist (31/04), as the calendar has it.
Data dataDoDiaSerial(int32_t n) {
    int r = n % 372;
    int ano = n / 372;
    if (r < 32) {
        r += 372;
        --ano;
    }
    Data d{r % 31, r / 31, ano};
    if (d.dia == 0) {
        d.dia = 31;
        --d.mes;
    }
    return d;
}

QString doisDigitos(qint64 n) { return IntToStrZeros(2, n); }

}  // namespace

// --- Clock ------------------------------------------------------------------------------------

int32_t ReturnDiaSerialHoje() {
    // Straight from the clock's date, without its text (every item reads it); a year the text
    // would not hold in four digits goes through the text, as before.
    const QDate hoje = HojeRelogio();
    if (!hoje.isValid() || hoje.year() < 1000 || hoje.year() > 9999) return DataToDiaSerial(ReturnDataAtual());
    return hoje.day() + 31 * hoje.month() + 372 * hoje.year();
}

Valor ReturnSegundosAgora() {
    // One reading of the clock, so that date and time belong to the same moment at midnight.
    const QDateTime agora = relogio().agora();
    return MomentoToSegundos(agora.date(), agora.time());
}

Valor ReturnSegundosMonotonicos() {
    return Valor::deInteiro(1) + Valor::deBruto(relogio().milissegundos() * (Valor::Escala / 1000));
}

bool AltereDataSistema(const QString& data) {
    const auto d = partesDaData(data);
    if (!d) return false;
    const QDateTime agora = relogio().agora();
    return relogio().ajuste(QDateTime(QDate(d->ano, d->mes, d->dia), agora.time()));
}

bool AltereHoraSistema(const QString& hora) {
    if ((hora.size() != 5 && hora.size() != 8) || !HoraValida(hora.left(5))) return false;
    const int h = leiaParteOuZero(hora.mid(0, 2));
    const int m = leiaParteOuZero(hora.mid(3, 2));
    int s = 0;
    if (hora.size() == 8) {
        const auto segundos = leiaParte(hora.mid(6, 2));
        if (!segundos || *segundos < 0 || *segundos > 59) return false;
        s = *segundos;
    }
    const QDateTime agora = relogio().agora();
    return relogio().ajuste(QDateTime(agora.date(), QTime(h, m, s)));
}

// --- Day numbers ------------------------------------------------------------------------------

int32_t DataToDiaSerial(const QString& data) {
    const auto d = partesDaData(data);
    return d ? d->dia + 31 * d->mes + 372 * d->ano : 0;
}

QString DiaSerialToData(int32_t diaSerial) {
    if (diaSerial <= 0) return {};
    const Data d = dataDoDiaSerial(diaSerial);
    return escrevaData(d.dia, d.mes, d.ano);
}

void SepareDiaSerial(int32_t diaSerial, QString& dia, QString& mes, QString& ano) {
    const QString data = DiaSerialToData(diaSerial);
    if (!DataValida(data)) {
        dia.clear();
        mes.clear();
        ano.clear();
        return;
    }
    dia = data.left(2);
    mes = data.mid(3, 2);
    ano = data.mid(6, 4);
}

int32_t SubtraiaMesesDiaSerial(int32_t diaSerial, int meses) {
    if (diaSerial <= 0) return 0;
    const Data d = dataDoDiaSerial(diaSerial);
    const int total = d.ano * 12 + (d.mes - 1) - meses;
    const int ano = total / 12;
    const int mes = total % 12 + 1;
    const int dia = qMin(d.dia, diasNoMes(mes, ano));
    return dia + 31 * mes + 372 * ano;
}

// --- Times ------------------------------------------------------------------------------------

int HoraToMinutos(const QString& hora, bool* ok) {
    const QString t = hora.left(5);
    const auto h = leiaParte(t.mid(0, 2));
    if (ok) *ok = h.has_value();
    if (!h) return 0;
    return *h * 60 + leiaParteOuZero(t.mid(3, 2));
}

namespace {

// A count of minutes or seconds from the parts of a time; 0 when it does not fit an integer, as
// an integer text out of the range reads as 0.
int totalDasPartes(int64_t total) {
    return total > std::numeric_limits<int>::max() || total < -std::numeric_limits<int>::max()
               ? 0
               : int(total);
}

}  // namespace

int HoraToMinutosComSinal(const QString& hora) {
    QString t = TireEspacos(hora);
    const bool negativo = t.startsWith('-');
    if (negativo || t.startsWith('+')) t.remove(0, 1);
    const qsizetype doisPontos = t.indexOf(':');
    const QString horas = doisPontos < 0 ? t : t.left(doisPontos);
    const QString minutos = doisPontos < 0 ? QString() : t.mid(doisPontos + 1, 2);
    const int total = totalDasPartes(int64_t(leiaParteOuZero(horas)) * 60 + leiaParteOuZero(minutos));
    return negativo ? -total : total;
}

int HoraToSegundos(const QString& hora) {
    const QString t = hora.size() == 5 ? hora + QStringLiteral(":00") : hora;
    if (t.size() != 8) return -1;
    return leiaParteOuZero(t.mid(0, 2)) * 3600 + leiaParteOuZero(t.mid(3, 2)) * 60 +
           leiaParteOuZero(t.mid(6, 2));
}

int HorarioToSegundos(const QString& horario) {
    const QStringList partes = horario.split(':');
    if (partes.size() < 3) return -1;
    return totalDasPartes(int64_t(leiaParteOuZero(partes[0])) * 3600 +
                          int64_t(leiaParteOuZero(partes[1])) * 60 + leiaParteOuZero(partes[2]));
}

QString MinutosToHora(int minutos) {
    const qint64 absoluto = std::llabs(qint64(minutos));
    return (minutos < 0 ? QStringLiteral("-") : QString()) +
           QString::number(absoluto / 60).rightJustified(2, '0') + ':' + doisDigitos(absoluto % 60);
}

QString SegundosToHora(int segundos) {
    return doisDigitos(segundos / 3600) + ':' + doisDigitos(segundos % 3600 / 60) + ':' +
           doisDigitos(segundos % 60);
}

QString SegundosToDuracao(Valor segundos) {
    if (segundos <= Valor() || ValorToTextoLivre(segundos).size() > 14)
        return QStringLiteral("??:??:??");
    const qint64 s = segundos.parteInteira();
    const qint64 dias = s / SegundosDia;
    const int resto = int(s % SegundosDia);
    if (dias == 0) return SegundosToHora(resto);
    const QString d = QString::number(dias) + 'd';
    return resto == 0 ? d : d + '+' + SegundosToHora(resto);
}

void SepareSegundos(int segundos, QString& hora, QString& minuto, QString& segundo) {
    const QStringList partes = SegundosToHora(segundos).split(':');
    hora = partes.value(0);
    minuto = partes.value(1);
    segundo = partes.value(2);
}

QString SomeMinutosHora(const QString& hora, int minutos) {
    const qint64 dia = 24 * 60;
    const qint64 inicio = leiaParteOuZero(hora.mid(0, 2)) * 60 + leiaParteOuZero(hora.mid(3, 2));
    const qint64 fim = ((inicio + minutos) % dia + dia) % dia;
    const QString hhmm = doisDigitos(fim / 60) + ':' + doisDigitos(fim % 60);
    return hora.size() == 8 ? hhmm + hora.mid(5, 3) : hhmm;
}

// --- Timestamps -------------------------------------------------------------------------------

Valor DataHoraToSegundos(const QString& data, const QString& hora) {
    // Only the year's last two digits count.
    QString d = data;
    if (d.size() >= 8) d.replace(6, 2, QStringLiteral("00"));
    const qint64 dia = leiaParteOuZero(d.mid(0, 2));
    const qint64 mes = leiaParteOuZero(d.mid(3, 2));
    const qint64 ano = leiaParteOuZero(d.mid(6, 4));
    const qint64 h = leiaParteOuZero(hora.mid(0, 2));
    const qint64 m = leiaParteOuZero(hora.mid(3, 2));
    const qint64 s = leiaParteOuZero(hora.mid(6, 2));
    return Valor::deInteiro((dia + 31 * mes + 372 * ano) * SegundosDia + h * 3600 + m * 60 + s);
}

Valor MomentoToSegundos(const QDate& data, const QTime& hora) {
    const qint64 dia = data.day(), mes = data.month(), ano = data.year() % 100;
    return Valor::deInteiro((dia + 31 * mes + 372 * ano) * SegundosDia + hora.hour() * 3600 + hora.minute() * 60 +
                            hora.second());
}

Valor DataHoraTextoToSegundos(const QString& dataHora) {
    return DataHoraToSegundos(dataHora.left(10), TireEspacos(dataHora.mid(10)));
}

Valor StrDataHoraToSegundos(const QString& dataHora) {
    // The date-time texts of the platform: day before month, "/" and ":", a midnight time
    // left out. 17/11/1858 is the day zero of the databases' timestamps: no moment at all.
    const QString t = TireEspacos(dataHora);
    if (t == QStringLiteral("17/11/1858")) return Valor();
    const qsizetype espaco = t.indexOf(' ');
    const QDate data = QDate::fromString(espaco < 0 ? t : t.left(espaco), QStringLiteral("d/M/yyyy"));
    const QString textoHora = espaco < 0 ? QString() : TireEspacos(t.mid(espaco + 1));
    QTime hora(0, 0);
    if (!textoHora.isEmpty()) {
        hora = QTime::fromString(textoHora, QStringLiteral("H:m:s"));
        if (!hora.isValid()) hora = QTime::fromString(textoHora, QStringLiteral("H:m"));
    }
    if (!data.isValid() || !hora.isValid()) return Valor();
    if (data == QDate(1858, 11, 17) && hora == QTime(0, 0)) return Valor();
    return DataHoraToSegundos(data.toString(QStringLiteral("dd/MM/yyyy")),
                              hora.toString(QStringLiteral("HH:mm:ss")));
}

Valor DiaSerialMinutosToSegundos(int32_t diaSerial, int minutos) {
    return DataHoraToSegundos(DiaSerialToData(diaSerial), QString()) +
           Valor::deInteiro(qint64(minutos) * 60);
}

void SegundosToDataHoraTextos(Valor segundos, QString& data, QString& hora) {
    qint64 s = std::llabs(segundos.parteInteira());
    if (s == 0) {
        data.clear();
        hora = QStringLiteral("00:00:00");
        return;
    }
    qint64 ano = s / SegundosAno;
    s %= SegundosAno;
    int mes = int(s / SegundosMes);
    s %= SegundosMes;
    int dia = int(s / SegundosDia);
    s %= SegundosDia;
    // Month 0 is December of the year before; day 0 the last day of the month before.
    if (mes == 0) {
        mes = 12;
        --ano;
    }
    if (dia == 0) {
        if (--mes == 0) {
            mes = 12;
            --ano;
        }
        dia = diasNoMes(mes, int(2000 + ano));
    }
    data = doisDigitos(dia) + '/' + doisDigitos(mes) + QStringLiteral("/20") + doisDigitos(ano);
    hora = doisDigitos(s / 3600) + ':' + doisDigitos(s % 3600 / 60) + ':' + doisDigitos(s % 60);
}

QString SegundosToDataHora(Valor segundos) {
    if (segundos <= Valor()) return {};
    QString data, hora;
    SegundosToDataHoraTextos(segundos, data, hora);
    return data + ' ' + hora;
}

namespace {

// "YYYY<sep>MM<sep>DD HH:MM:SS" of a timestamp; empty for no moment.
QString dataHoraAnoPrimeiro(Valor segundos, QChar separador) {
    QString data, hora;
    SegundosToDataHoraTextos(segundos, data, hora);
    if (data.isEmpty()) return {};
    return data.mid(6, 4) + separador + data.mid(3, 2) + separador + data.left(2) + ' ' + hora;
}

}  // namespace

QString DataHoraToTextoSQL(Valor segundos) { return dataHoraAnoPrimeiro(segundos, '-'); }

QString DataHoraToTextoPontos(Valor segundos) { return dataHoraAnoPrimeiro(segundos, '.'); }

QString DataHoraTextosToSQL(const QString& data, const QString& hora) {
    return DataHoraToTextoSQL(DataHoraToSegundos(data, hora));
}

void SepareDataHora(Valor segundos, QString& dia, QString& mes, QString& ano, QString& hora,
                    QString& minuto, QString& segundo) {
    QString data, horario;
    SegundosToDataHoraTextos(segundos, data, horario);
    dia = data.left(2);
    mes = data.mid(3, 2);
    ano = data.mid(6, 4);
    hora = horario.left(2);
    minuto = horario.mid(3, 2);
    segundo = horario.mid(6, 2);
}

QString GereIdentificadorDataHora(const QString& data, const QString& hora) {
    const QString tique = QString::number(relogio().milissegundos());
    return ValorToTextoLargura(9, DataHoraToSegundos(data, hora)) + tique.right(5);
}
