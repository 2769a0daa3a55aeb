#pragma once
// The ANP product codes that the back office leaves for the stations: TABELA_AUXILIAR_MAIN rows
// of TIPO 'ANP', where an electronic document's fuel group finds the description of its code.

#include <QString>

#include <functional>

// The ANP table's file in the program folder: one entry a line, þcodeþþdescriptionþ.
inline constexpr const char* ArquivoTabelaANP = "ANP.TAB";
// The back office's ANP codes: check-lined, lines ciphered (þcodeþþdescriptionþ once deciphered).
inline constexpr const char* ArquivoCadastroANP = "CADANP.PEMU";

// What the data update's screen shows of the import.
struct AvisosCodigosANP {
    std::function<void()> semCadastro;            // CADANP.PEMU gave nothing
    std::function<void(int entradas)> contagem;   // the entries about to be written
};

// Replaces the ANP rows in one transaction by the entries of CADANP.PEMU (a copy of the share
// folder that passes its check moves to the data folder first, where it is read at every run),
// else by those of ANP.TAB in the program folder, renamed ANP.TAB.OK once read (it is not read
// twice). Nothing happens in food mode, without entries, without the server database, or while
// another station's import of the last 15 minutes is marked in REGS. True when rows were written.
bool ImporteCodigosANP(const QString& pastaShare, const AvisosCodigosANP& avisos = {});
// The same from the station's share folder.
bool ImporteCodigosANP();
