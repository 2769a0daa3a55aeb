#pragma once
// Writing CLIENTES.DAT and keeping its three indexes: one customer stored with his name and
// code entries, his entries and record removed before an edit is written again, his exclusion,
// and the rebuilds of the indexes from the record file.
#include "data/records/layouts_clientes.h"

#include <QString>

#include <cstdint>
#include <functional>

// 0 done; 1 the record failed; 2 an index entry failed.
int16_t SalveIndicesCliente(const RegCliente& cliente);
// The sorted writer's result on CLIENTES.DAT (a missing file is created).
uint8_t GraveRegistroCliente(const RegCliente& cliente);
// Entry writers: 0 done, 1 the index could not be created, 2 a write failed, 4 a positioning
// failed, 5 no room could be made.
uint8_t InsiraIndiceNomeCliente(RegIndiceNomeCliente entrada);
uint8_t InsiraIndiceCodigoCliente(const RegCodigoCliente& entrada);
// The customer's document entry in CLIENTES.CPF (none without a document).
uint8_t InsiraIndiceCPFCliente(const RegCliente& cliente);

// 0 done; 1 the record could not be read or its name entry not removed; 2 its code entry not
// removed; 6 the record not removed (or not marked deleted). CLIENTES.CPF keeps its entry.
int16_t RemovaClienteParaRegravar(int32_t indice);
int16_t ExcluaCliente(int32_t indice);

// The code entry of that customer (code and record index both match: two customers may share a
// code).
bool RemovaIndiceCodigoCliente(Valor codigo, int32_t indice);
bool RemovaIndiceNomeCliente(const QString& nome, int32_t indice);
bool RemovaRegistroCliente(int32_t indice);
bool MarqueClienteExcluido(int32_t indice);

// One index each: 0 done, 1 CLIENTES.DAT could not be opened, 2 the index not rewritten.
int16_t RecrieIndiceNomesClientes();
int16_t RecrieIndiceCodigosClientes();
int16_t RecrieIndiceCPFClientes();
void RecrieIndicesClientes();
// When CLIENTES.DAT exists and some index does not, rebuilds the three (logged).
void VerifiqueIndicesClientes();
// The three in one pass (the import's); the gauge gets 0 to 100 when given.
void RecrieIndicesClientesComProgresso(const std::function<void(int)>& progresso = {});
