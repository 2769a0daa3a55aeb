#pragma once
// The SQL server mode (/SQLSERVER): the server's window over the shrunk main form for the rest of
// the run.
#include <functional>
#include <optional>

class TfrmMain;

// Builds the server, fills every hook of its start-up steps and cyclic services, then runs the
// program's check of the hooks (a value from it ends the run there with that status: the
// check-only run); else shows the server's window until it is closed with a login or the program
// is asked to stop, and returns the program's exit status.
int ExecuteServidorSQL(TfrmMain& principal, const std::function<std::optional<int>()>& verifiqueCosturas);
