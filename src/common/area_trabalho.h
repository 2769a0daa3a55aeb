#pragma once
// The main window's work area, where a module screen shows without a border of its own once the
// other module screens are closed. A lower area hands its screen over through these hooks and
// takes it back when it closes; the program installs them. Where there is no main window on
// screen (tests, the one-shot modes) exiba answers false and the caller shows its screen modally.
#include "common/costuras.h"

#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// A key the screen takes while it is up, with its caption ("Esc - Retornar"): the main window's
// side panel lists them in place of the menu's, and a click on one types it on the screen.
struct TeclaTela {
    QString legenda;
    int tecla = 0;
    Qt::KeyboardModifiers modificadores;
};

struct ServicosAreaTrabalho {
    // Closes the other module screens, puts the screen in the work area with the focus, shows
    // legenda as the active module and the screen's keys on the side panel; false when there is
    // no work area to show it in.
    std::function<bool(QWidget& tela, const QString& legenda, const QList<TeclaTela>& teclas)> exiba;
    // The screen leaves the work area, which shows again what the main form shows without it;
    // nothing for a screen that is not in it.
    std::function<void(QWidget& tela)> devolva;
    // Where the work area is on the screen (global coordinates); empty while the main window is
    // not shown.
    std::function<QRect()> retangulo;
};

ServicosAreaTrabalho& servicosAreaTrabalho();

// Shows the screen (made with no parent) in the work area and returns true at once; without a work
// area, shows it modally in a window of its own titled legenda until the screen closes itself,
// and returns false with the screen deleted. A screen calls devolva when it closes.
bool ExibaNaAreaTrabalho(QWidget* tela, const QString& legenda, const QString& nome, const QList<TeclaTela>& teclas = {});

// Shows a borderless modal form over the work area, its corner a little inside the area's (a
// window of its own, with its title, where there is no work area); returns the modal result.
int ExibaModalSobreAreaTrabalho(QDialog& forma, const QString& nome);

TabelaCosturas CosturasComum();
