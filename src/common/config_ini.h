#pragma once
// Sectioned settings files (CONFIG.INI, the integrations' and the order-pad terminals' settings):
// loaded whole into a line list, read and changed in memory, saved through a "~" copy.
//
// The list: item 0 is the file's full name, items 1 onward the file's lines without blank ones.
// These rules differ from a general INI library on purpose; existing files rely on them:
// - a header is any line holding both "[" and "]"; a line that begins with ";" is a comment;
// - sections and keys are compared in capitals, and a key matches as a prefix of its line
//   ("PORTA" also matches PORTAS=...);
// - values read come back trimmed, cut before ";" and in capitals; values written keep their case;
// - the default section is "[Geral]"; sections may be given with or without brackets.
#include <QString>
#include <QStringList>

#include <functional>

// Reads the file (".INI" added when the name has no ".") into the list; the name is found
// whatever its case. False when the file is missing, or stays empty (no line but blank ones) or
// unreadable after three attempts a second apart.
bool CarregueINI(const QString& nome, QStringList& lista);
// Starts an empty list for that file. Always true.
bool NovoINI(const QString& nome, QStringList& lista);
// The key's value in the section; empty when the list holds no file or the key is absent.
QString LeiaINI(const QString& secao, const QString& chave, const QStringList& lista);
// The same value as the file spells it: passwords, folders and user names are read this way,
// since capitals would change them.
QString LeiaINIOriginal(const QString& secao, const QString& chave, const QStringList& lista);
// Sets the key in the section, adding the key or the section when missing. False only when the
// list holds no file.
bool GraveINI(const QString& secao, const QString& chave, const QString& valor, QStringList& lista);
// Writes the list to its file through the copy "<file>~", which then replaces the file in one
// step: a station that dies mid-save keeps the old file or the new one, whole. A saved list is
// emptied, so it cannot be saved twice. False when the list holds no file or the copy could not
// be written; then the old file stays as it was and the list as it was given.
bool SalveINI(QStringList& lista);
// Loads the file (or starts a new one when it is missing or empty), sets the key and saves it.
// False, with the file untouched, when it is there but cannot be read.
bool GraveChaveINI(const QString& nome, const QString& secao, const QString& chave, const QString& valor);

// CONFIG.INI of the program folder. Stations share it, so its load and its save each hold the
// network lock "CONFIG", waiting for it while another station holds it; both give false when it
// stays held.
inline constexpr const char* TravaConfigINI = "CONFIG";
QString ArquivoConfigINI();
bool CarregueConfigINI(QStringList& lista);
bool SalveConfigINI(QStringList& lista);

// Settings a run gives itself in memory only (a stand-alone till without its server): every load
// of CONFIG.INI reads them in place of the file's, and a save writes the file's own lines of
// those keys back (a key the file lacked stays out of it), so the next start reads the
// operator's settings again. An empty list removes them.
struct ValorINIEmMemoria {
    QString secao, chave, valor;
};
void DefinaValoresEmMemoriaConfigINI(const QList<ValorINIEmMemoria>& valores);
const QList<ValorINIEmMemoria>& ValoresEmMemoriaConfigINI();

// The steps of a save, for tests that stop a save midway as a dying station would.
enum class EtapaSalvamentoINI {
    CopiaIniciada,      // the copy exists, nothing written yet
    CopiaPelaMetade,    // half of the copy's bytes written
    CopiaGravada,       // all bytes written, not yet flushed to the disk
    CopiaSincronizada,  // the copy is on the disk, the file not yet replaced
    ArquivoSubstituido, // the copy took the file's name
};
// Called at every step; returning false stops the save right there. nullptr removes it.
void instaleInterrupcaoSalvamentoINI(std::function<bool(EtapaSalvamentoINI)> interrupcao);
