#pragma once
// What the till keeps about its coupons between calls: the printer's counters read at the
// opening, the grand total at the opening of the coupon, and the
// settings the storing reads. One instance for the process, beside frmMain().
#include "common/valor.h"
#include "data/records/layouts_cupom.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct EstadoCupom {
    // The next Z-reduction number of the printer, with whether the last reading gave it (its
    // movement day is in the printer's state).
    int32_t NumeroReducaoECF = 0;
    bool NumeroReducaoECFValida = false;
    // The printer's grand total when the coupon was opened; moves to the grand total after
    // each stored coupon that recorded it. 0: no grand-total record is made.
    Valor GTAberturaCupom;
    // CUPOM.DAT existed at start-up: a missing file is then not created again.
    bool CupomDATExistia = false;
    // The PAF-ECF rules are in force (off in SP, GO, PR and DF, in NFC-e and the server modes).
    bool RegrasPAF = false;
    // Digest text of the program, written into the grand-total control file.
    QString DigestoPrograma;
    // Settings read by the storing.
    bool UsarQuantidadeAutomacao = false;
    bool ControleSaldoClientes = false;
    // Capacity of the in-memory document.
    int MaxItensBuffer = 300;
    // Pump-automation kind of the settings (16 attaches extra information to fuelings).
    int TipoAutomacao = 0;
};

EstadoCupom& estadoCupom();

// The system log and a timed "ATENÇÃO" warning with the same text.
void SystemLogAviso(const QString& texto);

// A switch of the sales settings (section "Modulo de Vendas - Configuracoes") of CONFIG.INI's
// lines: on for "S", "T" or "1".
bool OpcaoVendasLigada(const QStringList& configIni, const char* chave);
