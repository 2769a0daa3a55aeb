#pragma once
// The SQL server mode (/SQLSERVER): the server's window over the shrunk main form for the rest of
// the run, with the services of the areas it drives.
#include <functional>
#include <optional>

class QWidget;
class ServidorMain;
struct CondicoesServidor;

// The features of this station that switch the server's services on (its option and marker files).
CondicoesServidor CondicoesServidorEstacao();
// The server's start-up steps and cyclic services of the other areas that need nothing of this
// run but the server itself (the others are filled where their objects live, in the run below).
void InstaleServicosServidor(ServidorMain& logica);

// Builds the server, fills every hook of its start-up steps and cyclic services, then runs the
// program's check of the hooks (a value from it ends the run there with that status: the
// check-only run); else shows the server's window until it is closed with a login or the program
// is asked to stop, and returns the program's exit status.
int ExecuteServidorSQL(QWidget& principal, const std::function<std::optional<int>()>& verifiqueCosturas);
