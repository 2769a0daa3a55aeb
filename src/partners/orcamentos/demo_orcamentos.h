#pragma once
// The demo station's neighbours of the sale: the oil-change module's database PEMUDB_OLEO.FDB
// beside the station's databases with one finished order to ring up ("TO" in the code field),
// the Habilis integration switched on (its quotes are written into the server database by
// scripts/orcamento-habilis once the station has started), and the export to the outside
// management system into the station's INTEGRACAO/ folder.
#include <QString>
#include <QStringList>

bool CrieOrcamentosDemo(const QString& pasta);
QStringList GuiaOrcamentosDemo(const QString& pasta);
