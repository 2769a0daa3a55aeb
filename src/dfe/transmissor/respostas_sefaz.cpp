#include "dfe/transmissor/respostas_sefaz.h"

#include "dfe/externo/assinatura_xml.h"
#include "dfe/externo/configuracao_dfe.h"

#include <QDir>
#include <QMutex>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <map>
#include <string>

namespace {

constexpr const char* NsSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* NsWsdlNFe = "http://www.portalfiscal.inf.br/nfe/wsdl/";
constexpr const char* NsAssinatura = "http://www.w3.org/2000/09/xmldsig#";

void liberaDocSefaz(xmlDoc* d) { xmlFreeDoc(d); }
using DocSefaz = std::unique_ptr<xmlDoc, decltype(&liberaDocSefaz)>;

void semErrosXml(void*, xmlErrorPtr) {}

void junteErroEsquemaSefaz(void* dados, xmlErrorPtr erro) {
    auto* lista = static_cast<QStringList*>(dados);
    if (!erro || !erro->message || lista->size() >= 5) return;
    QString texto = QString::fromUtf8(erro->message).trimmed();
    texto.replace(QLatin1String("{http://www.portalfiscal.inf.br/nfe}"), QString());
    lista->append(texto);
}

// Any DTD is refused: the services send none, and its entities are the known road to
// exhausting a reader.
DocSefaz leiaDocSefaz(const QByteArray& bytes, QString& erro) {
    InicieBibliotecasXml();
    DocSefaz doc(nullptr, &liberaDocSefaz);
    if (bytes.isEmpty()) {
        erro = QStringLiteral("resposta vazia");
        return doc;
    }
    if (bytes.size() > TamanhoMaximoRespostaSefaz) {
        erro = QStringLiteral("resposta de %1 bytes, acima do limite de %2").arg(bytes.size()).arg(TamanhoMaximoRespostaSefaz);
        return doc;
    }
    // libxml2 stops at a NUL byte as at the end of the text, and would take what comes before
    // it for the whole reply; no XML holds one.
    if (bytes.contains('\0')) {
        erro = QStringLiteral("resposta com caractere nulo, não é um XML bem formado");
        return doc;
    }
    xmlParserCtxtPtr ctx = xmlNewParserCtxt();
    if (!ctx) {
        erro = QStringLiteral("memória insuficiente para ler a resposta");
        return doc;
    }
    doc.reset(xmlCtxtReadMemory(ctx, bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    const xmlError* falha = xmlCtxtGetLastError(ctx);
    const QString motivo = falha && falha->message ? QString::fromUtf8(falha->message).trimmed() : QString();
    xmlFreeParserCtxt(ctx);
    if (!doc) {
        erro = QStringLiteral("resposta não é um XML bem formado") + (motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo);
        return doc;
    }
    if (doc->intSubset || doc->extSubset || !xmlDocGetRootElement(doc.get())) {
        erro = QStringLiteral("resposta com DTD ou sem elemento raiz");
        doc.reset();
    }
    return doc;
}

bool doNamespace(xmlNodePtr no, const char* ns) {
    return no && no->type == XML_ELEMENT_NODE && no->ns && no->ns->href && xmlStrEqual(no->ns->href, BAD_CAST ns);
}

xmlNodePtr filhoNs(xmlNodePtr pai, const char* ns, const char* nome) {
    if (!pai) return nullptr;
    for (xmlNodePtr f = pai->children; f; f = f->next)
        if (doNamespace(f, ns) && xmlStrEqual(f->name, BAD_CAST nome)) return f;
    return nullptr;
}

xmlNodePtr primeiroElemento(xmlNodePtr pai) {
    for (xmlNodePtr f = pai ? pai->children : nullptr; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE) return f;
    return nullptr;
}

// Schemas parsed once per process and file: the NF-e set takes longer to parse than to use.
struct EsquemasSefaz {
    QMutex trava;
    QString pasta;
    std::map<std::string, xmlSchemaPtr> porArquivo;
};
EsquemasSefaz& esquemasSefaz() {
    static EsquemasSefaz e;
    return e;
}

QString valideSefaz(xmlDocPtr doc, const char* arquivo) {
    EsquemasSefaz& e = esquemasSefaz();
    QMutexLocker trava(&e.trava);
    const QString pasta = PastaEsquemasDFe();
    if (pasta.isEmpty()) return QStringLiteral("esquemas oficiais não encontrados junto ao programa");
    if (e.pasta != pasta) {
        for (auto& [nome, esquema] : e.porArquivo) xmlSchemaFree(esquema);
        e.porArquivo.clear();
        e.pasta = pasta;
    }
    xmlSchemaPtr& esquema = e.porArquivo[arquivo];
    if (!esquema) {
        const QByteArray caminho = QFile::encodeName(QDir(pasta).filePath(QString::fromLatin1(arquivo)));
        xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(caminho.constData());
        if (pc) {
            xmlSchemaSetParserStructuredErrors(pc, semErrosXml, nullptr);
            esquema = xmlSchemaParse(pc);
            xmlSchemaFreeParserCtxt(pc);
        }
        if (!esquema) {
            e.porArquivo.erase(arquivo);
            return QStringLiteral("esquema %1 ilegível").arg(QLatin1String(arquivo));
        }
    }
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(esquema);
    if (!vc) return QStringLiteral("memória insuficiente para validar");
    QStringList erros;
    xmlSchemaSetValidStructuredErrors(vc, junteErroEsquemaSefaz, &erros);
    const int r = xmlSchemaValidateDoc(vc, doc);
    xmlSchemaFreeValidCtxt(vc);
    if (r == 0) return {};
    if (erros.isEmpty()) erros << QStringLiteral("inválido segundo %1").arg(QLatin1String(arquivo));
    return erros.join(QStringLiteral("; "));
}

QString escrevaDocSefaz(xmlDocPtr doc) {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr s = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    xmlSaveDoc(s, doc);
    xmlSaveClose(s);
    const QString r = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
                      QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer)).trimmed();
    xmlBufferFree(buffer);
    return r;
}

// `no` cloned into `doc` as the last child of `pai`; nullptr on failure. Its elements take the
// namespaces in scope at `pai` by their names, so a protocol written under a prefix is kept under
// the document's default namespace, as any other.
xmlNodePtr clone(xmlNodePtr no, xmlDocPtr doc, xmlNodePtr pai) {
    xmlNodePtr copia = nullptr;
    if (xmlDOMWrapCloneNode(nullptr, no->doc, no, &copia, doc, pai, 1, 0) != 0 || !copia) return nullptr;
    xmlAddChild(pai, copia);
    return copia;
}

// A processed document: the root `raiz` of the NF-e namespace with `versao`, the document that
// was sent (parsed from its text) and the reply's element, each copied into the new tree.
bool monteProcSefaz(const char* raiz, const char* versao, const QString& enviado, xmlNodePtr daResposta,
                    const char* esquema, QString& saida, QString& erro) {
    if (!daResposta) {
        erro = QStringLiteral("resposta sem o elemento do protocolo");
        return false;
    }
    DocSefaz original = leiaDocSefaz(SemDeclaracaoXml(enviado).toUtf8(), erro);
    if (!original) {
        erro = QStringLiteral("documento enviado ilegível: ") + erro;
        return false;
    }
    DocSefaz proc(xmlNewDoc(BAD_CAST "1.0"), &liberaDocSefaz);
    xmlNodePtr r = xmlNewDocNode(proc.get(), nullptr, BAD_CAST raiz, nullptr);
    xmlDocSetRootElement(proc.get(), r);
    xmlSetNs(r, xmlNewNs(r, BAD_CAST NamespaceNFe, nullptr));
    xmlNewProp(r, BAD_CAST "versao", BAD_CAST versao);
    // Cloned against the new root, so that each namespace in scope there is taken as it is and
    // none is invented: one more declaration above the signed element would change its canonical
    // form, and with it the signature.
    xmlNodePtr documento = clone(xmlDocGetRootElement(original.get()), proc.get(), r);
    xmlNodePtr resposta = documento ? clone(daResposta, proc.get(), r) : nullptr;
    if (!resposta) {
        erro = QStringLiteral("não foi possível copiar os elementos do documento");
        return false;
    }
    const QString invalido = valideSefaz(proc.get(), esquema);
    if (!invalido.isEmpty()) {
        erro = QString::fromLatin1(raiz) + QStringLiteral(" inválido: ") + invalido;
        return false;
    }
    saida = escrevaDocSefaz(proc.get());
    return true;
}

}  // namespace

