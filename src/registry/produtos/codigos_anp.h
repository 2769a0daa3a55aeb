#pragma once
// The ANP product codes that the back office leaves for the stations: TABELA_AUXILIAR_MAIN rows
// of TIPO 'ANP', where an electronic document's fuel group finds the description of its code.

#include <QString>

// The ANP table's file in the program folder: one entry a line, þcodeþþdescriptionþ.
inline constexpr const char* ArquivoTabelaANP = "ANP.TAB";

// Replaces the ANP rows by the entries of ANP.TAB in the program folder, in one transaction, and
// renames the file ANP.TAB.OK once read (it is not read twice). Nothing happens without the file,
// without the server database, or while another station's import of the last 15 minutes is
// marked in REGS. True when rows were written.
bool ImporteCodigosANP();
