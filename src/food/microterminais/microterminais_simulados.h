#pragma once
// Our simulated order-pad microterminals: one bus per family, each terminal a display of two lines
// of 16 columns and a keypad. The drivers' side writes the display and takes the keys; the
// person's side (tests, the bench, the demo's simulator program) types keys and reads the display.
// Every driver call goes to a journal that tests read. Switches: the start refused, a terminal
// dropped (keys typed meanwhile are lost, the display stays dark and is blank when it comes back),
// and for family 1 functions missing from the library.
#include "food/microterminais/bibliotecas_microterminal.h"

#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <deque>
#include <memory>

class MicroterminaisSimulados {
public:
    static constexpr int Linhas = 2, Colunas = 16;

    explicit MicroterminaisSimulados(int quantidade = 32);

    // --- Driver side ---
    bool inicie();
    void limpe(int terminal);
    void posicione(int terminal, int linha, int coluna);
    void exiba(int terminal, const QByteArray& texto);
    void ecoe(int terminal, uint8_t caractere);
    uint8_t leia(int terminal);
    void feche();

    // --- Person side ---
    // The keys are queued for the driver to read; nothing while the terminal is dropped.
    void digite(int terminal, const QByteArray& teclas);
    // Keys as a person names them: digits and letters as themselves, "<ENTER>", "<ESC>", "<DEL>", "<BS>".
    void digiteTeclas(int terminal, const QString& teclas);
    // The display's two lines, as shown (blanks kept).
    QStringList tela(int terminal) const;
    QString linha(int terminal, int linha) const;
    // The keys still waiting to be read.
    int teclasPendentes(int terminal) const;

    void derrube(int terminal);
    void religue(int terminal);
    bool caido(int terminal) const;
    void recuseInicio(bool recusa);
    bool aberto() const;
    int quantidade() const { return int(terminais_.size()); }

    QStringList jornal() const;
    void limpeJornal();

private:
    struct Terminal {
        QByteArray linhas[Linhas];
        int linha = 0, coluna = 0;
        std::deque<uint8_t> teclas;
        bool caido = false;
    };
    bool valido(int terminal) const { return terminal >= 0 && terminal < int(terminais_.size()); }
    void escreva(Terminal& t, uint8_t c);
    void registre(int terminal, const QString& texto);

    mutable QMutex trava_;
    QVector<Terminal> terminais_;
    QStringList jornal_;
    bool recusaInicio_ = false;
    bool aberto_ = false;
};

// The two libraries over a bus; family 1's lacks the functions named in ausentes.
std::unique_ptr<BibliotecaWTechLpt> BibliotecaWTechLptSimulada(std::shared_ptr<MicroterminaisSimulados> barramento);
std::unique_ptr<BibliotecaWiComm> BibliotecaWiCommSimulada(std::shared_ptr<MicroterminaisSimulados> barramento,
                                                            QSet<QString> ausentes = {});
