#pragma once
// The settings of CONFIG.INI that the cash screens read, set by the program's settings loader at
// start and after each save of the settings (and by tests).
#include "common/valor.h"

#include <QStringList>

struct ConfigCaixa {
    bool PedirTrocoInicial = false;
    bool ImprimirLeituraXAoAbrirCaixa = false;
    bool GavetaLigadaECF = false;
    bool AvisarSangria = false;
    Valor SangriaValor;
    bool UtilizarBaseDeDadosEmRede = false;
    bool PedirSenhaFecharCaixa = false;
    bool LancamentoAfericaoProtegidoPorSenha = false;
    bool RegistrarResponsavelComoVendedor = false;
    bool ExigirIdentificacaoOperador = false;
    bool BloquearLoginDiferenteResponsavel = false;
    // The station is run from the back office: registers are not created nor edited at the till.
    bool CadastrosSomenteGerencial = true;
    // Registers may not be edited while some shift is open.
    bool EdicaoExigeCaixasEncerrados = false;
    // The back office's scheduled price changes are on.
    bool MudancaPrecoProgramada = false;
};

// The settings in force.
ConfigCaixa& configCaixa();
// Reads them from the lines of CONFIG.INI (see config_ini.h).
ConfigCaixa LeiaConfigCaixa(const QStringList& config);
