#pragma once
// The manual switch of the spooler between on-line and contingency emission: the activation
// panel's rules (justification, responsible employee, password, access option) and the return
// to on-line from the notice's "x". The window shows this state and forwards its events; the
// automatic entry and return are the alive row's update (SupervisaoSpooler::AtualizeSpoolerAlive).
//
// Unlike the panel it replaces, the employee's stored password never leaves the registry (it is
// checked there), the employee needs the access option below, and who switched is logged with
// the justification.
#include <QString>

#include <cstdint>

class SupervisaoSpooler;

// Access-profile option that lets an employee put the station in contingency by hand.
inline constexpr int OpcaoAcessoContingenciaManual = 46;

class PainelContingenciaManual {
public:
    explicit PainelContingenciaManual(SupervisaoSpooler& spooler);

    // Opens the activation panel; false when the station may not (São Paulo without its
    // exception).
    bool btnEntradaManualContingenciaClick();
    // The code changed while focused: the employee chosen before no longer holds.
    void pnContingencia_CodUsuarioChange();
    // Leaving the code field: looks the employee up; false (focus back on the code) when not found.
    bool pnContingencia_CodUsuarioExit();
    // Validates and enters contingency; false leaves the panel open on the field to correct.
    bool pnContingencia_AtivarClick();
    void pnContingencia_CancelarClick();
    // The notice's "x": back to on-line emission when the internet is there and the operator
    // confirms; without internet only a new internet check.
    void pnOperandoEmContingencia_btnCloseClick();

    enum class Campo { Justificativa, Codigo, Senha };

    // The panel.
    bool PainelVisivel = false;
    QString Justificativa, CodUsuario, Senha, NomeUsuario;
    int32_t CodigoPemuResponsavel = 0;   // 0: no employee chosen
    Campo Foco = Campo::Justificativa;
    QString LegendaBotao = QStringLiteral("Ativar modo de CONTINGÊNCIA");
    // The station that may switch by hand in São Paulo.
    bool ExcecaoSP = false;

private:
    void feche();
    bool recuse(Campo campo, const QString& mensagem);

    SupervisaoSpooler& spooler_;
    int32_t indiceResponsavel_ = 0;
};
