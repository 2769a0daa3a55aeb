#pragma once
// The shifts of the older shift file (CAIXAS.DAT in the PDV folder, 600-byte records) moved into
// CAIXAS_TOTAL once, by the schema step that creates that table, at every start while the file
// is there. The entries of those shifts stay in their own record file.

// True when there is nothing to move or the move was committed. The move is one transaction:
// a failure half-way leaves the tables as they were and the file where it was; the file is
// renamed CAIXAS_DAT.2FB only after the commit. Shifts already in the table (a start whose
// rename failed after its commit) are not inserted again.
bool MigreCaixasDATParaBD();