xmlNodePtr MensagemSefaz::raiz() const { return doc_ && erro.isEmpty() ? xmlDocGetRootElement(doc_.get()) : nullptr; }

xmlNodePtr MensagemSefaz::filho(xmlNodePtr no, const char* nome) { return filhoNs(no, NamespaceNFe, nome); }

xmlNodePtr MensagemSefaz::caminho(xmlNodePtr no, std::initializer_list<const char*> nomes) {
    for (const char* nome : nomes) no = filho(no, nome);
    return no;
}

QString MensagemSefaz::texto(xmlNodePtr no) {
    if (!no) return {};
    xmlChar* t = xmlNodeGetContent(no);
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(t)).trimmed();
    xmlFree(t);
    return r;
}

MensagemSefaz LeiaMensagemSefaz(const QString& resposta, const QString& servico, const char* raiz, const char* esquema) {
    MensagemSefaz m;
    if (resposta.size() > TamanhoMaximoRespostaSefaz) {
        m.erro = QStringLiteral("resposta acima do limite de %1 bytes").arg(TamanhoMaximoRespostaSefaz);
        return m;
    }
    DocSefaz envelope = leiaDocSefaz(SemDeclaracaoXml(resposta).toUtf8(), m.erro);
    if (!envelope) return m;
    xmlNodePtr env = xmlDocGetRootElement(envelope.get());
    if (!doNamespace(env, NsSoap12) || !xmlStrEqual(env->name, BAD_CAST "Envelope")) {
        m.erro = QStringLiteral("resposta não é um envelope SOAP 1.2");
        return m;
    }
    xmlNodePtr corpo = filhoNs(env, NsSoap12, "Body");
    if (xmlNodePtr falha = filhoNs(corpo, NsSoap12, "Fault")) {
        xmlChar* t = xmlNodeGetContent(filhoNs(falha, NsSoap12, "Reason") ? filhoNs(falha, NsSoap12, "Reason") : falha);
        m.erro = QStringLiteral("falha SOAP: ") + QString::fromUtf8(reinterpret_cast<const char*>(t)).simplified().left(200);
        xmlFree(t);
        return m;
    }
    const QByteArray nsServico = QByteArray(NsWsdlNFe) + servico.toUtf8();
    xmlNodePtr resultado = filhoNs(corpo, nsServico.constData(), "nfeResultMsg");
    xmlNodePtr mensagem = primeiroElemento(resultado);
    if (!resultado || !doNamespace(mensagem, NamespaceNFe) || !xmlStrEqual(mensagem->name, BAD_CAST raiz)) {
        m.erro = QStringLiteral("resposta sem %1 em nfeResultMsg do serviço %2").arg(QLatin1String(raiz), servico);
        return m;
    }
    // The message alone, with the namespaces it uses declared on it: the envelope's are no part
    // of it, and its schema sees it as the authority wrote it.
    DocSefaz doc(xmlNewDoc(BAD_CAST "1.0"), &liberaDocSefaz);
    xmlNodePtr copia = nullptr;
    if (xmlDOMWrapCloneNode(nullptr, envelope.get(), mensagem, &copia, doc.get(), nullptr, 1, 0) != 0 || !copia) {
        m.erro = QStringLiteral("não foi possível copiar a mensagem da resposta");
        return m;
    }
    xmlDocSetRootElement(doc.get(), copia);
    const QString invalido = valideSefaz(doc.get(), esquema);
    if (!invalido.isEmpty()) {
        m.erro = QString::fromLatin1(raiz) + QStringLiteral(" fora do esquema oficial: ") + invalido;
        return m;
    }
    m.doc_ = std::shared_ptr<xmlDoc>(doc.release(), &liberaDocSefaz);
    return m;
}

