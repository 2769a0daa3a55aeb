#pragma once
// Comparing texts in the order of the program's sorted lists, and sorting lists of lines by the
// fields of their wrapped records or by character columns.
#include <QChar>
#include <QString>
#include <QStringList>

// 0 when the texts are equal character for character; -1 when a comes first in list order
// (case ignored, see ordem_lista.h); 1 otherwise, also for texts that differ only in case.
int ComparaTextos(const QString& a, const QString& b);

// Sorts the lines by fields of their wrapped records. CamposAOrdenar lists field numbers from 0
// separated by ","; a number marked "S" ("2S") is compared as text, the others by the kind their
// field has on the first line (integer, decimal or text). Numbers sort by value, negatives first;
// texts are padded to larguraTexto (0: 100) and integers to larguraNumero (0: 20), both widened
// to the longest field of the list. Lines with equal fields follow the text order of their former
// positions ("10" before "2"). Descending is the exact reverse.
// No usable field number: shows "Erro.Função Sort_TXTFile - Parâmetro CamposAOrdenar inválido!"
// and leaves the list as it was. A line without one of the fields throws std::out_of_range and
// leaves the list as it was.
void Sort_TXTFile(QChar delimitador, QStringList& lista, const QString& CamposAOrdenar,
                  bool ascendente, int larguraTexto, int larguraNumero);

// Sorts the lines by character columns: ranges "from-to" or a single column, separated by "," or
// ";", columns from 1. Lines with equal columns keep their order ascending and come reversed
// descending.
void Sort_TXTFileColunas(QStringList& lista, const QString& colunas, bool ascendente);
