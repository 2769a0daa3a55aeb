#pragma once
// XML answers of the smart-safe services, read into two parallel lists: the path of opening tags
// that encloses each value (such as <RETORNO><STATUS>) and the value. Tags and values come in
// capitals; a tag closed in itself (<C/>) gives its path with an empty value.
#include <QStringList>

// True when at least one path was found.
bool XMLToListas(const QStringList& linhas, QStringList& caminhos, QStringList& valores);
