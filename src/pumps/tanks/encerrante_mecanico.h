#pragma once
// The distributor's check of a shift's nozzles before its closing: per nozzle the electronic
// totalizer (looked up among the automation's fuelings) and the mechanical one read on the pump,
// their difference held against the difference learned for the nozzle, an authorisation code of
// the central office when it is out of tolerance; rows of COMB_EMEC. The logic of the screen
// TfrmEncerranteMecanico_Varnel.
#include "common/valor.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

struct LinhaEncerranteMecanico {
    int32_t numero = 0, codigoPemu = 0, responsavel = 0, indice = 0;
    QString descricao, nomeResponsavel, hexa, aprovacao;
    Valor eletronico, mecanico, diferencaPermitida;
    bool pendente() const { return eletronico.bruto() == 0 && mecanico.bruto() == 0; }
};

class EncerranteMecanico {
public:
    int32_t Caixa = 0, Responsavel = 0;
    QString NomeResponsavel, IdInstalacao;
    QList<LinhaEncerranteMecanico> Lista;
    int Selecionada = 0;

    // The reading panel of the selected row.
    bool PainelAberto = false, MecanicoEditavel = false, PedeAutorizacao = false;
    QString Eletronico, Mecanico, Aprovacao, Nota;

    // The electronic reading found for the nozzle (automation code) within one litre, with its note.
    std::function<bool(const QString& hexa, Valor leitura, Valor& achado, QString& nota)> localize;

    EncerranteMecanico();
    bool CarregueLista();
    // Enter, a double click or a digit on the list.
    void AbraPainel(const QString& digito = {});
    // Entering the mechanical field: the electronic reading must be a recent one.
    bool LocalizeAbastecimentoEncerrante();
    // Enter in the mechanical field; F4 in the panel.
    bool RegistreLeituras();
    bool F4Registrar();
    void SelecioneProximoBicoPendente();

    // |(E - M) - L| <= 1, or M ten times too large: M corrected.
    static bool VerifiqueDiferencaPermitida(Valor e, Valor& m, Valor l);
    QString GereCodigoAutorizacaoEncerrante(Valor e, Valor m) const;

private:
    bool graveEncerrantes(Valor e, Valor m);
    void preenchaLinha(Valor e, Valor m);
};

// The automation's lookup of an electronic reading (fuelings, history, the nozzle's position).
bool LocalizeEncerranteAutomacao(const QString& hexa, Valor leitura, Valor& achado, QString& nota);

class TfrmEncerranteMecanico_Varnel {
public:
    static constexpr const char* NomeForma = "TfrmEncerranteMecanico_Varnel";
    // The closing's hook: the screen for the shift after the employee's login; true when closed with OK.
    static bool RegistreEncerrantesMecanicos(int32_t turno);
};
