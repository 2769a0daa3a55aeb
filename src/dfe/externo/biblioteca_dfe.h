#pragma once
// The document library: what the queue, the spooler and the document builders ask of the XML of
// an NF-e or NFC-e (sign, check against the official schemas, read back, QR code, certificate).
// One implementation of our own over libxml2, xmlsec and OpenSSL; tests may install another.
// `configuracao` is the configuration text of the document's kind (lines "key=value"): it names
// the environment, the issuer, the certificate, the CSC, the folders and the layout version.
#include <QDate>
#include <QString>
#include <QStringList>

class BibliotecaDFe {
public:
    virtual ~BibliotecaDFe() = default;

    // Signs the document (enveloped XML signature of its infNFe with the issuer's A1
    // certificate); false with the reason in `erro`.
    virtual bool AssinarXML(int modelo, const QString& configuracao, const QString& xml,
                            QString& xmlAssinado, QString& erro) = 0;
    // Empty when the document is valid against the official schemas of its layout; otherwise
    // what is wrong, for the operator and the log.
    virtual QString Validar(int modelo, const QString& configuracao, int numero,
                            const QString& xml) = 0;
    // The document's data as lines "PATH=value" (for example "NFE.IDE.NNF=42"); empty when the
    // XML cannot be read.
    virtual QStringList ReturnDadosXml(const QString& xml) = 0;
    // The NFC-e QR code's text.
    virtual QString GetURLQRCode(int codigoUF, int ambiente, const QString& chaveAcesso,
                                 const QString& versaoLayout, const QString& idTokenCSC,
                                 const QString& csc, const QString& digestValue,
                                 const QString& dadosAdicionais) = 0;
    // Expiry date of the certificate with that subject name and serial number; invalid when the
    // certificate cannot be found or read.
    virtual QDate RetorneDataVencimento(const QString& nomeSujeito, const QString& numeroSerie) = 0;
    // The component's version text for model 65 or 55.
    virtual QString VersaoTecnospeed(int modelo) = 0;
};

// The library in force.
BibliotecaDFe& bibliotecaDFe();
// nullptr puts our own back; the caller keeps ownership.
void instaleBibliotecaDFe(BibliotecaDFe* biblioteca);
