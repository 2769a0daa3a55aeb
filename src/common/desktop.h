#pragma once
// The keyboard and the desktop around the till: lock keys, the system's key combinations and
// start button, the clipboard, the computer's and the user's names, command-line switches,
// folder choice and waits that keep the screen alive.
#include <QString>
#include <QStringList>
#include <QVariant>

// The lock keys, in the program's own keyboard state table (the keyboard's lights are the
// system's business and are not touched).
void DefinaNumLock(bool ligado);
void DefinaCapsLock(bool ligado);
void DefinaScrollLock(bool ligado);
bool NumLockLigado();
bool CapsLockLigado();
bool ScrollLockLigado();

// The Windows desktop's task-switching keys and start button: there is none here, so these
// keep their names for the callers and do nothing.
void BloqueieTeclasSistema(bool bloquear);
void ExibaBotaoIniciar(int mostrar);

// An empty text clears the clipboard.
void CopieParaClipboard(const QString& texto);
// Empty when the clipboard holds no text.
QString ReturnTextoClipboard();

// This computer's network name in capitals; empty when it cannot be read.
QString ReturnNomeComputador();
// The older Windows network key never exists here: always true.
bool NomeComputadorAntigoAusente();
// The logged-on user's name in capitals; empty when it cannot be read.
QString ReturnUsuarioWindows();

// True when a parameter, trimmed and in capitals, begins with the text trimmed and in capitals.
// An empty text is found nowhere.
bool ExisteParametro(const QStringList& parametros, const QString& texto);
// The same over the program's command line; the station folder given there is no switch.
bool ExisteParametro(const QString& texto);

// Lets the operator choose a folder (new folders may be made), starting at inicio or, when it
// does not exist, at the current folder. True and the folder with a trailing separator; false
// and inicio when nothing was chosen. The current folder is the same afterwards.
bool SelecionePasta(const QString& inicio, QString& escolhida);

// Waits, handling the program's events all the time, until the clock's millisecond counter has
// passed the start plus the wait. Never ends early; 0 or less returns at once.
void AguardeMilissegundos(int milissegundos);

// The target gets one of the two values.
void IIfVariant(bool condicao, const QVariant& seVerdadeiro, const QVariant& seFalso,
                QVariant& alvo);

// Frees the object when there is one, and forgets it.
template <typename T>
void LibereObjeto(T*& objeto) {
    delete objeto;
    objeto = nullptr;
}
