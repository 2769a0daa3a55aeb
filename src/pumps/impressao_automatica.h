#pragma once
// The automatic coupon printing under the open registers list, without a screen: every few
// seconds a pass takes the next open shift, counts the pending fuelings of each of its nozzles in
// the module's ABASTECIMENTO_ALL file and, for the first nozzle over the limit, issues one coupon
// in cash with that nozzle's first fueling. A printer failure stops it for good.
// TfrmQEVO_ImpressaoAutomaticaCupom draws it.
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>

class ListaCaixasAbertos;

// Read from the settings at start; switched off for the run when the cash form is missing.
struct OpcoesImpressaoAutomatica {
    bool Ativa = false;
    int16_t Limite = 5;     // a nozzle with more pending fuelings than this gets a coupon
    int Intervalo = 5000;   // ms between passes
    int32_t FormaPG = -1;   // the cash form's key, looked up once
};
OpcoesImpressaoAutomatica& opcoesImpressaoAutomatica();

// What the open registers list's timer does about the strip.
enum class InicioImpressao { Nenhum, Abrir, SemDinheiro };
// Whether the strip opens now: switched on, the list focused with a row selected, no strip and no
// finished-fuelings list open, and the cash form there (else SemDinheiro, and printing is
// switched off so the operator is told once).
InicioImpressao VerifiqueInicioImpressao(bool listaComFoco, bool linhaSelecionada, bool stripAberta,
                                         bool listaPendentesAberta);

class ImpressaoAutomaticaCupom {
public:
    ImpressaoAutomaticaCupom();
    ~ImpressaoAutomaticaCupom();
    // The strip on screen, when there is one (its paper label takes the emission's warnings).
    static ImpressaoAutomaticaCupom* instancia();

    // One tick of the one-second timer.
    void TimerTimer();
    // One printing pass: at most one coupon.
    void ExecutePassagem();
    // ESC or the button: true when the strip may close (never while a pass runs).
    bool Retorne() const { return PodeFechar; }

    // The list whose shifts are served; the list on screen by default.
    ListaCaixasAbertos* lista = nullptr;
    // Whether the module has any fueling not yet sold (ABASTECIMENTOS.NET).
    std::function<bool()> ExistemPendentes;
    // Asks the module for its ABASTECIMENTO_ALL file; true when it came.
    std::function<bool()> PergunteAutomacao;
    // The coupon of the fuelings ("þ"-wrapped codes) on the shift in the form: 0 issued, 1 refused
    // before the coupon, 2 the printer failed.
    std::function<int(int32_t turno, int32_t forma, const QString& codigos)> Emita;
    // The status bar's timer off before a pass and on after it.
    std::function<void(bool ligado)> TimerBarra;
    // The notice while a coupon is issued (its text; empty: closed).
    std::function<void(const QString& texto)> aoAviso;
    std::function<void()> aoMudar;

    bool PodeFechar = true;
    bool Parado = false;
    bool TimerAtivo = true;
    bool Icone1 = true;  // which of the two icons shows (they blink)
    int SegundosIntervalo = 5;
    int Contador = -1;
    QString Tempo, Papel, Pendentes;

private:
    void mudou() {
        if (aoMudar) aoMudar();
    }
    QString caixaSelecionado_;
    // Fuelings this strip issued: a file the module has not rewritten yet still lists them, and
    // they must not be issued again.
    QSet<int32_t> emitidos_;
};
