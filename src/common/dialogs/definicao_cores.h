#pragma once
// What the colour-scheme chooser ("Definição de cores") does, without a screen: the ten schemes
// of the sales screen, the one the terminal's colour file names, the preview of each scheme as
// it is selected, and the file written only on confirmation. TfrmTelaPDV_DefinicaoCores shows it.
#include <QColor>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

// The seven colours of a screen theme, by the role of what they paint.
struct CoresTema {
    QColor barraLogo, barrasLaterais, barraInferior, fundo, listas, status, info;
};
// The theme of a scheme number: the chooser's schemes 1 to 9 and 99, the stand-alone mode's;
// any other number (0 included) gives the default colours.
CoresTema DefinirCoresTema(int esquema);

// The main form and the sales screen apply a scheme's colours; they install how (scheme number).
using AplicacaoCoresTema = std::function<void(int esquema)>;
void instaleAplicacaoCoresTema(AplicacaoCoresTema aplicacao);
void AplicarCoresTema(int esquema);

class DefinicaoCores {
public:
    static const QStringList NomesEsquemas;

    // CSTPDV-<terminal>.CFG in the PDV folder.
    static QString ArquivoCores();
    // The scheme the file names: its first line as a number, 0 when missing, unreadable or negative.
    static int EsquemaGravado();

    void prepare();
    // The list entries: the name padded to 200 characters, then the number.
    const QStringList& entradas() const { return entradas_; }
    int esquemaInicial() const { return inicial_; }
    // The entry selected, -1 when the file named a scheme the list lacks.
    int selecionada() const { return selecionada_; }
    void selecione(int entrada);
    // Enter writes the selected scheme and closes; Esc puts the first scheme back and closes.
    void confirme();
    void cancele();
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);

    bool fechado() const { return fechado_; }
    bool gravado() const { return gravado_; }

private:
    static int numeroDaEntrada(const QString& entrada);
    QStringList entradas_;
    int inicial_ = 0;
    int selecionada_ = -1;
    bool fechado_ = false;
    bool gravado_ = false;
};
