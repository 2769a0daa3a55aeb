#pragma once
// The simulated checkout scale: what is on its plate and how it misbehaves, kept in BALANCA.INI
// in its folder so that a test or the demo can change it while the scale runs as its own program
// (pdv-ecf --balanca). Every question and answer goes to JORNAL.TXT there.
#include "common/valor.h"

#include <QByteArray>
#include <QString>

struct EstadoBalancaSimulada {
    enum class Modo { Estavel, Instavel, Sobrecarga, Negativo, Silencio, Lixo };
    Valor peso;          // kilograms on the plate
    Modo modo = Modo::Estavel;
    int instavelLeituras = 0;  // the next n readings are unstable, then the weight settles
    int atrasoProximaMs = 0;   // the next answer comes this late (once)
    bool corteAntes = false;   // a cut frame goes before every answer
    bool copiaAnterior = false;  // the next answer comes right behind a copy of the one before it (once)
};

bool GraveEstadoBalancaSimulada(const QString& pasta, const EstadoBalancaSimulada& estado);
EstadoBalancaSimulada LeiaEstadoBalancaSimulada(const QString& pasta);

// The answer to the bytes received (the scale answers each ENQ); empty when it stays silent. The
// last frame sent is kept in ULTIMA.TXT for the copy a line may still hold.
// atrasoMs: how long the scale waits before it writes it.
QByteArray RespondaBalancaSimulada(const QString& pasta, const QByteArray& recebidos, int* atrasoMs = nullptr);
