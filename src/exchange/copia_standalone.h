#pragma once
// The stand-alone copy of the local record files: a food till that works on another machine's
// server database keeps DATA_SA/ of the program folder current with the master-data record files
// of its data folder, so that it can be started stand-alone when the server cannot be reached.
// Each group of files has a test file; when its digest differs on the two sides, the whole group
// is copied again. Called at start and each time a register is chosen for selling.
#include <QString>
#include <QStringList>

#include <vector>

struct GrupoCopiaStandAlone {
    const char* texto;       // what the processing window names
    const char* teste;       // the file whose digest tells the group changed
    QStringList arquivos;    // copied, in this order
};
const std::vector<GrupoCopiaStandAlone>& GruposCopiaStandAlone();

// DATA_SA/ of the program folder.
QString PastaStandAlone();

// Always 1. Outside food mode, on a till whose database is its own, or in a stand-alone run,
// nothing is copied.
int SincronizeArquivosLocaisComServidor();
