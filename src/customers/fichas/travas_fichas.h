#pragma once
// Who holds a consumption tab. The database lock is the header's BLOQUEADO_PDV (0 free, a PDV's
// number, 999 the food application Tavolex): taken by a PDV that loads the tab into its sale,
// released when the tab leaves its screen. The lock file "<number>.CTL" in the data folder names
// the PDV entering items on the tab from its sales screen. Both answer "nothing held" at once
// when tabs are off or the server database is not connected.
#include <QString>

#include <functional>

#include <cstdint>

// This PDV holds the tab now (or held it already). The update is conditioned on the tab being
// free or ours and must change the row: a PDV that lost the race for a free tab is told so.
bool BloqueiePV(int64_t chave);
// This PDV's lock on the tab is gone (a lock of another PDV is left alone and still gives true).
bool DesbloqueieFicha(int64_t chave);
// Every open tab this PDV holds is freed.
bool DesbloqueieFichasDoPDV();
// The holder's number when somebody other than this PDV holds the tab, else 0; with mostrar
// the operator is told who holds it.
int32_t PDVQueBloqueiaFicha(bool mostrar, int64_t chave);
// The lock file of the identification names another PDV. Created exclusively by the first PDV
// that asks, so two PDVs never both find it absent.
bool FichaEmUsoNoutroPDV(const QString& identificacao, bool mostrar);
// The file the sales screen deletes when it closes the sale of the tab.
QString ArquivoTravaFicha(const QString& identificacao);
// The lock file goes when it names this PDV: a tab this PDV asked for but did not get is left
// free for the others.
void LibereTravaFichaDoPDV(const QString& identificacao);

// Tests widen the race: the step is called with "lido" between the read of the holder and the
// conditioned update.
void instalePassoBloqueioFicha(std::function<void(const char* passo)> passo);

// The in-use message of a tab held by the given PDV (999: Tavolex).
void MostreFichaEmUso(const QString& identificacao, int32_t pdv);
