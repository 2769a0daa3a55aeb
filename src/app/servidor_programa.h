#pragma once
// The SQL server mode (/SQLSERVER): the server's window over the shrunk main form for the rest of
// the run.
class TfrmMain;

// Shows the server's window until it is closed with a login or the program is asked to stop;
// returns the program's exit status.
int ExecuteServidorSQL(TfrmMain& principal);
