#pragma once
// An unattended run whose marker (ATUALIZA.CAD, ATUALIZA.POS) is consumed before it runs, so that
// an export that fails is not taken again and again. Before the marker goes, this till notes the
// run in its own folder with the manifest that vouched for it; the note goes when the run ends. A
// note found at the next look is a run that was stopped (a till killed, a power cut): it is run
// once more from the manifest kept, and a note that was already run once more is given up with a
// message, so a run that kills the till every time does not do so forever.
#include "exchange/manifesto_exportacao.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct NotaExecucao {
    ManifestoLido manifesto;
    int tentativas = 0;    // runs begun after the first one
    QStringList gravados;  // record files the run has rewritten, for a step that must not run twice
};

// The note of the marker's run in this till's folder.
QString ArquivoNotaExecucao(const QString& marcador);
// Written whole in one rename; false when it could not be written (the marker must then stay).
bool GraveNotaExecucao(const QString& marcador, const NotaExecucao& nota);
// None when there is no note; a note that cannot be read counts as given up.
std::optional<NotaExecucao> LeiaNotaExecucao(const QString& marcador, bool& legivel);
void ApagueNotaExecucao(const QString& marcador);

// What to do with a note found: the run once more (its note already counting the new attempt),
// or nothing when there is no note or it is given up (the note gone, the message shown and logged).
// titulo names the run in the message, in lower case ("atualização automática de dados").
std::optional<NotaExecucao> RetomeExecucao(const QString& marcador, const QString& titulo);

// The marker taken for a run: the note of its manifest (read from pasta) written first, then the
// marker file deleted; none, with nothing left behind, when either fails.
std::optional<NotaExecucao> ConsumaMarcador(const QString& pasta, const QString& marcador, const QString& arquivoMarcador);

// The unattended look's first step: a run this till began and did not finish is finished, under the
// data-update lock and with no sale open at another till, before anything new is looked at. None
// when there is no note (the look goes on); otherwise whether the run went again (rode got the note).
std::optional<bool> RetomeExecucaoPendente(const QString& marcador, const QString& titulo,
                                           const std::function<void(NotaExecucao&)>& rode);
