#pragma once
// The record of every non-fiscal document the fiscal printer prints (W6169153.DAT, keyed by the
// day number) and the last document number of a terminal.
#include "data/records/layouts_cupom.h"

#include <QString>

#include <cstdint>

QString ArquivoDocumentosNaoFiscais();
// Kinds: 0 Z, 1 X or plain report, 2 fiscal-memory reading, 3 linked voucher, 4 withdrawal or
// supply, 5 cancellation, 6 management report with its counter.
void SaveDocumentosNAOFiscais_ECF(uint16_t tipo);
// Computes the check number and inserts the record (the file is created when missing); the
// sorted writer's result.
uint16_t DocumentosNAOFiscais_SaveToDisk(RegDocumentoNaoFiscal& r);
int32_t DocumentoNaoFiscal_CalculeCodigoVerificacao(const RegDocumentoNaoFiscal& r);
// NUMERO_COO of the terminal's last record of CUPOM.DAT with a number above 0; 0 when none.
int32_t ReturnUltimoCOO_ByIdCopia(int32_t pdv);
int32_t ReturnUltimoCOO_CupomOuDocumento(int32_t pdv);
