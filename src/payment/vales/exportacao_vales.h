#pragma once
// The purchase vouchers in the shift export file: one 15 line per voucher issued and one 16 line
// per voucher received, each by its key as the shift's cash entries name it.
#include "common/valor.h"

#include <QStringList>

#include <cstdint>

void ExportEmissaoContraVale(QStringList& linhas, int32_t chave);
void ExportRecebimentoContraVale(QStringList& linhas, int32_t chave);

// The vouchers of a shift read from the files themselves (deleted ones left out), for a shift
// whose cash entries are missing; false when their file is there and could not be read whole (a
// missing file has none).
bool ListeContraValesEmitidosCaixa(int32_t turno, Valor& total, QStringList& chaves);
bool ListeContraValesRecebidosCaixa(int32_t turno, QStringList& chaves);
