#pragma once
// Plain message boxes, the warning beep, and the blocking of the operator's input.
//
// The till blocks keyboard and mouse while it talks to a printer or another device, so that a
// key pressed meanwhile cannot interfere. Every box therefore gives the input back before it
// shows: otherwise the operator could not answer it. Boxes go through operador(); main thread
// only.
#include "common/operador.h"

#include <QFlags>
#include <QFunctionPointer>
#include <QString>

// The application's title: the caption of plain boxes and of the main window. Windows get their
// captions exactly as the program gives them, so it is never set as the platform's display name
// (which the desktop would append to every caption).
QString TituloDaAplicacao();

// Kinds of the standard message dialog; each shows its own caption ("Atenção", "Erro",
// "Informação", "Confirmação"), mtCustom the application's title.
enum TipoMensagem { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of the standard message dialog, in the order it shows them.
enum BotaoMensagem {
    mbYes = 0x01,     // "&Sim"      mrYes
    mbNo = 0x02,      // "&Não"      mrNo
    mbOK = 0x04,      // "OK"        mrOk
    mbCancel = 0x08,  // "Cancelar"  mrCancel
    mbAbort = 0x10,   // "&Abortar"  mrAbort
    mbRetry = 0x20,   // "&Repetir"  mrRetry
    mbAll = 0x40,     // "&Todos"    mrAll
    mbHelp = 0x80,    // "&Ajuda"    (shown; there is no help system behind it, so it answers nothing)
};
Q_DECLARE_FLAGS(BotoesMensagem, BotaoMensagem)
Q_DECLARE_OPERATORS_FOR_FLAGS(BotoesMensagem)

// The kind a message's first word chooses: "ERRO..." mtError, "ATENÇÃO..." mtWarning, anything
// else mtCustom (a plain box). Only a to z count as letters to capitalise, so "Atenção" is plain.
TipoMensagem TipoPeloPrefixo(const QString& mensagem);
// A box of the kind TipoPeloPrefixo chooses, with the OK button.
void MostreMensagem(const QString& mensagem);
void MostreErro(const QString& mensagem);
void MostreInformacao(const QString& mensagem);
void MostreErroTitulo(const QString& titulo, const QString& mensagem);
// Captioned "(ERRO.<numero>)".
void MostreErroCodigo(int numero, const QString& mensagem);
// The standard dialog: the buttons whose result equals respostaPadrao take the focus; returns
// the result of the button chosen. The help context is accepted for the callers' sake; there is
// no help system.
int MostreDialogoMensagem(const QString& titulo, const QString& mensagem, TipoMensagem tipo,
                          int contextoAjuda, int respostaPadrao, BotoesMensagem botoes);

// The message of a function whose module is not in this version of the till yet.
QString MensagemModuloIndisponivel(const QString& modulo);

// The warning beep.
void EmitaBipe();

// Keyboard and mouse input that reaches the program's windows is dropped until unblocked. The
// program's own synthetic keys and clicks still pass.
void BloqueieTecladoMouse();
void DesbloqueieTecladoMouse();
bool TecladoMouseBloqueados();

// Loads a shared library and looks a function up in it; the library stays loaded for the run.
// False, and a null reference, when either is missing.
bool CarregueFuncaoDLL(const QString& biblioteca, const QString& funcao,
                       QFunctionPointer& referencia);

// Drop, without handling them, the keys and the mouse actions that piled up while the program
// was busy.
void LimpeFilaTeclado();
void LimpeFilaMouse();
