#pragma once
// The station whose consultation settings name the host "SIMULADOR" consults our simulated
// service on the loopback: its program (pdv-consulta-cheques-simulada,
// beside the till's unless programa names it) is started the first time it is needed and ends
// with the till; a till installed without it runs the service inside itself.
#include <QString>

// Where to connect for the settings' host and port: the host and port as given, or for
// "SIMULADOR" 127.0.0.1 and the port our service listens on (the settings' port when it is free,
// else one the system gives: another program holding it is never consulted in its place). An
// empty host when the service could not be started.
struct EnderecoConsulta {
    QString host;
    int porta = 0;
};
EnderecoConsulta EnderecoServicoConsulta(const QString& host, int porta, const QString& programa = {});
void PareServicoConsultaSimulado();
