#pragma once
// The enveloped XML signature of the fiscal documents and their messages: over the element
// carrying the Id (infNFe, infEvento, infInut), C14N, RSA-SHA1 with SHA-1 digest, the signer's
// certificate in KeyInfo; the Signature goes right after the signed element, inside its parent.
#include "dfe/externo/certificado_dfe.h"

#include <QString>

// libxml2 and xmlsec set up once for the whole process, whichever thread asks first.
bool InicieBibliotecasXml();

// Signs the first element named `elemento` (local name) of `xml`; false with the reason.
bool AssineElementoXml(const QString& xml, const QString& elemento, const CertificadoA1& certificado,
                       QString& assinado, QString& erro);

// The XML declaration removed, for embedding a document inside another.
QString SemDeclaracaoXml(const QString& xml);
