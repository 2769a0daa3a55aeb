#pragma once
// The scale reading window ("   Consultando balança..."): up to five readings of the configured
// scale, each error shown and retried, the weight handed back only when one reading gave a
// weight above zero. The rules without a screen; frmbalanca_leitura.h shows them.
#include "common/valor.h"

#include <QString>

#include <functional>

class LeituraBalancaTela {
public:
    static constexpr int Tentativas = 5;
    // The model setting (1 to 4) and the COM number of CONFIG.INI.
    LeituraBalancaTela(int porta, int modeloConfig);

    // The model code the printer layer takes for a model setting.
    static int CodigoModelo(int modeloConfig);
    // The text shown for a reading's result code.
    static QString TextoRetorno(int codigo, int modeloCodigo, Valor peso);

    // The start timer fired: the readings run. True when a weight was read (the window closes).
    bool Start();
    // Enter or Esc after the readings, or a click once leaving is allowed.
    void Enter();
    void Esc();
    void Clique();

    QString titulo() const { return titulo_; }
    QString lModelo() const { return lModelo_; }
    QString lPorta() const { return lPorta_; }
    QString Msg() const { return msg_; }
    bool msgVisivel() const { return msgVisivel_; }
    QString lPeso() const { return lPeso_; }
    bool pesoVisivel() const { return pesoVisivel_; }
    QString lHint() const { return hint_; }
    bool lendo() const { return lendo_; }
    bool fechado() const { return fechado_; }
    int resultado() const { return resultado_; }
    // The weight read (kilograms, 3 decimals); 0 without a good reading.
    Valor peso() const { return peso_; }

    // The reading (the printer layer's by default).
    std::function<int(int porta, int modelo, Valor& peso)> leitura;
    // Between attempts: the window's messages are processed and Esc held down is seen.
    std::function<bool()> escPressionado;
    std::function<void()> processeEventos;

private:
    bool ConsulteBalanca();
    void feche(int resultado);

    int porta_, modeloConfig_;
    QString titulo_ = QStringLiteral("   Consultando balança...");
    QString lModelo_, lPorta_, msg_ = QStringLiteral("Aguarde..."), lPeso_, hint_;
    bool msgVisivel_ = true, pesoVisivel_ = false, lendo_ = false, saidaPermitida_ = false, fechado_ = false;
    int resultado_ = 0;
    Valor peso_;
};

// Reads the configured scale through the window; true with the weight when one was read.
bool LeiaPeso(Valor& peso);
