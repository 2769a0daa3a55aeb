#pragma once
// What the start-up reads before it talks to the automation: whether the station's pumps are
// read by several boards (CONFIG.INI, "QEVO_MultiplasAutomacoes=S" in the pump-reading section)
// and the Sem Parar toll-tag options of the back office (WC6169078.PEMU) that the module learns
// at registration.
#include <QString>
#include <QStringList>

struct ConfigComandosAutomacao;

// The Sem Parar options of the option file's lines into the commands' settings.
void AplicaOpcoesSemParar(const QStringList& linhas, ConfigComandosAutomacao& c);
// Both from the station's files into configComandosAutomacao().
void CarregueOpcoesAutomacao();
