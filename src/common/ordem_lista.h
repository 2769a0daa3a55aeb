#pragma once
// The order of the program's sorted lists: case ignored, accents after the plain letter, blanks
// and signs before digits, digits before letters. The table is our own and fixed, so a list
// sorted on one station is in the same order on every other, whatever the machine's locale.
#include <QStringView>

#include <string>

// The comparison key of a text: two texts compare in list order as their keys compare. First
// the letters without accents, then the accents; case plays no part.
std::u32string chaveOrdemLista(QStringView texto);

// Below 0, 0 or above 0 as a comes before, beside or after b in list order. Texts that differ
// only in case are beside each other.
int comparaOrdemLista(QStringView a, QStringView b);
