#pragma once
// The loyalty programmes of a station as the kill and power-cut tests of the closing run them:
// the tables Dotz and ClubPetro write, the customer of Lumbrex card 123 (who is the ClubPetro
// service's customer by CPF), the programmes switched on in a till, and an operator's answers to
// their dialogs registering that customer.
#include <QString>

class QDialog;

namespace FidelidadeTeste {

// The tables the Dotz and the ClubPetro steps write, in the server database (ClubPetro's only when
// missing).
void CrieTabelasDotz();
void CrieTabelasClubPetro();
// The station's side, in the test before the tills run: the tables and the customers.
void PrepareEstacaoFidelidade(const QString& pastaEstacao);
// The folder of the simulated ClubPetro service (its customers, the points it was sent).
QString PastaServicoClubPetro(const QString& pastaEstacao);
// In a till: Lumbrex, Dotz and ClubPetro on, the ClubPetro service's pace made nothing.
void LigueProgramasFidelidade();
// The dialog of one of the three programmes answered registering the customer: its result in
// resultado; false when the dialog is none of them.
bool RegistreNoDialogo(QDialog& d, const QString& nome, int& resultado);

}  // namespace FidelidadeTeste
