#pragma once
// Paths: the system names folders with a trailing separator and joins names onto them. Files
// that other systems write are found whatever the case of their names.
#include <QString>

// The folder text with one trailing separator.
QString comBarra(const QString& pasta);
// pasta + nome, where nome may hold several parts separated by '\' or '/'.
QString caminho(const QString& pasta, const QString& nome);
// The existing entry of pasta whose name equals nome ignoring case (the exact name first);
// the plain joined path when none exists, so that a file this program creates keeps its name.
QString encontreArquivo(const QString& pasta, const QString& nome);
// The same for a full path: its folder as given, its file name whatever the case.
QString encontreArquivo(const QString& arquivo);
