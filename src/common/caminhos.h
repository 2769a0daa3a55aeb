#pragma once
// Paths: the system names folders with a trailing separator and joins names onto them. Files
// that other systems write are found whatever the case of their names.
#include <QString>

#include <cstdint>

// The folder text with one trailing separator.
QString comBarra(const QString& pasta);
// pasta + nome, where nome may hold several parts separated by '\' or '/'.
QString caminho(const QString& pasta, const QString& nome);
// The existing entry under pasta whose parts equal those of nome ignoring case (an exact
// name wins over the others). The parts that exist are resolved and the rest kept as given,
// so that a file this program creates keeps its name inside a folder found in another case.
QString encontreArquivo(const QString& pasta, const QString& nome);
// The same for a whole path, absolute or relative to the current folder.
QString encontreArquivo(const QString& arquivo);
// The first of the names that the folder holds whatever its case (an exact name wins over the
// others), as encontreArquivo finds it; empty when none is there. One look at the folder for all
// of them: a folder others fill (a catalogue's pictures) is listed once while it stays unchanged.
QString primeiroExistente(const QString& pasta, const QStringList& nomes);
// How many folder entries the lookups in another case have compared so far.
int64_t NomesComparadosSemCaixa();
// How many looks at the disk primeiroExistente has made so far.
int64_t OlharesDiscoPrimeiroExistente();
// True when both names lead to the same existing file (links and case differences included).
bool mesmoArquivo(const QString& a, const QString& b);
