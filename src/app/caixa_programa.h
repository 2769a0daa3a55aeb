#pragma once
// The cash area in the program: its menu entries and the program's parts it reaches through its
// hooks (the fiscal printer, the main menu).
#include <QList>

class TfrmMain;
struct BotaoPainel;

// "Vendas": the open registers list in the main window's work area.
void AbraListaCaixas(TfrmMain& principal);
// The back office's markers in the share folder that the register list and the choice of a
// register consume: ATUALIZA.CAD the unattended data update, ATUALIZA.POS the stock and balance
// update; the list (chequesDevolvidos) also ATUALIZA.CHQ, the returned-cheque base.
void ConsumaMarcadoresAtualizacao(TfrmMain& principal, bool chequesDevolvidos = false);
// "Caixas": the register registry.
void AbraCadastroCaixas(TfrmMain& principal);
// "Abrir novo caixa": the shift opening, then the list again.
void AbraNovoCaixa(TfrmMain& principal);
// "Outros lançamentos": the movements menu of the shift selected on the open registers list.
void AbraOutrosLancamentos(TfrmMain& principal);
// The collection of withdrawals for the shift sold on, else the one selected on the open list.
void AbraColetaValores(TfrmMain& principal);

// "Fechar caixa": the closing of the shift selected on the open registers list.
void AbraFechamentoCaixa(TfrmMain& principal);
// The shift summary of the shift chosen in the open registers list.
void AbraResumoCaixa(TfrmMain& principal);
void AbraEncerrantes(TfrmMain& principal);
// "Aferição": the calibration register of the shift selected in the open registers list.
void AbraAfericao(TfrmMain& principal);
// "Cancelar ult. cupom": the last document of this terminal cancelled, then justified.
void AbraCancelamentoUltimoCupom(TfrmMain& principal);
// The side panel's labels while the open registers list takes the keys: the list's own keys, then
// the main menu's entries whose keys it leaves to the menu.
QList<BotaoPainel> BotoesPainelListaCaixas(TfrmMain& principal);
// The same while the closing window takes F4 and F5.
QList<BotaoPainel> BotoesPainelFechamento(TfrmMain& principal);
// The freight-voucher exchange on the shift selected in the open registers list.
void AbraValeFrete(TfrmMain& principal);

// The cash area's start: its registry, then its hooks.
void InicieCaixaPrograma(TfrmMain& principal);
// Every hook the cash area leaves (cash/costuras_cash.h lists them), filled with the program's
// parts: the fiscal printer, the customers' pick list, the sales screen and the coupons' copy (the
// closing's hooks: InstaleCosturasFechamentoCaixa, app/vendas_programa.h, called beside it).
void InstaleCosturasCaixa();
