#pragma once
// The checkout scale on a serial port. The settings name it by model and COM number (CONFIG.INI
// section "Balanca - Configuracoes"); "Dispositivo" there may name the device that number stands
// for here: a path, or "SIMULADOR" for the station's simulated scale (pdv-ecf --balanca). The
// scale answers ENQ with STX, six characters and ETX: the weight in grams, or IIIIII (unstable),
// SSSSSS (overload), NNNNNN (negative). Anything else is not a weight.
#include "common/valor.h"

#include <QString>

inline constexpr const char* SecaoConfigBalanca = "Balanca - Configuracoes";
inline constexpr const char* ChaveModeloBalanca = "Modelo";
inline constexpr const char* ChavePortaBalanca = "Porta de comunicacao";
inline constexpr const char* ChaveDispositivoBalanca = "Dispositivo";

// Result codes of a reading, as the scale libraries answer them.
namespace RetornoBalanca {
inline constexpr int Sucesso = 1;
inline constexpr int ErroComunicacao = 0;
inline constexpr int ErroExecucao = -1;
inline constexpr int ErroParametros = -2;
inline constexpr int PesoNegativo = -33;
inline constexpr int PesoInstavel = -34;
inline constexpr int PesoExcedido = -35;
}  // namespace RetornoBalanca

// Reads the scale at COM<porta>: model 5 is the Toledo Prix 3 FIT (the port opened and closed
// around the reading), any other the Bematech scale function. The weight in kilograms, 0 unless
// the result is 1. Logged when LOGLEITURABALANCA.ON is in the program folder.
int LeituraBalanca(int porta, int modelo, Valor& peso);
// The speed of the scale port from now on (the Bematech SA-110 wants 9600).
int ConfiguraBaudRateBalanca(int velocidade);

// What six characters of a reply mean: the result code and, for 1, the weight in kilograms.
int InterpreteRespostaBalanca(const QByteArray& resposta, Valor& peso);

// The folder of the station's simulated scale (state, journal, the link to its port).
QString PastaBalancaSimulada();
// The device a COM number stands for.
QString DispositivoPortaBalanca(int porta);
// How long a reading waits for the scale's answer (tests shorten it).
void DefinaTempoLimiteBalanca(int milissegundos);