QString ErroEsquemaSefaz(const QString& xml, const char* esquema) {
    QString erro;
    DocSefaz doc = leiaDocSefaz(SemDeclaracaoXml(xml).toUtf8(), erro);
    if (!doc) return erro;
    return valideSefaz(doc.get(), esquema);
}

bool MonteNfeProcSefaz(const QString& nfeAssinada, xmlNodePtr protNFe, QString& nfeProc, QString& erro) {
    return monteProcSefaz("nfeProc", "4.00", nfeAssinada, protNFe, "procNFe_v4.00.xsd", nfeProc, erro);
}

bool MonteProcEventoSefaz(const QString& eventoAssinado, xmlNodePtr retEvento, QString& proc, QString& erro) {
    return monteProcSefaz("procEventoNFe", "1.00", eventoAssinado, retEvento, "procEventoCancNFe_v1.00.xsd", proc, erro);
}

bool MonteProcInutSefaz(const QString& inutAssinada, xmlNodePtr retInut, QString& proc, QString& erro) {
    return monteProcSefaz("procInutNFe", "4.00", inutAssinada, retInut, "procInutNFe_v4.00.xsd", proc, erro);
}

bool DocumentoAssinadoSefaz(const QString& xml) {
    QString erro;
    DocSefaz doc = leiaDocSefaz(SemDeclaracaoXml(xml).toUtf8(), erro);
    return doc && filhoNs(xmlDocGetRootElement(doc.get()), NsAssinatura, "Signature");
}

QString DigestDocumentoSefaz(const QString& xml) {
    QString erro;
    DocSefaz doc = leiaDocSefaz(SemDeclaracaoXml(xml).toUtf8(), erro);
    xmlNodePtr assinatura = doc ? filhoNs(xmlDocGetRootElement(doc.get()), NsAssinatura, "Signature") : nullptr;
    xmlNodePtr digest = filhoNs(filhoNs(filhoNs(assinatura, NsAssinatura, "SignedInfo"), NsAssinatura, "Reference"),
                                NsAssinatura, "DigestValue");
    if (!digest) return {};
    xmlChar* t = xmlNodeGetContent(digest);
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(t)).trimmed();
    xmlFree(t);
    return texto;
}

QString ChaveDocumentoSefaz(const QString& xml) {
    QString erro;
    DocSefaz doc = leiaDocSefaz(SemDeclaracaoXml(xml).toUtf8(), erro);
    xmlNodePtr inf = doc ? filhoNs(xmlDocGetRootElement(doc.get()), NamespaceNFe, "infNFe") : nullptr;
    if (!inf) return {};
    xmlChar* id = xmlGetNoNsProp(inf, BAD_CAST "Id");
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(id));
    xmlFree(id);
    if (texto.size() != 47 || !texto.startsWith(QLatin1String("NFe"))) return {};
    for (const QChar c : QStringView(texto).mid(3))
        if (!c.isDigit() || c.unicode() > '9') return {};
    return texto.mid(3);
}
