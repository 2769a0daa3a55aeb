#pragma once
// The station's master user password (CONFIG.INI "Sistema - Configuracoes Gerais", "SenhaMaster",
// kept scrambled): what the nozzle registry's Ctrl+Alt+A and the shift's totalizer implantation ask
// before they go on.
#include <QString>

// The password in clear; empty when none is set or it does not unscramble.
QString SenhaMaster();
// The password asked under the title; true when typed right, and when the station sets none.
bool ConfirmeSenhaMaster(const QString& titulo);
