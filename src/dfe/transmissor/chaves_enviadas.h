#pragma once
// The keys the station sent, as the transmitter settles them: a key the authority holds is settled
// on the row whose document it holds, whatever that row's status, and a key it does not hold yet
// may still reach it while its answer window lasts.
#include "dfe/fila/dfe_main.h"

#include <QDateTime>
#include <QString>

#include <vector>

// The key a row's document carries: the stored one, the Id of its request, or, for a row the
// spooler numbered and left before it wrote the key (killed midway), the key its number gives the
// request's placeholders. Empty when the request holds none.
QString DFe_ChaveDaLinha(const DadosDFe& d);

// The key a duplicated-number rejection (539) names as the one authorised, "[chNFe:...]" of its
// reason; empty when it names none.
QString DFe_ChaveDaDuplicidade(const QString& xMotivo);

// The other rows of the queue whose document carries `chave` (its model, series and number, and
// the key), other than `excetoId`, whose outcome the authority has not given them: any status but
// a send under way (0, 10, 11) and issued or denied (1000, 1002, 1004). In the queue's order.
std::vector<DadosDFe> DFe_OutrosDocumentosDaChave(const QString& chave, int32_t excetoId);

// Whether a document whose send began `idadeS` seconds ago (on the monotonic counter of the
// process that began it) may still be processed by the authority: within `janelaS` seconds of
// that start, or at an age that cannot be told (-1). False when no send began.
bool DFe_JanelaRespostaSefazAberta(bool enviado, qint64 idadeS, int janelaS);
