#pragma once
// The demo station's food settings: the tables a pre-sale terminal may open accounts on.
#include <QString>
#include <QStringList>

bool CrieFoodDemo(const QString& pasta);

// The kitchen of the demo in food mode: the home page's products routed to the kitchen printer on
// the loopback (the simulated receipt printer, through IMPRESSORAS.INI) and to the production
// screen of this machine.
inline constexpr const char* EnderecoCozinhaDemo = "127.0.0.1";
bool CrieCozinhaDemo(const QString& pasta);
// The order-pad microterminals of the demo: family 0 on our simulator with its panel.
inline constexpr int PortaMicroterminaisDemo = 7311;
bool CrieMicroterminaisDemo(const QString& pasta);
// What to do on the demo in food mode, as the station guide prints it.
QStringList GuiaCozinhaDemo();
