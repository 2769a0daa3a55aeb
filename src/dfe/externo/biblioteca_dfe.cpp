#include "dfe/externo/biblioteca_dfe.h"

#include "dfe/externo/assinatura_xml.h"
#include "dfe/externo/certificado_dfe.h"
#include "dfe/externo/configuracao_dfe.h"
#include "dfe/externo/servidores_sefaz.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMutex>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

namespace {

constexpr const char* VersaoBibliotecaDFe = "PDV-DFe 4.00.1";

// The parsed schema set is kept for the process; parsing it takes longer than a validation.
struct EsquemaNFe {
    QMutex trava;
    QString pasta;
    xmlSchemaPtr esquema = nullptr;
};

EsquemaNFe& esquemaNFe() {
    static EsquemaNFe e;
    return e;
}

void acumuleErroEsquema(void* dados, const xmlError* erro) {
    auto* lista = static_cast<QStringList*>(dados);
    if (!erro || !erro->message || lista->size() >= 10) return;
    QString texto = QString::fromUtf8(erro->message).trimmed();
    // The namespace in braces makes the operator's message unreadable.
    texto.replace(QLatin1String("{http://www.portalfiscal.inf.br/nfe}"), QString());
    texto.replace(QLatin1String("{http://www.w3.org/2000/09/xmldsig#}"), QString());
    if (erro->line > 0) texto = QStringLiteral("linha %1: ").arg(erro->line) + texto;
    lista->append(texto);
}

void ignoreErroXml(void*, const xmlError*) {}

xmlDocPtr leiaXmlDFe(const QString& xml) {
    InicieBibliotecasXml();
    const QByteArray bytes = SemDeclaracaoXml(xml).toUtf8();
    if (bytes.isEmpty()) return nullptr;
    xmlSetStructuredErrorFunc(nullptr, reinterpret_cast<xmlStructuredErrorFunc>(ignoreErroXml));
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (doc && !xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        return nullptr;
    }
    return doc;
}

QString nomeLocal(xmlNodePtr n) { return QString::fromUtf8(reinterpret_cast<const char*>(n->name)); }

xmlNodePtr filhoDFe(xmlNodePtr pai, const char* nome) {
    for (xmlNodePtr n = pai ? pai->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST nome)) return n;
    return nullptr;
}

bool soTexto(xmlNodePtr n) {
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) return false;
    return true;
}

void listeAtributos(xmlNodePtr n, const QString& caminho, QStringList& linhas) {
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
        linhas << caminho + u'.' + QString::fromUtf8(reinterpret_cast<const char*>(a->name)).toUpper() + u'=' +
                      QString::fromUtf8(reinterpret_cast<const char*>(v));
        xmlFree(v);
    }
}

// Leaves as "PATH=value"; the attributes of an element with children as "PATH.ATTR=value".
void listeFolhas(xmlNodePtr no, const QString& caminho, QStringList& linhas) {
    for (xmlNodePtr n = no ? no->children : nullptr; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        const QString aqui = caminho + u'.' + nomeLocal(n).toUpper();
        if (soTexto(n)) {
            xmlChar* v = xmlNodeGetContent(n);
            linhas << aqui + u'=' + QString::fromUtf8(reinterpret_cast<const char*>(v)).trimmed();
            xmlFree(v);
        } else {
            listeAtributos(n, aqui, linhas);
            listeFolhas(n, aqui, linhas);
        }
    }
}

// One element under `caminhoPai`: a leaf as its line, otherwise its attributes and leaves.
void listeNo(xmlNodePtr n, const QString& caminhoPai, QStringList& linhas) {
    const QString aqui = caminhoPai + u'.' + nomeLocal(n).toUpper();
    if (soTexto(n)) {
        xmlChar* v = xmlNodeGetContent(n);
        linhas << aqui + u'=' + QString::fromUtf8(reinterpret_cast<const char*>(v)).trimmed();
        xmlFree(v);
        return;
    }
    listeAtributos(n, aqui, linhas);
    listeFolhas(n, aqui, linhas);
}

QString textoFilhoDFe(xmlNodePtr pai, const char* nome) {
    xmlNodePtr n = filhoDFe(pai, nome);
    if (!n) return {};
    xmlChar* v = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(v)).trimmed();
    xmlFree(v);
    return s;
}

