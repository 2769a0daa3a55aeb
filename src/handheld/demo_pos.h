#pragma once
// The demo station serves handheld terminals through our bridge stand-in on this machine.
#include <QString>

// The bridge's address the demo names (pdv-ponte-pos-simulada listening on its port).
inline constexpr char EnderecoPonteDemo[] = "http://127.0.0.1:8077/";
inline constexpr int PortaPonteDemo = 8077;
// The forms (record index and back-office code) of the sales left to the terminals.
inline constexpr int FormaDemoPOSDebito = 21, FormaDemoPOSCredito = 22;

// Adds to the back office's options what they lack of the terminals' service: the bridge's
// address, the default card forms and the two forms of the sales left to the terminals.
bool CrieTerminaisDemo(const QString& pastaEstacao);
