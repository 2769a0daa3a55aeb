#include "dfe/externo/assinatura_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <xmlsec/base64.h>
#include <xmlsec/errors.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <mutex>

namespace {

bool xmlsecPronto = false;
// The last reason xmlsec gave on this thread, for the message of a failed signature.
thread_local QString ultimoErroXmlsec;

void guardeErroXmlsec(const char*, int, const char* funcao, const char* objeto, const char* assunto, int,
                      const char* msg) {
    if (!ultimoErroXmlsec.isEmpty()) return;  // the first one says what went wrong
    ultimoErroXmlsec = QString::fromUtf8(funcao ? funcao : "") + QStringLiteral(": ") +
                       QString::fromUtf8(objeto ? objeto : "") + u' ' + QString::fromUtf8(assunto ? assunto : "") +
                       u' ' + QString::fromUtf8(msg ? msg : "");
}

xmlNodePtr procureElementoAssinar(xmlNodePtr no, const xmlChar* nome) {
    for (xmlNodePtr n = no; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (xmlStrEqual(n->name, nome)) return n;
        if (xmlNodePtr achado = procureElementoAssinar(n->children, nome)) return achado;
    }
    return nullptr;
}

}  // namespace

bool InicieBibliotecasXml() {
    static std::once_flag uma;
    std::call_once(uma, [] {
        xmlInitParser();
        if (xmlSecInit() < 0) return;
        if (xmlSecCheckVersion() != 1) return;
        if (xmlSecCryptoAppInit(nullptr) < 0) return;
        if (xmlSecCryptoInit() < 0) return;
        // The authorities reject line breaks inside the base64 values.
        xmlSecBase64SetDefaultLineSize(1 << 20);
        xmlSecErrorsSetCallback(guardeErroXmlsec);
        xmlsecPronto = true;
    });
    return xmlsecPronto;
}

QString SemDeclaracaoXml(const QString& xml) {
    QString s = xml.trimmed();
    if (s.startsWith(QLatin1String("<?xml"))) {
        const qsizetype fim = s.indexOf(QLatin1String("?>"));
        if (fim >= 0) s = s.mid(fim + 2).trimmed();
    }
    return s;
}

namespace {

// The key and certificate read from their PEM once and copied for each signature: reading them is
// most of a document's signing.
struct ChaveGuardada {
    QByteArray chavePem, certificadoPem;
    xmlSecKeyPtr chave = nullptr;
};

xmlSecKeyPtr chaveAssinatura(const CertificadoA1& certificado) {
    static std::mutex trava;
    static ChaveGuardada guardada;
    std::lock_guard<std::mutex> l(trava);
    if (!guardada.chave || guardada.chavePem != certificado.chavePem ||
        guardada.certificadoPem != certificado.certificadoPem) {
        xmlSecKeyPtr nova =
            xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(certificado.chavePem.constData()),
                                         static_cast<xmlSecSize>(certificado.chavePem.size()), xmlSecKeyDataFormatPem,
                                         nullptr, nullptr, nullptr);
        if (!nova) return nullptr;
        if (xmlSecCryptoAppKeyCertLoadMemory(
                nova, reinterpret_cast<const xmlSecByte*>(certificado.certificadoPem.constData()),
                static_cast<xmlSecSize>(certificado.certificadoPem.size()), xmlSecKeyDataFormatPem) < 0) {
            xmlSecKeyDestroy(nova);
            return nullptr;
        }
        if (guardada.chave) xmlSecKeyDestroy(guardada.chave);
        guardada = ChaveGuardada{certificado.chavePem, certificado.certificadoPem, nova};
    }
    return xmlSecKeyDuplicate(guardada.chave);
}

}  // namespace

bool AssineElementoXml(const QString& xml, const QString& elemento, const CertificadoA1& certificado,
                       QString& assinado, QString& erro) {
    if (!InicieBibliotecasXml()) {
        erro = QStringLiteral("Não foi possível iniciar a biblioteca de assinatura XML.");
        return false;
    }
    if (!certificado.valido()) {
        erro = QStringLiteral("Certificado digital não carregado.");
        return false;
    }
    const QByteArray bytes = SemDeclaracaoXml(xml).toUtf8();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET);
    if (!doc || !xmlDocGetRootElement(doc)) {
        if (doc) xmlFreeDoc(doc);
        erro = QStringLiteral("XML mal formado: não foi possível assiná-lo.");
        return false;
    }
    const QByteArray nome = elemento.toUtf8();
    xmlNodePtr alvo = procureElementoAssinar(xmlDocGetRootElement(doc), reinterpret_cast<const xmlChar*>(nome.constData()));
    xmlChar* id = alvo ? xmlGetProp(alvo, BAD_CAST "Id") : nullptr;
    if (!alvo || !id || !*id) {
        if (id) xmlFree(id);
        xmlFreeDoc(doc);
        erro = QStringLiteral("Elemento ") + elemento + QStringLiteral(" com atributo Id não encontrado no XML.");
        return false;
    }
    xmlAttrPtr atributo = xmlHasProp(alvo, BAD_CAST "Id");
    xmlAddID(nullptr, doc, id, atributo);
    const QByteArray uri = QByteArray("#") + reinterpret_cast<const char*>(id);
    xmlFree(id);

    bool ok = false;
    ultimoErroXmlsec.clear();
    xmlSecDSigCtxPtr ctx = nullptr;
    xmlSecKeyPtr chave = nullptr;
    xmlNodePtr assinatura =
        xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
    do {
        if (!assinatura) break;
        xmlAddNextSibling(alvo, assinatura);
        xmlNodePtr ref = xmlSecTmplSignatureAddReference(assinatura, xmlSecTransformSha1Id, nullptr,
                                                         BAD_CAST uri.constData(), nullptr);
        if (!ref || !xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId) ||
            !xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId))
            break;
        xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(assinatura, nullptr);
        xmlNodePtr x509 = keyInfo ? xmlSecTmplKeyInfoAddX509Data(keyInfo) : nullptr;
        if (!x509 || !xmlSecTmplX509DataAddCertificate(x509)) break;
        chave = chaveAssinatura(certificado);
        if (!chave) break;
        ctx = xmlSecDSigCtxCreate(nullptr);
        if (!ctx) break;
        ctx->signKey = chave;
        chave = nullptr;  // the context owns it now
        if (xmlSecDSigCtxSign(ctx, assinatura) < 0) break;
        ok = true;
    } while (false);
    if (chave) xmlSecKeyDestroy(chave);
    if (ctx) xmlSecDSigCtxDestroy(ctx);
    if (!ok) {
        xmlFreeDoc(doc);
        erro = QStringLiteral("Falha ao assinar o XML com o certificado digital.");
        if (!ultimoErroXmlsec.isEmpty()) erro += QStringLiteral(" (") + ultimoErroXmlsec.trimmed() + u')';
        return false;
    }
    xmlChar* saida = nullptr;
    int tamanho = 0;
    xmlDocDumpMemoryEnc(doc, &saida, &tamanho, "UTF-8");
    assinado = QString::fromUtf8(reinterpret_cast<const char*>(saida), tamanho);
    xmlFree(saida);
    xmlFreeDoc(doc);
    return true;
}
