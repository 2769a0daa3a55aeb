#pragma once
// The settings the shift closing reads (its hooks are the closing area's,
// closing/servicos_fechamento.h).
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct ConfigFechamento {
    // CONFIG.INI
    bool ExibirValorEmMaos = false;
    bool PedirTrocoFinal = false;
    bool MedicaoAtiva = false, LerEstoquesAoFecharCaixa = false, PerguntarMedicaoFechamento = false;
    int MaximoAbastecimentosPendentesFechamento = 0;
    // 0 forbids closing registers on this station.
    int NumeroMaximoCaixasAbertos = 999;
    bool ImprimirRelatorioCaixaAoFechar = false;
    bool PossuiRetaguarda = true;
    bool AutomacaoBombas = false;
    bool ControleDiferencaEncerrantes = true;
    Valor MargemSegurancaEncerrantes;  // litres
    int BloquearDiferencaEncerrantes = 0;
    bool BloquearEncerranteInferior = false;
    bool EncerranteFirebirdAtivado = false;
    bool ImprimirCupomDiferencaEncerrantes = false;
    bool RegrasPAF = false;
    // The back office's option files.
    bool DetalharValoresPorFormaPG = false;
    QString TurnosEncerramento;  // register codes, each wrapped in 0xFE
    bool MedicaoObrigatoriaFechamento = false;
    int InventarioFechamento = 0;
    // The food options let a shift close while customer account tabs are open.
    bool FechamentoComContasAbertas = false;
    bool InventarioComECF = false;
    // Decided when a shift is loaded: the final totalizers are read through the automation.
    bool LeituraEncerrantesFechamento = false;
    // Addresses (each wrapped in 0xFE) of the nozzles whose totalizer the automation does not give.
    QString BicosEncerranteMecanico;
    // The station takes the fuel distributor's current-account card ("IntegracaoVarnelAtiva"):
    // its closings first check the day's pending fuelings and the mechanical totalizers.
    bool CartaoDistribuidor = false;
};

ConfigFechamento& configFechamento();
// The CONFIG.INI keys from its lines, the option files from the shared and data folders.
ConfigFechamento LeiaConfigFechamento(const QStringList& config);
