#pragma once
// The customer e-mail of the demonstration station: the back office's e-mail options naming our
// mail relay on the loopback (STARTTLS, a login of its own), and that relay started with the
// station's PDV server. CONFIG.INI section "E-mail - Simulador": "SMTP=SIMULADOR" starts it,
// "Porta=" its port. Its mails, journal and switches are DATA/SMTP_SIMULADO/ (smtp_simulado.h);
// its certificate, made at each start, is DATA/SMTP_CA.PEM, which the server trusts.
#include <QString>

// Both files of the station folder, each made only when missing; false when one was not written.
bool CrieEmailDemo(const QString& pasta);
QString PastaSMTPSimulado();

// With the setting on: starts pdv-smtp-simulado (beside the running program, or `programa`) and
// waits until it listens; true when it runs or is not asked for.
bool IniciarSMTPSimulado(const QString& programa = QString());
void PararSMTPSimulado();
