#pragma once
// The option loaders a data update runs after the tables, and the ones of this area the start-up
// runs, in the order the back office's files depend on one another (the NFC-e file before the
// receipt file, the payment forms before the options that name them).
//
// Every loader takes its files over from the main form's share folder, which a manual update
// points at its copy folder while it runs. An area of the sync work that needs an option file
// goes through common/arquivos_opcoes.h: `CarregueArquivoOpcoes` (take over, check, restore,
// EMPTY) for a loader, `ConsulteArquivoOpcoes` for a reader that must not move files, and
// `GraveArquivoOpcoes` to write one as the back office does.

// This area's loaders: general and handheld options, list tables, sale and cash options no other
// area reads, the partner files, stock transposition, wallet. A data update (atualizacao) also
// saves the manual invoice's files that passed; the start-up reads the saved copies.
void CarregueOpcoesExchange(bool atualizacao = false);
// Every option loader of a data update: the other areas' loaders, then this area's.
void CarregueOpcoesAtualizacao();
