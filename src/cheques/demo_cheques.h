#pragma once
// The demonstration station's cheques: the sale asks the cheque of a cheque payment line, read
// from the simulated CMC-7 reader, which holds a few cheques ready to pass.
#include <QString>
#include <QStringList>

bool CrieChequesDemo(const QString& pasta);
QStringList GuiaChequesDemo();

// The reader the station's CONFIG.INI names ("LeitoraDeCheques=SIMULADOR": the simulated one).
void InstaleLeitoraChequesDaEstacao(const QStringList& config);
