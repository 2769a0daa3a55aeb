#pragma once
// The SAT's status as the PDV server's panel shows it: the operational status fields over their
// defaults, the operation state, the CF-e waiting for transmission.
#include <QString>
#include <QStringList>

struct DadosDFe;
struct EstadoSAT;

// The 28 fields of the operational status, each default kept where the device gave none.
QStringList SAT_CamposStatus(const QStringList& lista, int codigo);
// "DESBLOQUEADO" ... "BLOQUEIO PARA DESATIVAÇÃO"; "(N/D)" for an empty field; `anterior` for
// another number.
QString SAT_TextoEstadoOperacao(const QString& campo, const QString& anterior);
// How many CF-e wait for transmission, from the first and last keys waiting.
int SAT_QuantidadePendente(const QString& primeira, const QString& ultima);
// The battery gauge of a level text: "ALT..." 100 % lime, "BAI..." 30 % red, else 60 % yellow.
void SAT_NivelBateria(const QString& nivel, int& percentual, QString& cor);
// One status query into the panel's state (a device that does not answer leaves the defaults);
// the serial also becomes the station's SAT serial. A device clock more than 60 s from the
// computer's is marked and restarts the clock guard, and above 300 s the operator is told to
// correct the computer's date and time. The oldest CF-e waiting is looked up once per number.
void SAT_AtualizeStatusServidor(EstadoSAT& sat);
// The newest DFE_MAIN row of an access key (its digits); false when there is none.
bool LocalizeDFePorChave(const QString& chave, DadosDFe& dados);
// The diagnostic dump: the reply code in a box, then the settings (the activation code masked)
// and the device's answer, as the lines written to "SAT_CHECKSTATUS_EQUIPAMENTO.TXT" in the
// program folder.
QStringList SAT_DiagnosticoEquipamento();
// A memory size as the SAT tells it ("512 MB", "2 GB", "100") in bytes, as a plain number; an
// unknown unit leaves the number as it is.
QString ConvertaTamanhoParaBytes(const QString& tamanho);
