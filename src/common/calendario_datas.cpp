// Date texts: checks, completion of typed dates, formats, names and calendar arithmetic.
#include "common/calendario.h"
#include "common/calendario_partes.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QDate>

#include <array>
#include <cstdlib>

using namespace calendario;

namespace {

const std::array<QString, 12> NomesMeses = {
    QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
    QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
    QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
    QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
const std::array<QString, 12> NomesMesesAbreviados = {
    QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"), QStringLiteral("Abr"),
    QStringLiteral("Mai"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Ago"),
    QStringLiteral("Set"), QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez")};

// Weekdays from 1 Sunday to 7 Saturday: long, short and three-letter names.
struct NomesDia {
    QString longo, curto, abreviado;
};
const std::array<NomesDia, 7> NomesDiasSemana = {{
    {QStringLiteral("Domingo"), QStringLiteral("Domingo"), QStringLiteral("Dom")},
    {QStringLiteral("Segunda-feira"), QStringLiteral("Segunda"), QStringLiteral("Seg")},
    {QStringLiteral("Terça-feira"), QStringLiteral("Terça"), QStringLiteral("Ter")},
    {QStringLiteral("Quarta-feira"), QStringLiteral("Quarta"), QStringLiteral("Qua")},
    {QStringLiteral("Quinta-feira"), QStringLiteral("Quinta"), QStringLiteral("Qui")},
    {QStringLiteral("Sexta-feira"), QStringLiteral("Sexta"), QStringLiteral("Sex")},
    {QStringLiteral("Sábado"), QStringLiteral("Sábado"), QStringLiteral("Sab")},
}};

const QString MascaraDataVazia = QStringLiteral("  /  /    ");
const QString MascaraHoraVazia = QStringLiteral("  :  ");

QDate paraQDate(const Data& d) { return QDate(d.ano, d.mes, d.dia); }
QString deQDate(const QDate& d) { return escrevaData(d.day(), d.month(), d.year()); }

// A part of a typed date or time that holds nothing but blanks.
bool parteEmBranco(const QString& parte) { return TireEspacos(parte).isEmpty(); }

// A date part of DataValida: blanks around it are ignored and an empty part reads as vazio.
std::optional<int> parteDaData(const QString& parte, int vazio) {
    const QString limpa = TireEspacos(parte);
    if (limpa.isEmpty()) return vazio;
    return leiaParte(limpa);
}

}  // namespace

namespace calendario {

std::optional<int> leiaParte(const QString& parte) {
    int i = 0;
    const int n = int(parte.size());
    while (i < n && parte[i].unicode() <= ' ') ++i;
    bool negativo = false;
    if (i < n && (parte[i] == '-' || parte[i] == '+')) negativo = parte[i++] == '-';
    if (i >= n) return std::nullopt;
    qint64 valor = 0;
    for (; i < n; ++i) {
        const QChar c = parte[i];
        if (c < '0' || c > '9') return std::nullopt;
        valor = valor * 10 + (c.unicode() - '0');
        if (valor > 2147483647) return std::nullopt;
    }
    return int(negativo ? -valor : valor);
}

std::optional<Data> partesDaData(const QString& data) {
    if (data == MascaraDataVazia || !data.contains('/') || data.left(5).contains(' ') ||
        data.size() != 10)
        return std::nullopt;
    const auto ano = parteDaData(data.mid(6, 4), 1);
    const auto mes = parteDaData(data.mid(3, 2), 0);
    const auto dia = parteDaData(data.mid(0, 2), 0);
    if (!ano || !mes || !dia) return std::nullopt;
    if (*ano < 1000 || *mes < 1 || *mes > 12 || *dia < 1 || *dia > 31) return std::nullopt;
    if (*dia > diasNoMes(*mes, *ano)) return std::nullopt;
    return Data{*dia, *mes, *ano};
}

QString escrevaData(int dia, int mes, int ano) {
    return IntToStrZeros(2, dia) + '/' + IntToStrZeros(2, mes) + '/' + IntToStrZeros(4, ano);
}

int diasNoMes(int mes, int ano) {
    switch (mes) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return AnoBissexto(ano) ? 29 : 28;
    default: return 31;
    }
}

}  // namespace calendario

// --- Clock and checks -------------------------------------------------------------------------

QString ReturnDataAtual() { return relogio().agora().toString(QStringLiteral("dd/MM/yyyy")); }

QString ReturnHoraAtual() { return relogio().agora().toString(QStringLiteral("HH:mm:ss")); }

bool DataValida(const QString& data) { return partesDaData(data).has_value(); }

bool DataVazia(const QString& data) { return data == MascaraDataVazia; }

bool HoraVazia(const QString& hora) { return hora == MascaraHoraVazia; }

bool HoraValida(const QString& hora) {
    if (hora == MascaraHoraVazia) return false;
    const QString t = TireEspacos(hora).left(5);
    int digitos = 0;
    for (QChar c : t) digitos += c.isDigit() && c.unicode() < 128 ? 1 : 0;
    if (digitos != 4) return false;
    const auto h = leiaParte(t.mid(0, 2));
    const auto m = leiaParte(t.mid(3, 2));
    return h && m && *h >= 0 && *h <= 23 && *m >= 0 && *m < 60;
}

bool ValideData(const QString& data) {
    if (DataValida(data)) return true;
    MostreMensagem(QStringLiteral("Data inválida! Utilize o formado DD/MM/AAAA."));
    return false;
}

bool PeriodoValido(const QString& dataInicial, const QString& dataFinal) {
    return DataValida(dataInicial) && DataValida(dataFinal) &&
           DataToDiaSerial(dataFinal) >= DataToDiaSerial(dataInicial);
}

bool AnoBissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

// --- Completing typed input -------------------------------------------------------------------

QString AjusteData(const QString& digitada) {
    QString t = digitada;
    if (t.isEmpty()) return {};
    if (!t.contains('/')) {
        if (t.size() != 8 || !SoDigitos(t)) return {};
        t = t.left(2) + '/' + t.mid(2, 2) + '/' + t.mid(4);
    }
    t.remove(' ');
    const qsizetype barra1 = t.indexOf('/');
    const QString resto = t.mid(barra1 + 1);
    const qsizetype barra2 = resto.indexOf('/');
    int dia = leiaParteOuZero(t.left(barra1));
    int mes = barra2 < 0 ? 0 : leiaParteOuZero(resto.left(barra2));
    int ano = leiaParteOuZero(barra2 < 0 ? resto : resto.mid(barra2 + 1));

    const QDate hoje = relogio().agora().date();
    if (dia == 0 && mes == 0 && ano == 0) return deQDate(hoje);
    if (dia == 0 || dia > 31) dia = hoje.day();
    if (mes == 0 || mes > 12) mes = hoje.month();
    if (ano == 0) ano = hoje.year() % 100;
    if (ano < 1000) ano += ano >= 60 ? 1900 : 2000;

    const QString data = escrevaData(dia, mes, ano);
    return DataValida(data) ? data : deQDate(hoje);
}

QString AjusteDiaMes(const QString& digitada) {
    // Completed on a leap year, so that 29/02 is accepted.
    return AjusteData(digitada + QStringLiteral("/2000")).left(5);
}

QString AjusteDataAnoDoisDigitos(const QString& digitada) {
    if (digitada.size() == 10) return digitada;
    QString t = digitada;
    t.remove('/').remove('-');
    if (t.size() <= 5) return {};
    // A year typed whole ("DDMMYYYY") is kept; two digits choose the century.
    QString ano = t.mid(4);
    if (ano.size() != 4) {
        ano = ano.left(2);
        ano = (leiaParteOuZero(ano) <= 60 ? QStringLiteral("20") : QStringLiteral("19")) + ano;
    }
    return t.left(2) + '/' + t.mid(2, 2) + '/' + ano;
}

QString AjusteHoraDigitada(const QString& digitada) {
    if (digitada == QStringLiteral("00:00")) return digitada;
    QString t = digitada;
    if (!t.contains(':')) t.insert(qMin<qsizetype>(2, t.size()), ':');
    QString horas = t.mid(0, 2);
    QString minutos = t.mid(3, 2);
    if (leiaParteOuZero(horas) > 23) horas.clear();
    if (leiaParteOuZero(minutos) >= 60) minutos.clear();
    const QTime agora = relogio().agora().time();
    const int h = parteEmBranco(horas) ? agora.hour() : leiaParteOuZero(horas);
    const int m = parteEmBranco(minutos) ? agora.minute() : leiaParteOuZero(minutos);
    return IntToStrZeros(2, h) + ':' + IntToStrZeros(2, m);
}

QString AjusteHoraCompletaDigitada(const QString& digitada) {
    const QTime agora = relogio().agora().time();
    const QString atual = agora.toString(QStringLiteral("HH:mm:ss"));
    if (digitada == QStringLiteral("00:00:00") || digitada == QStringLiteral("  :  :  ") ||
        digitada.size() != 8)
        return atual;
    QString t = digitada;
    t.remove(':');
    // Each pair: blank takes the clock's value, the wrap-around value becomes 0, a value past
    // it takes the clock's value too.
    auto parte = [&t](int indice, int volta, int atual) {
        const QString par = t.mid(indice * 2, 2);
        if (parteEmBranco(par)) return atual;
        const int v = leiaParteOuZero(par);
        if (v == volta) return 0;
        return v > volta ? atual : v;
    };
    const int h = parte(0, 24, agora.hour());
    const int m = parte(1, 60, agora.minute());
    const int s = parte(2, 60, agora.second());
    return IntToStrZeros(2, h) + ':' + IntToStrZeros(2, m) + ':' + IntToStrZeros(2, s);
}

// --- Formats, names and weekdays --------------------------------------------------------------

QString DataToAAAA_MM_DD(const QString& data) {
    const QString d = AjusteData(data);
    if (d.isEmpty()) return {};
    return d.mid(6, 4) + '/' + d.mid(3, 2) + '/' + d.left(2);
}

QString DataToAAAAMMDD(const QString& data) {
    const QString d = AjusteData(data);
    if (d.isEmpty()) return {};
    return d.mid(6, 4) + d.mid(3, 2) + d.left(2);
}

QString DataToDDMMAAAA(const QString& data) {
    if (!DataValida(data)) return {};
    return data.left(2) + data.mid(3, 2) + data.mid(6, 4);
}

QString DataToDDMMAA(const QString& data) {
    if (data.size() != 10) return data;
    return data.left(6) + data.mid(8, 2);
}

QString DataToDiaMesAbreviado(const QString& data, bool* ok) {
    const auto mes = leiaParte(data.mid(3, 2));
    if (ok) *ok = mes.has_value();
    if (!mes) return {};
    const QString nome = *mes >= 1 && *mes <= 12 ? NomesMesesAbreviados[*mes - 1] : QString();
    return data.left(2) + '-' + nome + '-' + data.mid(6, 4);
}

QString DataPorExtenso(const QString& data) {
    return data.left(2) + QStringLiteral(" de ") + ReturnNomeMes(leiaParteOuZero(data.mid(3, 2))) +
           QStringLiteral(" de ") + data.mid(6, 4);
}

QString ReturnNomeMes(int mes) { return mes >= 1 && mes <= 12 ? NomesMeses[mes - 1] : QString(); }

int ReturnNumeroDiaSemana(const QString& data) {
    const auto d = partesDaData(data);
    if (!d) return 0;
    return paraQDate(*d).dayOfWeek() % 7 + 1;  // Qt counts from Monday 1 to Sunday 7
}

QString ReturnDiaSemana(const QString& data) {
    const int n = ReturnNumeroDiaSemana(data);
    return n ? NomesDiasSemana[n - 1].longo : QString();
}

QString ReturnDiaSemanaCurto(const QString& data) {
    const int n = ReturnNumeroDiaSemana(data);
    return n ? NomesDiasSemana[n - 1].curto : QString();
}

QString ReturnDiaSemanaAbreviado(const QString& data) {
    const int n = ReturnNumeroDiaSemana(data);
    return n ? NomesDiasSemana[n - 1].abreviado : QString();
}

bool FimDeSemana(const QString& data, bool verificar) {
    if (!verificar) return false;
    const int n = ReturnNumeroDiaSemana(data);
    return n == 1 || n == 7;
}

QString AdieFimDeSemana(const QString& data) {
    switch (ReturnNumeroDiaSemana(data)) {
    case 7: return SomeDiasData(data, 2);
    case 1: return SomeDiasData(data, 1);
    default: return data;
    }
}

QString ReturnPrimeiroDiaMes(const QString& data) {
    const auto d = partesDaData(data);
    return d ? escrevaData(1, d->mes, d->ano) : data;
}

QString ReturnUltimoDiaMes(const QString& data) {
    const auto d = partesDaData(data);
    return d ? escrevaData(diasNoMes(d->mes, d->ano), d->mes, d->ano) : data;
}

QString ReturnSaudacao() {
    const int segundos = relogio().agora().time().msecsSinceStartOfDay() / 1000;
    if (segundos <= 12 * 3600) return QStringLiteral("Tenha um bom dia");
    if (segundos <= 18 * 3600) return QStringLiteral("Tenha uma boa tarde");
    return QStringLiteral("Tenha uma boa noite");
}

// --- Calendar arithmetic ----------------------------------------------------------------------

QString SomeDiasData(const QString& data, int dias) {
    const auto d = partesDaData(data);
    if (!d || dias <= 0) return data;
    return deQDate(paraQDate(*d).addDays(dias));
}

QString SubtraiaDiasData(const QString& data, int dias) {
    const auto d = partesDaData(data);
    if (!d || dias <= 0) return data;
    return deQDate(paraQDate(*d).addDays(-qint64(dias)));
}

int32_t SomeDiasDiaSerial(int32_t diaSerial, int dias) {
    return DataToDiaSerial(SomeDiasData(DiaSerialToData(diaSerial), dias));
}

int32_t SubtraiaDiasDiaSerial(int32_t diaSerial, int dias) {
    return DataToDiaSerial(SubtraiaDiasData(DiaSerialToData(diaSerial), dias));
}

int ReturnDiasEntreDatas(const QString& primeira, const QString& segunda) {
    const auto a = partesDaData(primeira);
    const auto b = partesDaData(segunda);
    if (!a || !b) return -1;
    if (std::abs(DataToDiaSerial(segunda) - DataToDiaSerial(primeira)) > 36500) return -1;
    return int(paraQDate(*a).daysTo(paraQDate(*b)));
}

int ReturnQuantidadeDias(const QString& primeira, const QString& segunda) {
    return ReturnDiasEntreDatas(primeira, segunda) + 1;
}

QString ReturnTempoEntreDatas(const QString& primeira, const QString& segunda) {
    const auto a = partesDaData(primeira);
    const auto b = partesDaData(segunda);
    if (!a || !b) return {};
    const int meses = (b->ano * 12 + b->mes) - (a->ano * 12 + a->mes);
    if (meses <= -12) return {};
    if (meses < 12) return QString::number(meses) + QStringLiteral(" mes(es)");
    const QString anos = QString::number(meses / 12) + QStringLiteral(" ano(s)");
    if (meses % 12 == 0) return anos;
    return anos + QStringLiteral(" e ") + QString::number(meses % 12) + QStringLiteral(" mes(es)");
}

int ReturnIdade(const QString& nascimento) {
    const QString tempo = ReturnTempoEntreDatas(nascimento, ReturnDataAtual());
    return leiaParteOuZero(tempo.section(' ', 0, 0));
}

int ReturnMinutosEntreDatas(const QString& primeiraData, const QString& primeiraHora,
                            const QString& segundaData, const QString& segundaHora, bool* ok) {
    bool ok1 = false, ok2 = false;
    const int m1 = HoraToMinutos(primeiraHora, &ok1);
    const int m2 = HoraToMinutos(segundaHora, &ok2);
    if (ok) *ok = ok1 && ok2;
    if (!ok1 || !ok2) return 0;
    if (primeiraData == segundaData) return m2 - m1;
    return 1440 * (DataToDiaSerial(segundaData) - DataToDiaSerial(primeiraData)) + m2 - m1;
}
