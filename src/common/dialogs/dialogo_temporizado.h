#pragma once
// What the program's own message dialog does, without a screen: its up to four answer buttons,
// the waiting time during which no answer counts, the countdown that answers by itself, and what
// each key and click does. TfrmMyTimerDialog shows it and forwards its events here; time comes in
// as milliseconds of the clock seam, so tests move it by hand.
#include "common/operador.h"

#include <QFlags>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The answer buttons a request may name. At most four of them per request.
enum BotaoDialogo : unsigned {
    bdOk = 0x01,
    bdSim = 0x02,
    bdNao = 0x04,
    bdCancelar = 0x08,
    bdAbortar = 0x10,
    bdRepetir = 0x20,
    bdTodos = 0x40,
};
Q_DECLARE_FLAGS(BotoesDialogo, BotaoDialogo)
Q_DECLARE_OPERATORS_FOR_FLAGS(BotoesDialogo)

class DialogoTemporizado {
public:
    static constexpr int LarguraPadrao = 646;
    static constexpr int LarguraBotao = 65;
    static constexpr int EspacoBotoes = 7;
    static constexpr int Slots = 4;

    struct Botao {
        QString legenda;       // "Sim"
        QString legendaFace;   // "&Sim": the letter after & chooses it
        int resposta = mrNone;
        bool visivel = false;
    };

    // Fills a request: the buttons of the set take slots 1 to 4 in the order Ok, Sim, Não,
    // Cancelar, Abortar, Repetir, Todos. A countdown runs through the waiting time too.
    void prepare(const QString& titulo, const QString& mensagem, BotoesDialogo botoes,
                 int respostaPadrao, int segundosEspera, int segundosContagem, int respostaContagem);
    // One button of the caller's caption, answering 1.
    void prepareBotaoUnico(const QString& titulo, const QString& mensagem, const QString& legenda,
                           int segundosEspera, int segundosContagem, int respostaContagem);

    const QString& titulo() const { return titulo_; }
    const QString& mensagem() const { return mensagem_; }
    // The message's lines, split at CR, LF or CR LF.
    QStringList linhas() const;
    const Botao& botao(int slot) const { return botoes_[size_t(slot - 1)]; }
    int quantidadeBotoes() const;
    // Left edges of the visible buttons, centred in a dialog of that width.
    QList<int> esquerdaBotoes(int larguraDialogo) const;

    // The dialog is shown: the timers start and the default button takes the focus.
    void inicie(qint64 agora);
    // Fires every timer due by agora, in order.
    void tique(qint64 agora);

    // Keys, clicks and the pointer. FormKeyDown answers whether the key was used (a used key
    // goes no further: F4 with any modifiers and Esc do nothing).
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores, const QString& texto);
    void clique(int slot);
    void mouseSobre(int slot);
    // A click in the message: the focus goes to the first button.
    void entrouNoTexto();
    // Ends the dialog with this answer (a new request closes the shown one with 2).
    void responda(int resposta);

    int focado() const { return focado_; }
    bool aguardando() const { return espera_ > 0; }
    int segundosEspera() const { return espera_; }
    bool contagemVisivel() const { return contagemVisivel_; }
    int segundosContagem() const { return contagem_; }
    bool respondido() const { return respondido_; }
    int resposta() const { return resposta_; }

    // The focus timer fired: the window comes to the front and takes the keyboard back.
    std::function<void()> aoRetomarFoco;

private:
    struct Temporizador {
        bool ativo = false;
        qint64 proximo = 0;
        qint64 intervalo = 0;
    };
    void focoPadrao();
    void movaFoco(int passo);
    void dispareEspera();
    void dispareContagem();
    void dispareFim();
    void dispareFoco();

    QString titulo_, mensagem_;
    std::array<Botao, Slots> botoes_;
    int respostaPadrao_ = mrNone;
    int respostaContagem_ = mrNone;
    int espera_ = 0;
    int contagem_ = 0;
    bool contagemVisivel_ = false;
    int focado_ = 0;
    bool respondido_ = false;
    int resposta_ = mrNone;
    Temporizador tEspera_, tContagem_, tFim_, tFoco_;
};
