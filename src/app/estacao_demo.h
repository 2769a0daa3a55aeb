#pragma once
#include <QString>
#include <QStringList>

// Lays out a demonstration station: its folders, settings files and empty local and server
// databases, each made only when missing, so that it can be run again over an existing station.
// Prints what a newcomer types (see GuiaEstacaoDemo). With nfce, also the company data, a test
// certificate and the simulated tax authority of the NFC-e mode (dfe/simulador/sefaz_demo.h); with
// fidelidade, a loyalty network of the station's own (partners/fidelidade/demo_fidelidade.h).
struct OpcoesEstacaoDemo {
    bool nfce = false;
    bool fidelidade = false;
    // The simulated tank gauge, started with the till (pumps/tanks/medidor_simulado_estacao.h).
    bool medidor = false;
    // The food mode's kitchen: its printer on the loopback and this machine's production screen.
    bool food = false;
    // The cashback partner, simulated on the loopback (partners/cashback/demo_cashback.h).
    bool cashback = false;
    // The digital wallet at a bank simulated on the loopback (partners/wallet/demo_carteira.h).
    bool carteiraItau = false;
    // The distributor's card, the EssoCARD fueling and the own card (partners/correntista/demo_cartoes.h).
    bool cartaoDistribuidora = false;
};
bool CrieEstacaoDemo(const QString& pasta, OpcoesEstacaoDemo opcoes = {});

// What to type on the demonstration station, read from its own files: the way to the sales
// screen, the operator's and the manager's logins and passwords, a few products with their
// barcodes and prices, the nozzles and the payment-form codes.
// An NFC-e station's guide starts with its own road: the PDV server first, then the till.
QStringList GuiaEstacaoDemo(const QString& pasta, bool nfce = false);
