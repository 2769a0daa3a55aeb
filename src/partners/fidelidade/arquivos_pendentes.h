#pragma once
// A partner's transaction files kept beside the till (a folder of their own per coupon) until the
// step that made them is noted, then handed to the partner's exchange folder.
#include <QString>

// The files of pendente matching filtro moved into troca, each on the disk there and gone from
// beside the till before the folder goes, so a file the exchange already took is never handed to
// it again after a power cut. A file of that name already in the exchange is this one only when
// its bytes are the same; another transaction is never written over (the file waits). True once
// the folder is gone (or was never there).
bool EntregueArquivosPendentes(const QString& pendente, const QString& troca, const QString& filtro);
