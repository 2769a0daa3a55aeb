#pragma once
// The production-spooler mode (/PROD): the kitchen's monitor over the whole screen, its cycle
// every two seconds; the program ends when the monitor closes.
class QWidget;

void MostreMonitorProducao(QWidget& principal);

// The print-server mode (/SERVERIMP): the kitchen requisitions of the open accounts printed every
// two seconds, each ticket on the printer of its products' route; no monitor is loaded.
void InicieRequisicoesServidorImpressao(QWidget& principal);
