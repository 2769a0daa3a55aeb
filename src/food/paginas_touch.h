#pragma once
// The buttons of the touch pages, kept in FOOD_SKIN of the server database: one row a button of a
// page of a layout (this terminal's, or the one every terminal shares). The sales screen loads a
// page into its grid, and its editor saves, copies, lists, counts and deletes buttons and pages
// through these routines. The older page files LAYER\*.ini are moved into the table once.
#include "common/valor.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

enum TipoBotaoTouch : int32_t { BotaoProduto = 0, BotaoKit = 1, BotaoAtalho = 2, BotaoPagina = 3 };

struct BotaoTouch {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Tipo = BotaoProduto;
    QString Funcao;  // barcode, kit, shortcut text or page name, by type
    Valor Quantidade;
    QString Cor;  // "clNavy" or "$" and eight hexadecimal digits (blue first)
    QString Descricao;
};

// The cell record: seven fields each wrapped in 0xFE (Y, X, type, function, quantity with three
// decimals and a decimal comma, colour, description).
QString RegistroCelulaTouch(const BotaoTouch& b);
// False (and b untouched) unless the text holds exactly seven wrapped fields.
bool LeiaRegistroCelulaTouch(const QString& registro, BotaoTouch& b);

// Colour texts of the buttons.
QColor CorBotaoTouch(const QString& texto);
QString TextoCorBotaoTouch(const QColor& cor);
// The colours the editor offers, by name.
QStringList CoresBotaoTouch();

// The layout the terminal reads and writes: empty (shared) unless the pre-sale options say
// "FOOD.ATALHO_MODULO_COMANDA=0", then the computer's name.
QString DonoLayoutTouch();

namespace PaginasTouch {
// The page's buttons of this terminal's layout, after the one-time move of the page files; an
// empty page name gives none.
QList<BotaoTouch> BotoesPagina(const QString& pagina);
// Replaces the cell's button of the page; true also when the page is blank or the record is not
// one (nothing done).
bool SalveBotao(const QString& pagina, const QString& registro);
// The cell's button, and every button of a page, in this terminal's layout.
bool ExcluaBotao(const QString& pagina, int32_t x, int32_t y);
bool ExcluaPagina(const QString& pagina);
// One cell record per button of the page in that layout; none for a blank page.
void ListeBotoesPagina(const QString& pagina, const QString& dono, QStringList& lista);
// Buttons of every layout whose text begins with the given one; 0 when the query fails.
int32_t ConteBotoesPorDescricao(const QString& texto);
// The pages the layout's page buttons open, without the one given; none when it is empty.
QStringList ListePaginas(const QString& paginaAtual);
// Moves the data folder's LAYER\*.ini into the table, once per server database (REGS
// "MIGRACAO_FOODSKIN"/"DATA"); false when it could not and is to be tried again.
bool MigreLayoutsTouchIni();
}  // namespace PaginasTouch
