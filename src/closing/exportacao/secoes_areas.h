#pragma once
// The documents of the shift export file that only the server database holds: those of a shift
// kept in the database, those the electronic-document queue settled (status "C" from the time-out
// queue, "Q" from the number-gap resolution), and the resolved number gaps (56), marked exported
// only once the file that lists them is on disk.
#include "cash/exportacao/documentos_exportacao.h"

#include <QList>
#include <QStringList>

#include <cstdint>

// False when the query failed (the export then fails); the documents in key order.
bool DocumentosTurnoBD(int32_t turno, QList<DocumentoExportacao>& documentos);
// The documents of the two queues with the type to write ("C" or "Q").
void DocumentosFilaDFe(QList<DocumentoExportacao>& documentos, QStringList& tipos);
// 56: the resolved gaps not yet exported, and their keys; false when none or the query failed.
bool ListeQuebrasSequencia(QStringList& linhas, QList<int32_t>& chaves);
void MarqueQuebrasExportadas(const QList<int32_t>& chaves);
