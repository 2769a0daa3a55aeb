#pragma once
// The issuer's A1 certificate (PKCS#12) of the station's certificate folder, found by its subject
// name (the rule is in servidores_sefaz.h). The key stays in memory only while the object lives.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

struct CertificadoA1 {
    QString arquivo;        // the .pfx it came from
    QString sujeito;        // one-line subject
    QString numeroSerie;    // hexadecimal, upper case
    QDateTime validoAte;    // UTC
    QByteArray certificadoPem;
    QByteArray chavePem;    // unencrypted PEM of the private key; never logged
    QByteArray pkcs12;      // the file's bytes
    QByteArray senha;       // the PKCS#12 password; never logged

    bool valido() const { return !certificadoPem.isEmpty() && !chavePem.isEmpty(); }
};

// Loads the certificate whose subject matches `nomeSujeito` (and `numeroSerie`, when given) from
// `pasta`; false with the reason when none is found or none can be opened.
bool CarregueCertificadoA1(const QString& pasta, const QString& nomeSujeito, const QString& numeroSerie,
                           CertificadoA1& certificado, QString& erro);

// The same, kept between calls: found again only when the folder's certificate or password
// files changed (names, sizes, change times) or the password of the environment did, so that
// signing a document does not open the PKCS#12 each time. Safe from any thread; a failure is not
// kept.
bool CertificadoA1Guardado(const QString& pasta, const QString& nomeSujeito, const QString& numeroSerie,
                           std::shared_ptr<const CertificadoA1>& certificado, QString& erro);

// The password of a PKCS#12 file by the folder's rule; empty when none is found.
QByteArray SenhaCertificadoA1(const QString& arquivoPfx);

// Opens one PKCS#12 file with its password; false when it cannot be read.
bool AbraPkcs12(const QString& arquivoPfx, const QByteArray& senha, CertificadoA1& certificado);
