#pragma once
// The back office's pre-sale options (WC6169041.PEMU, check-lined): whether pre-sales and
// consumption tabs are on, the two cancellation restrictions, the "CANC.PV="/"CANC.ITEM="
// permission lines and the turnstile keys.
#include <QString>
#include <QStringList>

#include <cstdint>

struct OpcoesPreVenda {
    bool Habilitada = false;
    bool CancelamentoItemRestrito = false;
    bool CancelamentoRestrito = false;
    QStringList Linhas;  // the file's lines, its check lines removed
    bool CatracaAtiva = false;
    int32_t CatracaModelo = 0;
    QString CatracaPasta;  // with a trailing separator
    QString CatracaPrefixoComanda;
    // The tip from the change, read in food mode only: "REPIQUE.ATIVAR=" and "REPIQUE.CODIGO
    // RECEITA="; both off when no revenue type of that code is on file.
    bool RepiqueAtivo = false;
    int32_t RepiqueReceita = 0;
};

OpcoesPreVenda& opcoesPreVenda();

// Resets the options, then reads the data folder's file; false when it is missing or fails its
// check (the options stay off).
bool CarregueOpcoesPreVenda();

// Tabs may be used now: pre-sale on and the server database connected.
bool FichasDisponiveis();

// The file as the back office writes it (tests and the demo).
bool GraveOpcoesPreVenda(const QStringList& linhas);
