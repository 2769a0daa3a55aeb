#pragma once
// The demonstration station's cheques: the sale asks the cheque of a cheque payment line, read
// from the simulated CMC-7 reader, which holds a few cheques ready to pass.
#include <QString>
#include <QStringList>

bool CrieChequesDemo(const QString& pasta);
QStringList GuiaChequesDemo();

// The reader the station's CONFIG.INI names in "LeitoraDeCheques": the serial device of that
// path, or "SIMULADOR": the simulated reader's program (pdv-ecf --leitora-cheques, beside the
// till's unless programa names it) started on a pseudo-terminal, stopped with the till.
void InstaleLeitoraChequesDaEstacao(const QStringList& config, const QString& programa = {});
void PararLeitoraChequesSimulada();