// The receipts read an item as the block from its "NFE.DET.PROD.NITEM=" line to its
// "NFE.DET.PROD.INFADPROD=" line, the payments without their detPag level, and the issuer's
// and the consumer's CNPJ or CPF under one name.
void listeNFe(xmlNodePtr nfe, QStringList& linhas) {
    xmlNodePtr inf = filhoDFe(nfe, "infNFe");
    if (!inf) return;
    listeAtributos(inf, QStringLiteral("NFE.INFNFE"), linhas);
    for (xmlNodePtr n = inf->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (xmlStrEqual(n->name, BAD_CAST "det")) {
            xmlChar* item = xmlGetProp(n, BAD_CAST "nItem");
            linhas << QStringLiteral("NFE.DET.PROD.NITEM=") + QString::fromUtf8(reinterpret_cast<const char*>(item));
            xmlFree(item);
            for (xmlNodePtr c = n->children; c; c = c->next)
                if (c->type == XML_ELEMENT_NODE && !xmlStrEqual(c->name, BAD_CAST "infAdProd"))
                    listeNo(c, QStringLiteral("NFE.DET"), linhas);
            linhas << QStringLiteral("NFE.DET.PROD.INFADPROD=") + textoFilhoDFe(n, "infAdProd");
        } else if (xmlStrEqual(n->name, BAD_CAST "pag")) {
            for (xmlNodePtr c = n->children; c; c = c->next) {
                if (c->type != XML_ELEMENT_NODE) continue;
                if (xmlStrEqual(c->name, BAD_CAST "detPag")) listeFolhas(c, QStringLiteral("NFE.PAG"), linhas);
                else listeNo(c, QStringLiteral("NFE.PAG"), linhas);
            }
        } else {
            const qsizetype antes = linhas.size();
            listeNo(n, QStringLiteral("NFE"), linhas);
            if (xmlStrEqual(n->name, BAD_CAST "emit") || xmlStrEqual(n->name, BAD_CAST "dest")) {
                const QString prefixo = QStringLiteral("NFE.") + nomeLocal(n).toUpper() + u'.';
                for (qsizetype i = antes; i < linhas.size(); ++i)
                    for (const char* doc : {"CNPJ=", "CPF="})
                        if (linhas[i].startsWith(prefixo + QLatin1String(doc)))
                            linhas[i] = prefixo + QStringLiteral("CNPJCPF=") + linhas[i].mid(prefixo.size() + qstrlen(doc));
            }
        }
    }
    if (xmlNodePtr supl = filhoDFe(nfe, "infNFeSupl")) listeFolhas(supl, QStringLiteral("NFE.INFNFESUPL"), linhas);
    if (xmlNodePtr sig = filhoDFe(nfe, "Signature")) {
        xmlNodePtr ref = filhoDFe(filhoDFe(sig, "SignedInfo"), "Reference");
        if (filhoDFe(ref, "DigestValue"))
            linhas << QStringLiteral("NFE.SIGNATURE.DIGESTVALUE=") + textoFilhoDFe(ref, "DigestValue");
    }
}

QString escapeXmlDFe(QString s) {
    return s.replace(u'&', QLatin1String("&amp;")).replace(u'<', QLatin1String("&lt;")).replace(u'>', QLatin1String("&gt;"));
}

QString hexMaiusculo(const QByteArray& b) { return QString::fromLatin1(b.toHex()).toUpper(); }

QString valorLinha(const QString& dados, const QString& chave) { return ValorConfiguracaoDFe(dados, chave); }

class BibliotecaPropria final : public BibliotecaDFe {
public:
    bool AssinarXML(int modelo, const QString& configuracao, const QString& xml, QString& xmlAssinado,
                    QString& erro) override {
        std::shared_ptr<const CertificadoA1> cert;
        if (!CertificadoA1Guardado(PastaCertificadosDFe(PastaEstacaoDFe()),
                                   ValorConfiguracaoDFe(configuracao, QStringLiteral("NomeCertificado")), QString(),
                                   cert, erro))
            return false;
        if (!AssineElementoXml(xml, QStringLiteral("infNFe"), *cert, xmlAssinado, erro)) return false;
        if (modelo == 65) xmlAssinado = acrescenteInfNFeSupl(configuracao, xmlAssinado);
        return true;
    }

    QString Validar(int modelo, const QString&, int numero, const QString& xml) override {
        const QString documento = (modelo == 55 ? QStringLiteral("NF-e ") : QStringLiteral("NFC-e ")) +
                                  QString::number(numero) + QStringLiteral(": ");
        xmlDocPtr doc = leiaXmlDFe(xml);
        if (!doc) return documento + QStringLiteral("XML mal formado.");
        xmlNodePtr raiz = xmlDocGetRootElement(doc);
        QString problema;
        if (nomeLocal(raiz) != QLatin1String("NFe")) {
            problema = QStringLiteral("o XML não é uma NF-e/NFC-e (elemento raiz ") + nomeLocal(raiz) + u')';
        } else if (!filhoDFe(raiz, "Signature")) {
            problema = QStringLiteral("o XML não está assinado.");
        } else {
            problema = valideEsquema(doc);
        }
        xmlFreeDoc(doc);
        return problema.isEmpty() ? QString() : documento + problema;
    }

