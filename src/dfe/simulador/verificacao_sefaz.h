#pragma once
// The simulated tax authority's checks of what it receives: the official schemas (libxml2) and the
// enveloped XML signature with its certificate (xmlsec and OpenSSL), trusting only one authority.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <libxml/tree.h>

#include <memory>

// A parsed XML document, freed with its owner.
struct LiberaDocXml {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocXml = std::unique_ptr<xmlDoc, LiberaDocXml>;

DocXml LeiaXmlSefaz(const QByteArray& xml);
QByteArray EscrevaXmlSefaz(xmlNodePtr no);
// First child element with that local name; nullptr when there is none.
xmlNodePtr FilhoSefaz(xmlNodePtr no, const char* nome);
// The element reached by local names from `no`, or nullptr.
xmlNodePtr CaminhoSefaz(xmlNodePtr no, std::initializer_list<const char*> nomes);
QString TextoSefaz(xmlNodePtr no);
QString TextoSefaz(xmlNodePtr no, std::initializer_list<const char*> nomes);
QString AtributoSefaz(xmlNodePtr no, const char* nome);

// The outcome of a signature check: cStat 0 when valid, else the refusal code and its text.
struct AssinaturaVerificada {
    int cStat = 0;
    QString motivo;
    QString cnpjCertificado;
    QString digestValue;
};

class VerificadorSefaz {
public:
    VerificadorSefaz(const QString& pastaEsquemas, const QString& arquivoAutoridade);
    ~VerificadorSefaz();
    VerificadorSefaz(const VerificadorSefaz&) = delete;
    VerificadorSefaz& operator=(const VerificadorSefaz&) = delete;

    // False when xmlsec or the trusted authority could not be loaded.
    bool pronto() const { return pronto_; }
    // Empty when `doc` is valid against that schema file of the folder; otherwise the errors.
    QString erroEsquema(xmlDocPtr doc, const QString& arquivoEsquema);
    // Checks the Signature that is a child of `pai`, signing the element `assinado` (its attribute
    // Id), and the certificate in its KeyInfo.
    AssinaturaVerificada verifique(xmlDocPtr doc, xmlNodePtr pai, xmlNodePtr assinado);

    // "NAME:CNPJ" in a subject's common name gives the CNPJ; empty otherwise.
    static QString CnpjDoNomeComum(const QString& nomeComum);

private:
    QString pastaEsquemas_;
    QString arquivoAutoridade_;
    bool pronto_ = false;
    QHash<QString, void*> esquemas_;  // xmlSchemaPtr by file name, parsed once
    void* gerenteChaves_ = nullptr;  // xmlSecKeysMngrPtr
    void* repositorio_ = nullptr;  // X509_STORE*
};
