#pragma once
// What the shift closing needs of the program, as hooks it installs at start (the sales screen's
// coupons, the main window and the stop, the features not in this version), and the settings it
// reads. A hook left empty answers as a station without that part would: nothing to emit.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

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
    bool PrecoProgramadoFechamento = false;
    Valor VolumeMaximoCupomComplementar = Valor::deInteiro(20);
    QString SenhaEspecialCupomComplementar;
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

struct ServicosFechamento {
    // The coupons of the totalizer differences, paid in cash: 0 when all were emitted.
    std::function<int(int32_t turno, const QStringList& linhas)> EmitaCuponsDiferencaEncerrantes;
    // The counted shortages ("þproductþþquantityþ" lines) sold in one coupon paid in cash: 0 when
    // it was emitted.
    std::function<int(int32_t turno, const QStringList& linhas)> EmitaCupomEstoqueDigitado;
    // The electronic-document closing's marked differences sold by this station's sales screen:
    // true when every one was issued (the closing goes on), false when the closing was abandoned.
    std::function<bool(int32_t turno)> EmitaVendasComplementares;
    // The tank readings at the closing (readings as "þtankþþreadingþ" lines): true to go on.
    std::function<bool(int32_t turno, QStringList& medicoes)> MedicaoTanques;
    // The entry of the nozzles' electronic and mechanical totalizers of a shift (the distributor's
    // screen), offered when the closing finds them missing.
    std::function<bool(int32_t turno)> RegistreEncerrantesMecanicos;
    // Leaving the closing: the sales screen closed and the main window back on "Vendas".
    std::function<void()> VolteMenuVendas;
    // The program ends (a failed difference coupon).
    std::function<void()> FinalizeSistema;
};

ServicosFechamento& servicosFechamento();
