#pragma once
// The alert of a nozzle whose final totalizer differs from what its fuelings sold: the operator
// reads it for ten seconds, then goes on only with the manager's password (the coupon of the
// difference must reach the administration) or cancels the closing. Three wrong passwords cancel.
#include "common/valor.h"

#include <QString>

#include <cstdint>

class AlertaDiferencaEncerrante {
public:
    static constexpr int Segundos = 10;
    static constexpr int MaximoFalhas = 3;

    AlertaDiferencaEncerrante(int32_t bico, int32_t responsavel, const QString& senhaGerente, Valor diferenca,
                              Valor encerranteAutomacao, Valor encerranteSistema);

    // Once a second from the start.
    void Timer();
    // F4, or a click on the button: acts only once the countdown ended.
    void F4();
    // Esc and the cancel button: only once the countdown ended.
    void Esc();
    // The password field takes letters as capitals.
    void digiteSenha(const QString& texto) { Senha = texto.toUpper(); }

    QString lAtencao, Bico, EncerranteSistema, EncerranteAutomacao, Diferenca, ContraSenha, Senha;
    QString textoBotao() const;
    bool cancelarVisivel() const { return contagem_ <= 0; }
    bool timerAtivo() const { return contagem_ > 0; }
    bool fechado() const { return resultado_ != 0; }
    bool autorizado() const { return resultado_ == 1; }
    // The password the manager must type (what the back office tells him).
    const QString& senhaEsperada() const { return esperada_; }

private:
    void registreAutorizacao() const;

    QString esperada_;
    int contagem_ = Segundos;
    int falhas_ = 0;
    int resultado_ = 0;  // 1 authorised, -1 cancelled
};

// The day's two characters that follow the manager's password for differences above 1 000 litres
// in the states that ask for it.
QString SufixoSenhaDiferencaGrande(int diaDoMes);
