#pragma once
// The promotions partner (ScannTech): its library started with the sales screen and shut with
// it, asked for the promotional discounts of a SAT sale before its payment, and the discounts of
// the issued coupon stored with its access key. Nothing happens unless the integration is on and
// the till issues CF-e on a SAT.
#include <QString>
#include <QStringList>

class BibliotecaMarketplace;

// The folder "ScannTech" under the program folder, with its separator at the end.
QString PastaScannTech();
// The integration's flag of the start: the marker SCANNTECH.ON in the program folder and the back
// office's general options saying "OP91_INTEGRACAO_SCANNTECH_ATIVA=T". With it on, the folder is
// made when missing and the library's "config.xml" written from the options.
bool IntegracaoScannTechConfigurada(const QString& pastaPrograma, const QStringList& opcoesGerais);
// The library's settings file from the general options; false when it could not be written.
bool ScannTech_GraveConfiguracao(const QStringList& opcoesGerais);

// The library of this run (loaded when first started).
BibliotecaMarketplace& bibliotecaMarketplace();

void ScannTech_Inicialize();
void ScannTech_Finalize();
// The library answered 0 to its start and was not shut since.
bool ScannTech_Iniciada();
// The library's answer to the sale's CF-e XML, asked up to three times while it answers a
// bracketed failure; empty when the integration is off.
void ScannTech_ConsulteDescontos(const QString& xml, QString& resposta);
// The discount lines of the issued coupon stored under its access key, each in its own
// transaction, until the first failure. Always false, as callers expect of it.
bool ScannTech_GraveDescontos(const QStringList& linhas, const QString& chaveAcesso);
