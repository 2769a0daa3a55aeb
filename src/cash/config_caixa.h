#pragma once
// The settings of CONFIG.INI that the cash screens read, set by the program's settings loader at
// start and after each save of the settings (and by tests).
#include "common/valor.h"

#include <QStringList>

#include <cstdint>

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
    // The movement screens show the shift's cash in hand ("ExibirValoeEmMaos").
    bool ExibirValorEmMaos = false;
    // The cash voucher's screen shows the person's balance ("ExibirSaldo_Vale").
    bool ExibirSaldoVale = false;
    // An expense is registered on the fiscal printer as a withdrawal.
    bool ImprimirSangriaComoDespesa = false;
    // A second, detailed withdrawal receipt in the document modes.
    bool ComprovanteSangriaDetalhado = false;
    // The back office's employee reserved for pump calibrations (0 none): he moves no cash.
    int32_t CodigoAferidor = 0;
    // The shift's stock sheets and sales report ask for an employee with the option's access.
    bool AcessoAoResumoDoCaixaDesabilitado = false;
    // Where this computer shows the disk of the floppy drive the copy of exported shifts names
    // "A:" or "B:" ("PastaDisquete"); empty: the drive itself.
    QString PastaDisquete;
    // The size of each disk's volume when that copy's archive spans disks ("TamanhoVolumeDisquete",
    // bytes); a high-density floppy by default.
    int64_t TamanhoVolumeDisquete = 1457664;
};

// The settings in force.
ConfigCaixa& configCaixa();
// Reads them from the lines of CONFIG.INI (see config_ini.h).
ConfigCaixa LeiaConfigCaixa(const QStringList& config);
// "ExibirValoeEmMaos": on when present and not "N" (the movements and the closing show the cash in hand).
bool ValorEmMaosVisivel(const QStringList& config);
