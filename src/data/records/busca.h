#pragma once
// The searches and the insert that keyed and text-keyed files share, over an order given as a
// comparison of a record with what is sought.
#include "data/records/arquivo_registros.h"

#include <QString>

#include <cstdint>
#include <functional>

// Negative when the record sorts before what is sought, 0 when it matches, positive after it.
using OrdemRegistro = std::function<int(const char* registro)>;

// The first record of the run that matches (BusqueRegistroPorChave's results).
int32_t busquePrimeiro(ArquivoRegistros& arquivo, const OrdemRegistro& ordem, char* registro);
// The place after every record that sorts before or with what is sought (NewPosition_Sorted's
// results).
int32_t lugarApos(ArquivoRegistros& arquivo, const OrdemRegistro& ordem);
// The first record after the matching run (PosicaoAposChave's results).
int32_t posicaoAposSequencia(ArquivoRegistros& arquivo, const OrdemRegistro& ordem);

// Opens the place and writes the record there; the shared body of the sorted writers.
// comVerificacao: read back the key and log every failure to ZOZARUZAD.UVA.
uint8_t insiraRegistroOrdenado(const QString& nome, const char* registro, int tamanhoRegistro,
                               bool criarSeAusente, bool comVerificacao,
                               const std::function<int32_t(ArquivoRegistros&)>& lugar);
