#pragma once
// The expiry of the certificate that signs the NFC-e: the PDV server reads it once a day and
// keeps it in REGS; the spooler and the tills read it there before signing and warn in time.
#include <QString>

// The server's daily check (NFC-e mode only; true elsewhere): false when the certificate has
// expired or its date cannot be read.
bool VerifiqueCertificadoServidor();
// The issuer's check against the date the server `servidor` stored. False means the document
// must not be signed and `mensagem` says why; a notice within 30 days is given in `mensagem`
// too (shown when `dialogo`). `doisDias`: the last days' notice names them.
bool VerifiqueValidadeDoCertificadoDigital(const QString& servidor, bool dialogo, bool doisDias, QString& mensagem);
