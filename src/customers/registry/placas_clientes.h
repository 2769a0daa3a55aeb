#pragma once
// Around the customer record: the plates of each customer (CLIENTES_PLACAS.DAT with its index
// CLIENTES_PLACAS.IDX), the back office's messages for a customer (W6169015_PRG.DAT), the IBGE
// city table (IBGE.DAT of the program folder) and the customer's address as one line.
// Lookups answer "not found" on any failure and show nothing.
#include "data/records/layouts_clientes.h"

#include <QString>
#include <QStringList>

#include <cstdint>

QString ArquivoPlacasClientes();        // CLIENTES_PLACAS.DAT
QString ArquivoIndicePlacasClientes();  // CLIENTES_PLACAS.IDX
QString ArquivoMensagensClientes();     // W6169015_PRG.DAT

// A plate of seven characters gets its hyphen before the fourth; empty when the result is not
// eight characters long.
QString NormalizePlaca(const QString& placa);
// The index key of an eight-character plate.
int32_t ChavePlaca(const QString& placa);

// "þplateþþdescriptionþ" per plate of the customer, sorted by plate; false when none.
bool ListePlacasCliente(int32_t indice, QStringList& lista);
int32_t ReturnIndexCliente_ByPlaca(const QString& placa);
// Record indexes (decimal texts) of every owner of the plate, in index order.
bool ListeClientes_ByPlaca(const QString& placa, QStringList& lista);
// 0 done; 1 the plate file failed; 2 its index failed.
int16_t SalvePlacaCliente(const RegPlacaCliente& placa);

// The customer's valid messages of today, one timed dialog each.
void ExibaMensagemCliente(int32_t codigoPemu);
// The messages ExibaMensagemCliente would show, in file order.
QStringList MensagensValidasCliente(int32_t codigoPemu);

// The three lists of the city table (names, state codes, city codes), as loaded at start.
struct CidadesIBGE {
    QStringList nomes, ufs, codigos;
};
CidadesIBGE& cidadesIBGE();
void CarregueCidadesIBGE();
// The city's IBGE code; 0 when not found.
int32_t ReturnCodigoIBGE_ByCidadeUF(const QString& cidade, const QString& uf);

// The address fields of a customer as one line; empty without a street.
QString FormateEnderecoCliente(const RegCliente& cliente);
