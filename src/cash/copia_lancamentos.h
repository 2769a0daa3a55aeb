#pragma once
// The entries of one shift copied from the server database into a record file for the routines
// that walk record files (part of the BD2Reg module; the documents' copies are the coupon area's,
// coupon/bd2reg_cupom.h).
#include <QString>

#include <cstdint>

// The entries of the shift (CAIXAS_LANCAMENTOS) into the file named (deleted first): how many
// were copied, 0 on failure (no file left, the database log told) or when there are none (no
// file made).
int Flush_Caixas_Lancamentos_ToDisk(int32_t turno, const QString& arquivo, bool mostrarProgresso);
