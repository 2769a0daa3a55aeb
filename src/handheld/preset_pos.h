#pragma once
// Presets paid on a handheld terminal, in the automation database's VERUZID_PRESET: the module
// releases the pump for the paid amount and fills ABASTECIMENTO_ID once the fueling exists. A
// preset waits while ABASTECIMENTO_ID is 0; a paid preset is never deleted here, so a second
// payment for the same nozzle is refused while one waits.
#include "common/valor.h"

#include <QList>
#include <QString>

#include <cstdint>

class Conexao;
class Transacao;

struct PresetPOS {
    int32_t id = 0;
    int32_t vendedor = 0;
    int32_t bicoLMC = 0;
    Valor valor;
    QChar status = QLatin1Char(' ');
};

struct NovoPresetPOS {
    int32_t transacao = 0;  // the VERUZID_TRANSACOES key of its payment
    int32_t rv = 0;
    int32_t vendedor = 0;
    Valor valor;
    int32_t bicoLMC = 0;
    QString bicoHexa;
    Valor dataHora;  // the automation server's clock, program seconds
};
// Inserts the preset in the caller's transaction, keyed by the next fueling key so that the
// fueling it produces carries it; its key, or 0 when nothing was inserted (`erro` tells why).
int32_t RegistrePreset(Conexao* automacao, Transacao& t, const NovoPresetPOS& preset, QString& erro);
// The preset waiting at a nozzle (by its number); false when there is none or it cannot be read.
bool LocalizePresetPendente(Conexao* automacao, int32_t bicoLMC, PresetPOS& preset);
// The seller's waiting presets (status "?" or "A"), oldest first; false when unreadable.
bool PresetsPendentesVendedor(Conexao* automacao, int32_t vendedor, QList<PresetPOS>& presets);
// The automation server's clock as program seconds; false when unreadable.
bool DataHoraAutomacao(Conexao* automacao, Transacao& t, Valor& segundos);
