#pragma once
// The automatic measurement of a list of tanks through the tank-gauge link, one after the other,
// optionally adding the litres of the tank's pending fuelings; one result line per tank:
// "þtankþþvolumeþ" or "þtankþþERRO:codeþ".
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Litres of the pending fuelings of the tank's nozzles (0 when they cannot be read).
Valor VolumeAbastecimentosPendentesDoTanque(int32_t tanque);
// The distinct LMC tanks of the live nozzles, ascending.
QList<int32_t> TanquesDosBicos();

// The run's logic (window TfrmMedicaoTanques_Executando).
class MedicaoTanquesExecutando {
public:
    QStringList ListaTanques;
    bool DescontarPendentes = false;
    QString Status, LastResp;
    int TanquesLidos = 0;

    std::function<int(int32_t tanque, QStringList& linhas)> meca;
    std::function<Valor(int32_t tanque)> pendentes = VolumeAbastecimentosPendentesDoTanque;
    // The pause that lets the operator read each result.
    std::function<void(int ms)> pausa;
    std::function<void()> mudou;

    MedicaoTanquesExecutando();
    // Replaces each line of ListaTanques by its result line.
    void ExecuteMedicoes();
};

class TfrmMedicaoTanques_Executando {
public:
    static constexpr const char* NomeForma = "TfrmMedicaoTanques_Executando";
    // The result lines of the tanks; false when the window closed before the run, or when no
    // tank at all was read (the lines then carry only errors, and the caller offers the dipstick).
    static bool Execute(const QStringList& tanques, QStringList& resultado, bool descontarPendentes);
};
