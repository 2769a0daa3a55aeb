#pragma once
// The CRM loyalty transactions the sales queue in CRMTRN_MAIN, posted to the CRM server in the
// background: a run posts batches of 10, at most 40 rows, one post at a time. A row is claimed
// in the database before its post (DATAHORA_POST below 0 holds the moment of the claim), so two
// runs, in this process or on two stations, never post one row twice; a claim left by a run
// that died is free again after ten minutes.
#include <QString>

#include <cstdint>

struct DestinoCRM {
    QString endereco;  // the CRM script's address, "&ACTION=" and the action appended
    int32_t redeID = 0, pdvID = 0;
    QString maquina;   // the station's name in SERVER_RESULT
};

// Rows not yet posted (pending or claimed); 0 when the query fails.
int ConteTransacoesCRMPendentes();
// One batch on a connection of its own to the server database (the main server connection's
// settings, taken on the calling thread's behalf by `banco`); the rows still not posted after it.
struct BancoCRM {
    QString banco, usuario, senha;
};
int EnvieTransacoesCRM(int lote, const DestinoCRM& destino, const BancoCRM& bd);
// Starts a posting run on a thread of its own; false at once while a run is going.
bool DispareEnvioCRM();
// The destination and database of this station (its loyalty settings, its server connection).
DestinoCRM DestinoCRMEstacao();
BancoCRM BancoCRMEstacao();
// The run in progress, if any, waited for.
void AguardeEnvioCRM();
// The program's stop: the run in progress stops after the row it is posting.
void EncerreEnvioCRM();
