#pragma once
// The tax authority's replies as the transmitter reads them: the SOAP 1.2 envelope parsed by
// libxml2 with its namespaces, the message inside nfeResultMsg taken out as a document of its own
// and checked against its official schema before anything in it is believed. Only elements of the
// NF-e namespace are read; comments, character references and CDATA are the parser's business.
// The processed documents kept for the customer (nfeProc, procEventoNFe, procInutNFe) are built
// here too, as trees, and checked against their schemas before they are stored.
#include <QString>

#include <initializer_list>
#include <memory>

struct _xmlDoc;
struct _xmlNode;

// Larger replies are refused unread: no answer of these services comes near it.
inline constexpr qsizetype TamanhoMaximoRespostaSefaz = 2 * 1024 * 1024;

inline constexpr const char* NamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

class MensagemSefaz {
public:
    // Why the reply cannot be used (not XML, not the service's SOAP reply, a fault, another
    // message, invalid against its schema); empty when it can.
    QString erro;

    explicit operator bool() const { return doc_ && erro.isEmpty(); }
    // The message's root element (retEnviNFe, retConsSitNFe...), nullptr when unusable.
    _xmlNode* raiz() const;

    // The first child element of `no` in the NF-e namespace with that local name.
    static _xmlNode* filho(_xmlNode* no, const char* nome);
    // The element reached by local names from `no` (nullptr when absent).
    static _xmlNode* caminho(_xmlNode* no, std::initializer_list<const char*> nomes);
    // The text of the element (entities and CDATA resolved, comments left out), trimmed.
    static QString texto(_xmlNode* no);
    static QString texto(_xmlNode* no, std::initializer_list<const char*> nomes) { return texto(caminho(no, nomes)); }

private:
    friend MensagemSefaz LeiaMensagemSefaz(const QString&, const QString&, const char*, const char*);
    std::shared_ptr<_xmlDoc> doc_;
};

// The message named `raiz` inside the SOAP reply of `servico` (NFeAutorizacao4...), validated
// against the schema file `esquema` of the official folder.
MensagemSefaz LeiaMensagemSefaz(const QString& resposta, const QString& servico, const char* raiz,
                                const char* esquema);

// Empty when the XML document `xml` is valid against that schema file of the official folder;
// otherwise the errors (the first few).
QString ErroEsquemaSefaz(const QString& xml, const char* esquema);

// The authorised document: nfeProc of the signed NFe and the protocol element `protNFe` taken
// from a reply, built as a tree, written as UTF-8 text and valid against procNFe_v4.00.xsd;
// false with the reason otherwise.
bool MonteNfeProcSefaz(const QString& nfeAssinada, _xmlNode* protNFe, QString& nfeProc, QString& erro);
// The cancellation's procEventoNFe (the signed event and the reply's retEvento), valid against
// procEventoCancNFe_v1.00.xsd.
bool MonteProcEventoSefaz(const QString& eventoAssinado, _xmlNode* retEvento, QString& proc, QString& erro);
// The voiding's procInutNFe (the signed request and the reply's retInutNFe), valid against
// procInutNFe_v4.00.xsd.
bool MonteProcInutSefaz(const QString& inutAssinada, _xmlNode* retInut, QString& proc, QString& erro);

// Whether the document (our own request) already carries its XML signature: a Signature of the
// XML signature namespace right under its root.
bool DocumentoAssinadoSefaz(const QString& xml);
// The access key of the document (our own request): the 44 digits of its infNFe's Id "NFe...";
// empty when it has none (placeholders not yet filled, or not an NF-e).
QString ChaveDocumentoSefaz(const QString& xml);
// The DigestValue the document's own signature holds (Signature/SignedInfo/Reference); empty when
// it is not signed. An authorisation protocol's digVal must be this value.
QString DigestDocumentoSefaz(const QString& xml);
