#include "dfe/simulador/verificacao_sefaz.h"

#include <QDir>
#include <QFile>

#include <libxml/parser.h>
#include <libxml/valid.h>
#include <libxml/xmlschemas.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

namespace {

constexpr const char* NsAssinatura = "http://www.w3.org/2000/09/xmldsig#";

void JunteErroEsquemaSefaz(void* destino, const xmlError* erro) {
    auto* texto = static_cast<QString*>(destino);
    if (!texto->isEmpty()) *texto += u'\n';
    *texto += QString::fromUtf8(erro->message).trimmed();
    if (erro->line > 0) *texto += QStringLiteral(" (linha %1)").arg(erro->line);
}

// xmlsec once per process; its errors go nowhere (the journal tells the outcome).
bool IniciaXmlsecSefaz() {
    static const bool iniciado = [] {
        xmlSecErrorsDefaultCallbackEnableOutput(0);
        return xmlSecInit() >= 0 && xmlSecCryptoAppInit(nullptr) >= 0 && xmlSecCryptoInit() >= 0;
    }();
    return iniciado;
}

}  // namespace

DocXml LeiaXmlSefaz(const QByteArray& xml) {
    return DocXml(xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

QByteArray EscrevaXmlSefaz(xmlNodePtr no) {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, no->doc, no, 0, 0);
    QByteArray r(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return r;
}

xmlNodePtr FilhoSefaz(xmlNodePtr no, const char* nome) {
    if (!no) return nullptr;
    for (xmlNodePtr f = no->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE && xmlStrEqual(f->name, BAD_CAST nome)) return f;
    return nullptr;
}

xmlNodePtr CaminhoSefaz(xmlNodePtr no, std::initializer_list<const char*> nomes) {
    for (const char* nome : nomes) no = FilhoSefaz(no, nome);
    return no;
}

QString TextoSefaz(xmlNodePtr no) {
    if (!no) return {};
    xmlChar* t = xmlNodeGetContent(no);
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return r;
}

QString TextoSefaz(xmlNodePtr no, std::initializer_list<const char*> nomes) {
    return TextoSefaz(CaminhoSefaz(no, nomes));
}

QString AtributoSefaz(xmlNodePtr no, const char* nome) {
    if (!no) return {};
    xmlChar* t = xmlGetProp(no, BAD_CAST nome);
    const QString r = t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
    xmlFree(t);
    return r;
}

VerificadorSefaz::VerificadorSefaz(const QString& pastaEsquemas, const QString& arquivoAutoridade)
    : pastaEsquemas_(pastaEsquemas), arquivoAutoridade_(arquivoAutoridade) {
    if (!IniciaXmlsecSefaz()) return;
    const QByteArray ac = QFile::encodeName(arquivoAutoridade);
    xmlSecKeysMngrPtr gerente = xmlSecKeysMngrCreate();
    if (!gerente) return;
    gerenteChaves_ = gerente;
    if (xmlSecCryptoAppDefaultKeysMngrInit(gerente) < 0 ||
        xmlSecCryptoAppKeysMngrCertLoad(gerente, ac.constData(), xmlSecKeyDataFormatPem,
                                        xmlSecKeyDataTypeTrusted) < 0)
        return;
    X509_STORE* repositorio = X509_STORE_new();
    repositorio_ = repositorio;
    if (X509_STORE_load_locations(repositorio, ac.constData(), nullptr) != 1) return;
    pronto_ = true;
}

VerificadorSefaz::~VerificadorSefaz() {
    for (void* e : std::as_const(esquemas_)) xmlSchemaFree(static_cast<xmlSchemaPtr>(e));
    if (gerenteChaves_) xmlSecKeysMngrDestroy(static_cast<xmlSecKeysMngrPtr>(gerenteChaves_));
    if (repositorio_) X509_STORE_free(static_cast<X509_STORE*>(repositorio_));
}

QString VerificadorSefaz::erroEsquema(xmlDocPtr doc, const QString& arquivoEsquema) {
    xmlSchemaPtr esquema = static_cast<xmlSchemaPtr>(esquemas_.value(arquivoEsquema));
    if (!esquema) {
        const QByteArray caminho = QFile::encodeName(QDir(pastaEsquemas_).filePath(arquivoEsquema));
        xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt(caminho.constData());
        if (ctx) esquema = xmlSchemaParse(ctx);
        xmlSchemaFreeParserCtxt(ctx);
        if (!esquema) return QStringLiteral("esquema %1 ilegivel").arg(arquivoEsquema);
        esquemas_.insert(arquivoEsquema, esquema);
    }
    QString erros;
    xmlSchemaValidCtxtPtr ctx = xmlSchemaNewValidCtxt(esquema);
    xmlSchemaSetValidStructuredErrors(ctx, [](void* d, xmlErrorPtr e) { JunteErroEsquemaSefaz(d, e); },
                                      &erros);
    const int r = xmlSchemaValidateDoc(ctx, doc);
    xmlSchemaFreeValidCtxt(ctx);
    if (r != 0 && erros.isEmpty()) erros = QStringLiteral("documento invalido");
    return erros;
}

QString VerificadorSefaz::CnpjDoNomeComum(const QString& nomeComum) {
    const QString cnpj = nomeComum.section(u':', -1);
    if (nomeComum.indexOf(u':') < 0 || cnpj.size() != 14) return {};
    for (QChar c : cnpj)
        if (!c.isDigit()) return {};
    return cnpj;
}

AssinaturaVerificada VerificadorSefaz::verifique(xmlDocPtr doc, xmlNodePtr pai, xmlNodePtr assinado) {
    AssinaturaVerificada r;
    auto recuse = [&r](int cStat, const char* motivo) {
        r.cStat = cStat;
        r.motivo = QString::fromUtf8(motivo);
        return r;
    };
    xmlNodePtr assinatura = xmlSecFindChild(pai, BAD_CAST "Signature", BAD_CAST NsAssinatura);
    if (!assinatura || !pronto_) return recuse(298, "Rejeição: Assinatura difere do padrão do Sistema");
    const QString id = AtributoSefaz(assinado, "Id");
    xmlNodePtr info = FilhoSefaz(assinatura, "SignedInfo");
    xmlNodePtr referencia = FilhoSefaz(info, "Reference");
    // One reference, to the signed element, with the layout's algorithms.
    int referencias = 0;
    for (xmlNodePtr f = info ? info->children : nullptr; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE && xmlStrEqual(f->name, BAD_CAST "Reference")) ++referencias;
    if (id.isEmpty() || referencias != 1 || AtributoSefaz(referencia, "URI") != u'#' + id ||
        AtributoSefaz(FilhoSefaz(info, "SignatureMethod"), "Algorithm") !=
            QLatin1String("http://www.w3.org/2000/09/xmldsig#rsa-sha1") ||
        AtributoSefaz(FilhoSefaz(referencia, "DigestMethod"), "Algorithm") !=
            QLatin1String("http://www.w3.org/2000/09/xmldsig#sha1"))
        return recuse(298, "Rejeição: Assinatura difere do padrão do Sistema");
    r.digestValue = TextoSefaz(referencia, {"DigestValue"}).trimmed();

    const QByteArray der = QByteArray::fromBase64(
        TextoSefaz(assinatura, {"KeyInfo", "X509Data", "X509Certificate"}).toLatin1());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    X509* certificado = der.isEmpty() ? nullptr : d2i_X509(nullptr, &p, long(der.size()));
    if (!certificado) return recuse(290, "Rejeição: Certificado Assinatura inválido");
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    X509_STORE_CTX_init(ctx, static_cast<X509_STORE*>(repositorio_), certificado, nullptr);
    const bool cadeia = X509_verify_cert(ctx) == 1;
    const int erroCadeia = X509_STORE_CTX_get_error(ctx);
    X509_STORE_CTX_free(ctx);
    char nome[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(certificado), NID_commonName, nome, sizeof nome);
    X509_free(certificado);
    if (!cadeia) {
        if (erroCadeia == X509_V_ERR_CERT_HAS_EXPIRED || erroCadeia == X509_V_ERR_CERT_NOT_YET_VALID)
            return recuse(291, "Rejeição: Certificado Assinatura Data Validade");
        if (erroCadeia == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY ||
            erroCadeia == X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT ||
            erroCadeia == X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN)
            return recuse(295, "Rejeição: Certificado Raiz difere dos Válidos");
        return recuse(293, "Rejeição: Certificado Assinatura - erro Cadeia de Certificação");
    }
    r.cnpjCertificado = CnpjDoNomeComum(QString::fromUtf8(nome));
    if (r.cnpjCertificado.isEmpty()) return recuse(292, "Rejeição: Certificado Assinatura sem CNPJ");

    // The signed element must be found by its Id, as the reference names it.
    xmlAttrPtr atributo = xmlHasProp(assinado, BAD_CAST "Id");
    const QByteArray idUtf8 = id.toUtf8();
    if (!xmlGetID(doc, BAD_CAST idUtf8.constData())) xmlAddID(nullptr, doc, BAD_CAST idUtf8.constData(), atributo);
    xmlSecDSigCtxPtr dsig = xmlSecDSigCtxCreate(static_cast<xmlSecKeysMngrPtr>(gerenteChaves_));
    dsig->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
    const bool valida = xmlSecDSigCtxVerify(dsig, assinatura) >= 0 &&
                        dsig->status == xmlSecDSigStatusSucceeded;
    xmlSecDSigCtxDestroy(dsig);
    if (!valida) return recuse(297, "Rejeição: Assinatura difere do calculado");
    return r;
}
