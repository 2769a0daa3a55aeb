#pragma once
// An X display of the test's own: Xvfb on a display number the server picks itself (so that
// ctest -j runs scenarios side by side), a window manager, and real key and mouse events sent
// through the XTest extension by xdotool, as a keyboard and a mouse would send them.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <sys/types.h>

// The outer limit of a wait for an event of the till (a window, a line in the journal, an end):
// far above the slowest run seen on a busy machine; each wait still ends as soon as its event comes.
inline constexpr int LimiteEventoE2E = 120000;

class TelaX {
public:
    // Starts Xvfb (1024x768) and openbox; pronta() says whether both came up.
    TelaX();
    ~TelaX();
    TelaX(const TelaX&) = delete;
    TelaX& operator=(const TelaX&) = delete;

    bool pronta() const { return pronta_; }
    QString display() const { return display_; }
    // The environment of a program shown on this display.
    QProcessEnvironment ambiente() const;
    // The files the programs on this display handed to the desktop's opener, one a line.
    QStringList abertos() const;

    // The id of a visible window whose whole title is the pattern (a regular expression),
    // polled until it shows or the time runs out (empty then).
    QString aguardeJanela(const QString& titulo, int limiteMs = LimiteEventoE2E) const;
    bool aberta(const QString& titulo) const;
    // True once no visible window has the title.
    bool aguardeFechar(const QString& titulo, int limiteMs = LimiteEventoE2E) const;
    // The title of the window with the keyboard focus.
    QString tituloAtivo() const;
    // The id of the window with the keyboard focus (empty: none).
    QString janelaAtiva() const;
    // Brings the window forward with the focus, as a click on its title would.
    bool ative(const QString& janela) const;

    // Keys by their X names ("F2", "Return", "KP_Enter"), one after another.
    bool tecle(const QStringList& teclas) const;
    bool tecle(const QString& tecla) const { return tecle(QStringList{tecla}); }
    // Text typed key by key.
    bool digite(const QString& texto) const;
    // A left click at a point of the window (its own coordinates).
    bool clique(const QString& janela, int x, int y) const;
    // Geometry of a window: x, y, width, height on the screen.
    bool geometria(const QString& janela, int& x, int& y, int& largura, int& altura) const;

    // A picture of the whole screen (PNG).
    bool foto(const QString& arquivo) const;
    // A picture of a region of a window, in its own coordinates (its pixels; empty on failure):
    // compared with an earlier one it tells whether what the window shows there has changed.
    QByteArray imagem(const QString& janela, const QRect& regiao) const;

    // Runs xdotool with the arguments; its standard output in saida.
    bool xdotool(const QStringList& argumentos, QString* saida = nullptr, int limiteMs = 15000) const;

private:
    struct Execucao {
        int codigo = -1;  // -1: did not end in time or crashed
        QString saida, erros;
    };
    Execucao execute(const QStringList& argumentos, int limiteMs) const;

    pid_t xvfb_ = -1;
    pid_t openbox_ = -1;
    // The display's desktop opener: it takes every file a program hands it (as a desktop with a
    // PDF viewer would), so a scenario runs alike whether the machine has a viewer or not.
    QTemporaryDir area_;
    QString display_;
    bool pronta_ = false;
};

// Polls a condition every few milliseconds until it holds or the time runs out.
bool AguardeCondicao(const std::function<bool()>& condicao, int limiteMs);
