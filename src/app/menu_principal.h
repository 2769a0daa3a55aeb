#pragma once
// The main form's menus as one table: for every module of the till, the menu that holds it, its
// caption, its hot key and the routine that opens it. An area plugs its form in by giving its
// entry an opener here; an entry without one tells the operator that its module is not in this
// version yet.
#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

class TfrmMain;

struct EntradaMenu {
    QString menu;                  // "Cadastros"
    QString legenda;               // "&Produtos"
    QString modulo;                // the module's name in messages
    QKeySequence tecla;            // empty: no hot key
    std::function<void(TfrmMain&)> abridor;  // empty: not built yet
    bool noPainel = false;         // also a button of the side menu panel
};

const std::vector<EntradaMenu>& EntradasMenu();
// The message of an entry whose module is not built yet.
QString MensagemModuloIndisponivel(const EntradaMenu& entrada);
