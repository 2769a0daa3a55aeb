#include "server/pdvserver/comandos_servidor.h"

bool AtendaComandos() { return false; }
QString ExecuteComandoServidor(const QString&) { return {}; }
void AtualizeListaPDVs(GradePDVs&) {}
QString ReturnDescricaoStatusPDV(int) { return {}; }
