#pragma once
// The station whose consultation settings name the host "SIMULADOR" consults our simulated
// service on the loopback, at the settings' port: its program (pdv-consulta-cheques-simulada,
// beside the till's unless programa names it) is started the first time it is needed and ends
// with the till; a till installed without it runs the service inside itself.
#include <QString>

// The host to connect to for the settings' host: 127.0.0.1 for "SIMULADOR" (the service then
// started), else the host as given.
QString HostServicoConsulta(const QString& host, int porta, const QString& programa = {});
void PareServicoConsultaSimulado();
