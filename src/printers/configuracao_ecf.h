#pragma once
// Where the fiscal printer is found on this platform. The settings give the port as a COM
// number; the section "Impressora Fiscal - Configuracoes" of CONFIG.INI may name the device that
// number stands for here ("Dispositivo"): a path such as /dev/ttyUSB0, or "SIMULADOR" for the
// simulated printer of the station. Without it COMn is /dev/ttyS(n-1).
#include <QString>

inline constexpr const char* SecaoConfigECF = "Impressora Fiscal - Configuracoes";
inline constexpr const char* ChavePortaECF = "Porta";
inline constexpr const char* ChaveDispositivoECF = "Dispositivo";
inline constexpr const char* DispositivoSimulador = "SIMULADOR";

// The folder of the station's simulated fiscal printer: its state, journal and fault switches,
// and the link to the pseudo-terminal of the serial program.
QString PastaECFSimulado();
// The device a port name such as "COM1" stands for.
QString DispositivoPortaECF(const QString& nomePorta);
// True when CONFIG.INI names the simulated printer as the fiscal printer's device.
bool DispositivoECFSimulado();
// The folder where the MP-20 FI library leaves its reply files: the program's working folder,
// which is the program folder.
QString PastaRetornoMP20();

// The BemaFI32 library's settings file "BEMAFI32.INI": the folder that holds it (the program
// folder, else the system folder of the library's installation), empty when neither does; and
// the folder where the library writes its files, the key "Path" of its section "Sistema" (the
// data folder when the key is absent).
QString PastaIniBemaFI32();
QString PastaSaidaBemaFI32(const QString& pastaIni);
// The system folder where a library's installation may leave its settings ("/etc/pdv/" unless
// set; tests point it elsewhere).
QString PastaSistemaECF();
void definaPastaSistemaECF(const QString& pasta);