    QStringList ReturnDadosXml(const QString& xml) override {
        xmlDocPtr doc = leiaXmlDFe(xml);
        if (!doc) return {};
        QStringList linhas;
        xmlNodePtr raiz = xmlDocGetRootElement(doc);
        const QString nome = nomeLocal(raiz);
        if (nome == QLatin1String("NFe")) {
            listeNFe(raiz, linhas);
        } else if (nome == QLatin1String("nfeProc")) {
            listeAtributos(raiz, QStringLiteral("NFE.PROCNFE"), linhas);
            listeNFe(filhoDFe(raiz, "NFe"), linhas);
            if (xmlNodePtr inf = filhoDFe(filhoDFe(raiz, "protNFe"), "infProt"))
                listeFolhas(inf, QStringLiteral("NFE.PROCNFE"), linhas);
        } else {
            const QString caminho = nome.toUpper();
            listeAtributos(raiz, caminho, linhas);
            listeFolhas(raiz, caminho, linhas);
        }
        xmlFreeDoc(doc);
        return linhas;
    }

    // `dadosAdicionais`: lines "key=value": "dhEmi=" (issue time, ISO) and "vNF=" (total as in
    // the document) for an off-line document; "URLQRCode=" the address, or "ArquivoServidores="
    // the server list that gives it for the UF.
    QString GetURLQRCode(int codigoUF, int ambiente, const QString& chaveAcesso, const QString&,
                         const QString& idTokenCSC, const QString& csc, const QString& digestValue,
                         const QString& dadosAdicionais) override {
        const QString chave = chaveAcesso.trimmed();
        if (chave.size() != 44 || csc.trimmed().isEmpty()) return {};
        QString url = valorLinha(dadosAdicionais, QStringLiteral("URLQRCode")).trimmed();
        if (url.isEmpty()) {
            ServidoresSefaz servidores;
            QString erro;
            if (servidores.carregue(valorLinha(dadosAdicionais, QStringLiteral("ArquivoServidores")), erro))
                url = servidores.url(QString::number(codigoUF), QStringLiteral("QRCode"));
        }
        if (url.isEmpty()) return {};
        QString idCsc = idTokenCSC.trimmed();
        while (idCsc.size() > 1 && idCsc.startsWith(u'0')) idCsc.remove(0, 1);
        QString parametros = chave + QStringLiteral("|2|") + QString::number(ambiente);
        if (chave.at(34) == u'9') {
            // Off-line: the day of issue, the total and the signature's digest travel in the code.
            const QString dhEmi = valorLinha(dadosAdicionais, QStringLiteral("dhEmi")).trimmed();
            const QString vNF = valorLinha(dadosAdicionais, QStringLiteral("vNF")).trimmed();
            if (dhEmi.size() < 10 || vNF.isEmpty() || digestValue.trimmed().isEmpty()) return {};
            parametros += u'|' + dhEmi.mid(8, 2) + u'|' + vNF + u'|' +
                          hexMaiusculo(digestValue.trimmed().toLatin1()) + u'|' + idCsc;
        } else {
            parametros += u'|' + idCsc;
        }
        const QByteArray hash =
            QCryptographicHash::hash((parametros + csc.trimmed()).toUtf8(), QCryptographicHash::Sha1);
        return url + (url.contains(u'?') ? QStringLiteral("&p=") : QStringLiteral("?p=")) + parametros + u'|' +
               hexMaiusculo(hash);
    }

    QDate RetorneDataVencimento(const QString& nomeSujeito, const QString& numeroSerie) override {
        CertificadoA1 cert;
        QString erro;
        if (!CarregueCertificadoA1(PastaCertificadosDFe(PastaEstacaoDFe()), nomeSujeito, numeroSerie, cert, erro))
            return {};
        return cert.validoAte.date();
    }

