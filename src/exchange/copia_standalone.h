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
// nothing is copied. A stand-alone food run gives itself its settings (below).
int SincronizeArquivosLocaisComServidor();

// The settings a food till without its server runs with, in memory for the run only (CONFIG.INI
// and the option files stay as they are, so the next normal start reads the operator's again):
// no pump automation, TEF, cheque checks, backups, tank gauge, PDV server, cloud exchange, no fuel
// sold at the registers, products sold without stock and without a password, up to 999 open
// registers; no customer accounts, turnstile, current accounts, card deposits and withdrawals,
// Dotz, BeBlue, SemParar or change coupons; the loyalty markers and the station's loyalty
// network cleared. The start-up gives them before the first setting is read.
struct ConfiguracaoStandAlone {
    const char* secao;
    const char* chave;
    const char* valor;
};
const std::vector<ConfiguracaoStandAlone>& ConfiguracoesINIStandAlone();
void ApliqueConfiguracoesStandAlone();
