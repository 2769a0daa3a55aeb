#pragma once
// The production-spooler mode (/PROD): the kitchen's monitor over the whole screen, its cycle
// every two seconds; the program ends when the monitor closes.
class QWidget;

void MostreMonitorProducao(QWidget& principal);
