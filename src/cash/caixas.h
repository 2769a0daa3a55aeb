#pragma once
// The cash registers: CAIXAS.DAT in the data folder, 52-byte records in ascending order of
// their code, filled by the back office's import and by the registry screen, and mirrored into
// CAIXAS_MAIN. Each call opens the file, does its work and closes it; writers hold the network
// lock "CAIXAS" while they change it.
#include "data/records/layouts_caixas.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

inline constexpr const char* TravaCaixas = "CAIXAS";

QString ArquivoCaixas();

// The register of that code, deleted or not; false when the file cannot be opened, the code is
// absent or a read fails.
bool LeiaRegCaixa(int32_t codigo, RegCaixa& caixa);
// Every record that reads, in file order; false when the file cannot be opened.
bool ListeCaixas(QList<RegCaixa>& caixas);
// The register's description, or "CAIXA BD <code> Ñ ENCONTRADO".
QString DescricaoCaixaBD(int32_t codigo);

// The code for a new register: 1 when the file cannot be opened, -1 when its last record cannot
// be read, else the last code plus 1, moved on while taken.
int32_t NovoCodigoCaixa();
// Writes the register: over its record in place when its code is in the file (so that a failed
// write never loses the register), else inserted at its place, the file created when missing.
// The sorted writer's result code, 0 when written.
uint8_t GraveRegCaixa(const RegCaixa& caixa);
// Sets DELETED in place; false when not found or not written.
bool MarqueCaixaExcluido(int32_t codigo);

// The first live register marked for the system's adjustments; -1 when none.
int32_t CaixaReservadoAcerto();
// Whether CAIXASSB.DAT lists the register's back-office code: a register that never takes nozzles.
bool CaixaSemBicos(int32_t codigoPemu);

// Copies the file into CAIXAS_MAIN in one transaction: every row is marked deleted, then each
// record is written over its row or inserted; a failure takes everything back. progresso
// receives the percentage done. False when the file cannot be opened or a statement fails.
bool ExporteCaixasParaBD(const std::function<void(int)>& progresso = {});
