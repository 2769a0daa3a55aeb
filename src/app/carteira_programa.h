#pragma once
// The digital wallet of the program: the payment screen's wallet service is the bank's client
// when the station has the wallet's settings (WC6169101.SET), else the built-in simulation.
void InstaleCarteiraDigitalPrograma();

class ServicoCarteira;
// The service the program installs (tests drive it).
ServicoCarteira& ServicoCarteiraDaEstacao();
