#pragma once
// Small lists of the back office that the till keeps in memory: the LPG data and the print and
// requisition places of the products. Each comes check-lined with its lines scrambled; a share
// copy that passes its check becomes the working copy in the data folder, and the list is read
// from the working copy. A missing file, or one that fails its check, gives an empty list.
#include <QString>
#include <QStringList>

// WC6169004GLP.PEMU.
void CarregueDadosGLP(const QString& pastaShare, QStringList& lista);
// WC6169004LI.PEMU.
void CarregueTabelaWC6169004LI(const QString& pastaShare, QStringList& lista);
// The working copy's lines of the print places, as the production spooler reads them.
QStringList LocaisImpressaoProdutos();

// The LPG data of the last update or start.
QStringList& DadosGLP();

// The form the back office writes them in (the simulated back office's writer).
bool GraveListaRetaguarda(const QString& arquivo, const QStringList& linhas, bool segundaLista);
