#pragma once
// The main form's side of the employee access, the automatic backup and the maintenance: what
// the menu entries and the shutdown call.
#include "data/records/manutencao.h"

#include <QStringList>

#include <cstdint>

// The registry behind the login prompts and the processing window of the shared dialogs.
void InstaleDialogosFuncionarios();

// The login of an employee allowed to use the option (1 to 70); the employee's name becomes
// the user the next window shows and logs. False when refused or cancelled.
bool LibereOpcao(int16_t opcao);

// "Funcionários": the employee registry, after the option-24 login when the settings ask for it.
void AbraFuncionarios();

// "Manutenção": option 19, then the maintenance window with the station's repairs.
void AbraManutencao();
// The repairs of the files the areas above the window own: coupons (1, 2), plate consumption (3),
// customer indexes (20), products (21), the Z register's index (22).
ReparosManutencao ReparosManutencaoDaEstacao();

// "Exportar caixas": the login of an employee with option 18 when CONFIG.INI's
// "PedirSenhaExportarCaixas" asks for it, then the copy of the exported shifts.
void AbraExportacaoCaixas();

// "Atualização de estoque e saldo": refused in stand-alone mode, behind option 15 when CONFIG.INI's
// "PedirSenhaAtualizacaoEstoque" asks for it, refused under another terminal's sale or a closing;
// the screen then holds the data-update lock while it is open.
void AbraAtualizacaoEstoque();

// The backup's settings in CONFIG.INI, section "Backup - Configuracoes".
struct ConfiguracaoBackup {
    bool realizar = false;   // "Realizar backup automatico" (S/N)
    bool perguntar = true;   // "Perguntar antes do backup" (S/N)
    QStringList destinos;    // "Caminho do backup 1" and "Caminho do backup 2", the empty ones left out
};
ConfiguracaoBackup LeiaConfiguracaoBackup(const QStringList& config);

// At the end of the program and after a Z reduction: the backup, when the settings ask for it,
// after the operator's yes when they say to ask; its start and end go to BACKUP.LOG.
void PerguntarBackup();
