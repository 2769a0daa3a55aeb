#pragma once
// The simulated checkout scale of a station: when CONFIG.INI names it ("Dispositivo=SIMULADOR" in
// "Balanca - Configuracoes"), its program (pdv-ecf --balanca) is started with the till on the
// configured COM number and stopped with it.
#include <QString>

// False when it could not be started; true when there is nothing to start.
bool IniciarBalancaSimulada(const QString& programa = {});
void PararBalancaSimulada();
