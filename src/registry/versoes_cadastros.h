#pragma once
// The registries' part in the start-up's check of the record files: the record size and the
// stamp of each of their files, and the check values of products, nozzles, fuels and tanks.
// Registered before the check runs.
void RegistreVersoesCadastros();

#include <QStringList>

// The master-data files that are not what they should be (products, employees, access profiles),
// one text each for the operator: the file's name and what is wrong with it. The files are left
// as they are.
QStringList ProblemasArquivosCadastros();
