#pragma once
// How the calendar routines read and write the numeric parts of date and time texts; shared by
// the calendar's own sources only.
#include <QString>

#include <optional>

namespace calendario {

// The integer of a part: blanks before it are skipped and a sign may lead; anything else, or
// nothing at all, makes the part unreadable.
std::optional<int> leiaParte(const QString& parte);
// The same where an unreadable part simply counts as 0.
inline int leiaParteOuZero(const QString& parte) { return leiaParte(parte).value_or(0); }

struct Data {
    int dia = 0, mes = 0, ano = 0;
};
// The parts of a date text that passes DataValida.
std::optional<Data> partesDaData(const QString& data);
// "DD/MM/YYYY" of the parts, written with two, two and four digits.
QString escrevaData(int dia, int mes, int ano);
int diasNoMes(int mes, int ano);

}  // namespace calendario
