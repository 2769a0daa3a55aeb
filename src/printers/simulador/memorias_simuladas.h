#pragma once
// The simulated printer's memories as the makers' libraries take them to a file, and the Ato
// COTEPE 17/04 records of a period made from that file: shared by the stand-ins of the libraries
// that read them.
#include <QString>
#include <QStringList>

class ECFSimulado;

// The last reduction's sixteen fields at the widths the libraries give them (zeros after each).
QStringList CamposUltimaReducaoSimulada(const QStringList& reducao);

// The identity, tables, reductions and printed lines of the printer into the memory file; the
// number of lines written, 0 when it could not be written.
int GraveMemoriasSimuladas(ECFSimulado& ecf, const QString& arquivo);
// The file of the days inicial..final (YYYYMMDD) from the memory file; 1 when written, else 0.
int GereArquivoAto17Simulado(const QString& memoria, const QString& destino, const QString& inicial,
                             const QString& final_);
