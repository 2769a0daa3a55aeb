#include "data/schema/regs_unico.h"

#include "common/estado.h"
#include "data/bd.h"
#include "data/schema/executor_esquema.h"

namespace {

const QString Indice = QStringLiteral("REGS_UNICO");

// A row goes when a twin of it was written later: a higher record version is a later
// transaction; the record's position decides between rows of one transaction.
const QString JunteRepetidos = QStringLiteral(
    "DELETE FROM REGS R WHERE EXISTS (SELECT 1 FROM REGS N "
    "WHERE N.SESSAO IS NOT DISTINCT FROM R.SESSAO AND N.CHAVE IS NOT DISTINCT FROM R.CHAVE "
    "AND N.USUARIO IS NOT DISTINCT FROM R.USUARIO "
    "AND (N.RDB$RECORD_VERSION > R.RDB$RECORD_VERSION "
    "OR (N.RDB$RECORD_VERSION = R.RDB$RECORD_VERSION AND N.RDB$DB_KEY > R.RDB$DB_KEY)))");

// The three texts as bytes, joined by a byte they never hold: a key of the collation's own would
// pass the size an index key may take in a database of 4 KB pages.
const QString ChaveDoIndice = QStringLiteral(
    " ON REGS COMPUTED BY (CAST(SESSAO AS VARCHAR(128) CHARACTER SET OCTETS) || ASCII_CHAR(1) || "
    "CAST(CHAVE AS VARCHAR(128) CHARACTER SET OCTETS) || ASCII_CHAR(1) || "
    "CAST(USUARIO AS VARCHAR(128) CHARACTER SET OCTETS))");

}  // namespace

bool UnifiqueRegistrosREGS(ExecutorEsquema& executor) {
    if (executor.bd().FB_IndiceExiste(executor.consulta(), QStringLiteral("REGS"), Indice)) return true;
    for (const QString& sql : {JunteRepetidos,
                               QStringLiteral("CREATE UNIQUE INDEX ") + Indice + ChaveDoIndice}) {
        if (!executor.executeSilencioso(sql)) {
            frmMain().BDLog(sql + QStringLiteral("\r\n") + executor.ultimoErro(), false);
            return true;
        }
    }
    return true;
}
