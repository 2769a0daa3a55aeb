#pragma once
// The file-based server's storing of a till's cash-register entry. Appending an entry is not
// idempotent, so the server notes what it is about to append (the shift, how many entries the
// shift had, the entry's bytes) in a journal beside its kept answers before it stores; a server
// that stopped mid-request reads the journal at its next start and finds out from the shift's
// entries whether the entry went in, so it is never appended twice nor lost.
#include "pdvserver/arquivo/atendimentos_cupom.h"

#include <QString>

// Stores the entry of CAIXAS_LANCAMENTOS<X>.REG through the cash area's recorder; answers the
// shift's number, or "ERRO (SERVER)" and the reason. base names the journal.
AtendimentoArquivo AtendaSaveCaixasLancamentos(const QString& base, const QString& x);
QString ArquivoRegistroLancamentoRequisicao(const QString& x);

// What the journal of a base tells once read against the entries.
enum class SituacaoDiario { Nenhum, Gravado, NaoGravado, Indefinido };
// Reads the journal of the base against the entries: Gravado fills the id and the answer of the
// stored entry (the caller keeps that answer, then removes the journal), NaoGravado removes it,
// Indefinido (entries unreadable) keeps it for a later try.
SituacaoDiario ResolvaDiarioLancamento(const QString& base, QString& id, QStringList& resposta);
void RemovaDiarioLancamento(const QString& base);