    QString VersaoTecnospeed(int modelo) override {
        return QString::fromLatin1(VersaoBibliotecaDFe) + QStringLiteral(" (%1)").arg(modelo == 55 ? 55 : 65);
    }

private:
    // The NFC-e's QR code and consultation address go outside the signed part, after it: the
    // off-line code carries the signature's digest. Without a CSC or an address for the UF the
    // document stays as signed.
    QString acrescenteInfNFeSupl(const QString& configuracao, const QString& assinado) {
        const qsizetype posicao = assinado.indexOf(QLatin1String("<Signature"));
        if (posicao < 0 || assinado.contains(QLatin1String("<infNFeSupl>"))) return assinado;
        // Our own signed document: each value read is the first element of its name, read where
        // it stands rather than through a listing of the whole document (the longer the sale, the
        // dearer that was).
        const auto elemento = [&](QLatin1String nome) {
            const QString abre = u'<' + nome + u'>';
            const qsizetype a = assinado.indexOf(abre);
            if (a < 0) return QString();
            const qsizetype b = assinado.indexOf(QLatin1String("</") + nome + u'>', a);
            return b < 0 ? QString() : assinado.mid(a + abre.size(), b - a - abre.size()).trimmed();
        };
        QString chave;
        if (const qsizetype inf = assinado.indexOf(QLatin1String("<infNFe")); inf >= 0) {
            const qsizetype id = assinado.indexOf(QLatin1String("Id=\""), inf);
            const qsizetype fim = id < 0 ? -1 : assinado.indexOf(u'"', id + 4);
            if (fim > 0 && id < assinado.indexOf(u'>', inf)) chave = assinado.mid(id + 4, fim - id - 4).mid(3);
        }
        const int ambiente = elemento(QLatin1String("tpAmb")).toInt();
        const QString servidores = ValorConfiguracaoDFe(
            configuracao, ambiente == 1 ? QStringLiteral("ArquivoServidoresProd") : QStringLiteral("ArquivoServidoresHom"));
        const QString uf = ValorConfiguracaoDFe(configuracao, QStringLiteral("UF")).trimmed().toUpper();
        const QString adicionais = QStringLiteral("ArquivoServidores=") + servidores + QStringLiteral("\r\ndhEmi=") +
                                   elemento(QLatin1String("dhEmi")) + QStringLiteral("\r\nvNF=") +
                                   elemento(QLatin1String("vNF"));
        const QString qr = GetURLQRCode(CodigoUFServidores(uf), ambiente, chave, QStringLiteral("4.00"),
                                        ValorConfiguracaoDFe(configuracao, QStringLiteral("CFG_NFCe_Cliente_IdToken")),
                                        ValorConfiguracaoDFe(configuracao, QStringLiteral("CFG_NFCe_Cliente_CSC")),
                                        elemento(QLatin1String("DigestValue")), adicionais);
        if (qr.isEmpty()) return assinado;
        ServidoresSefaz lista;
        QString erro;
        QString consulta = lista.carregue(servidores, erro) ? lista.url(uf, QStringLiteral("URLChave")) : QString();
        if (consulta.size() < 21) consulta = EnderecoConsultaNFCe(uf, ambiente);
        if (consulta.size() < 21) return assinado;
        QString supl = QStringLiteral("<infNFeSupl><qrCode>") + escapeXmlDFe(qr) + QStringLiteral("</qrCode><urlChave>") +
                       escapeXmlDFe(consulta) + QStringLiteral("</urlChave></infNFeSupl>");
        QString r = assinado;
        r.insert(posicao, supl);
        return r;
    }

    static QString valideEsquema(xmlDocPtr doc) {
        EsquemaNFe& e = esquemaNFe();
        QMutexLocker trava(&e.trava);
        const QString pasta = PastaEsquemasDFe();
        if (pasta.isEmpty()) return QStringLiteral("esquemas oficiais (nfe_v4.00.xsd) não encontrados junto ao programa.");
        if (!e.esquema || e.pasta != pasta) {
            if (e.esquema) xmlSchemaFree(e.esquema);
            e.esquema = nullptr;
            const QByteArray arquivo = QDir(pasta).filePath(QStringLiteral("nfe_v4.00.xsd")).toUtf8();
            xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(arquivo.constData());
            xmlSchemaSetParserStructuredErrors(pc, reinterpret_cast<xmlStructuredErrorFunc>(ignoreErroXml), nullptr);
            e.esquema = xmlSchemaParse(pc);
            xmlSchemaFreeParserCtxt(pc);
            e.pasta = pasta;
            if (!e.esquema) return QStringLiteral("não foi possível ler os esquemas oficiais em ") + pasta;
        }
        xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(e.esquema);
        QStringList erros;
        xmlSchemaSetValidStructuredErrors(vc, reinterpret_cast<xmlStructuredErrorFunc>(acumuleErroEsquema), &erros);
        const int r = xmlSchemaValidateDoc(vc, doc);
        xmlSchemaFreeValidCtxt(vc);
        if (r == 0) return {};
        if (erros.isEmpty()) erros << QStringLiteral("documento inválido segundo os esquemas oficiais.");
        return erros.join(QStringLiteral("; "));
    }
};

BibliotecaPropria propria;
BibliotecaDFe* instalada = nullptr;

}  // namespace

BibliotecaDFe& bibliotecaDFe() { return instalada ? *instalada : propria; }
void instaleBibliotecaDFe(BibliotecaDFe* biblioteca) { instalada = biblioteca; }
