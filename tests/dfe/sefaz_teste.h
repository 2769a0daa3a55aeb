#pragma once
// What the tests of the simulated tax authority need on the other side of the wire: test
// certificates, an XML signer, the messages of the 4.00 services, a SOAP client over TLS with a
// client certificate, and the authority's program started and stopped as a process.
#include "support/dfe_documento_teste.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QString>
#include <QThread>
#include <QElapsedTimer>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmltree.h>

#include <cstdio>

namespace SefazTeste {

// The test authority's certificates in `pasta` (ac, sefaz, emitente), made once per folder.
inline bool GereCertificados(const QString& pasta, const QString& cnpj = QString::fromLatin1(DFeTeste::CnpjEmitente)) {
    if (QFile::exists(pasta + QStringLiteral("/emitente.pem"))) return true;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DFE_SENHA_CERTIFICADO"), QStringLiteral("teste"));
    env.insert(QStringLiteral("DFE_CHAVES_TESTE"), QStringLiteral("1"));  // the tests sign with the raw keys
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PDV_SCRIPT_CERTIFICADOS_DFE), {pasta, cnpj});
    // Key generation on a machine whose every core is busy takes minutes: the limit only catches a
    // script that hangs.
    return p.waitForFinished(300000) && p.exitCode() == 0;
}

// A certificate "<NAME>:<cnpj>" issued by the authority of `pasta`, valid from `inicioDias` to
// `fimDias` days from now (negative: in the past); key and certificate as PEM files.
inline bool EmitaCertificado(const QString& pasta, const QString& nome, const QString& cnpj, int inicioDias,
                             int fimDias) {
    auto abra = [](const QString& f, const char* modo) { return std::fopen(QFile::encodeName(f).constData(), modo); };
    FILE* fac = abra(pasta + QStringLiteral("/ac.pem"), "r");
    FILE* fchave = abra(pasta + QStringLiteral("/ac.key"), "r");
    if (!fac || !fchave) return false;
    X509* ac = PEM_read_X509(fac, nullptr, nullptr, nullptr);
    EVP_PKEY* chaveAc = PEM_read_PrivateKey(fchave, nullptr, nullptr, nullptr);
    std::fclose(fac);
    std::fclose(fchave);
    EVP_PKEY* chave = EVP_RSA_gen(2048);
    X509* c = X509_new();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), long(QDateTime::currentMSecsSinceEpoch() % 1000000000));
    X509_gmtime_adj(X509_getm_notBefore(c), long(inicioDias) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(c), long(fimDias) * 86400);
    X509_set_pubkey(c, chave);
    const QByteArray cn = (QStringLiteral("POSTO DEMONSTRACAO LTDA:") + cnpj).toUtf8();
    X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);
    X509_set_issuer_name(c, X509_get_subject_name(ac));
    X509_sign(c, chaveAc, EVP_sha256());
    FILE* fk = abra(pasta + u'/' + nome + QStringLiteral(".key"), "w");
    FILE* fc = abra(pasta + u'/' + nome + QStringLiteral(".pem"), "w");
    const bool ok = fk && fc && PEM_write_PrivateKey(fk, chave, nullptr, nullptr, 0, nullptr, nullptr) &&
                    PEM_write_X509(fc, c);
    if (fk) std::fclose(fk);
    if (fc) std::fclose(fc);
    X509_free(c);
    X509_free(ac);
    EVP_PKEY_free(chave);
    EVP_PKEY_free(chaveAc);
    return ok;
}

inline xmlNodePtr AchePorNome(xmlNodePtr no, const char* nome) {
    for (; no; no = no->next) {
        if (no->type == XML_ELEMENT_NODE && xmlStrEqual(no->name, BAD_CAST nome)) return no;
        if (xmlNodePtr f = AchePorNome(no->children, nome)) return f;
    }
    return nullptr;
}

// Signs `elemento` (by its Id) with an enveloped signature placed right after it, as the 4.00
// layout asks: C14N, RSA-SHA1, SHA-1, the certificate in KeyInfo.
inline QByteArray Assine(const QByteArray& xml, const char* elemento, const QString& chave, const QString& certificado) {
    static const bool iniciado = xmlSecInit() >= 0 && xmlSecCryptoAppInit(nullptr) >= 0 && xmlSecCryptoInit() >= 0;
    if (!iniciado) return {};
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc) return {};
    xmlNodePtr alvo = AchePorNome(xmlDocGetRootElement(doc), elemento);
    xmlChar* id = xmlGetProp(alvo, BAD_CAST "Id");
    xmlAddID(nullptr, doc, id, xmlHasProp(alvo, BAD_CAST "Id"));
    const QByteArray uri = "#" + QByteArray(reinterpret_cast<const char*>(id));
    xmlFree(id);
    xmlNodePtr sig = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
    xmlAddNextSibling(alvo, sig);
    xmlNodePtr ref = xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha1Id, nullptr,
                                                     BAD_CAST uri.constData(), nullptr);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId);
    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    xmlNodePtr x509 = xmlSecTmplKeyInfoAddX509Data(keyInfo);
    xmlSecTmplX509DataAddCertificate(x509);
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    ctx->signKey = xmlSecCryptoAppKeyLoad(QFile::encodeName(chave).constData(), xmlSecKeyDataFormatPem, nullptr,
                                          nullptr, nullptr);
    QByteArray r;
    if (ctx->signKey &&
        xmlSecCryptoAppKeyCertLoad(ctx->signKey, QFile::encodeName(certificado).constData(), xmlSecKeyDataFormatPem) >= 0 &&
        xmlSecDSigCtxSign(ctx, sig) >= 0) {
        xmlBufferPtr b = xmlBufferCreate();
        xmlNodeDump(b, doc, xmlDocGetRootElement(doc), 0, 0);
        r = QByteArray(reinterpret_cast<const char*>(xmlBufferContent(b)), xmlBufferLength(b));
        xmlBufferFree(b);
    }
    xmlSecDSigCtxDestroy(ctx);
    xmlFreeDoc(doc);
    return r;
}

// The certificate files of a signer in the test folder (emitente or one EmitaCertificado made).
struct Assinante {
    QString chave, certificado;
    static Assinante De(const QString& pasta, const QString& nome = QStringLiteral("emitente")) {
        return {pasta + u'/' + nome + QStringLiteral(".key"), pasta + u'/' + nome + QStringLiteral(".pem")};
    }
};

inline QByteArray NFCeAssinada(const DFeTeste::NFCe& d, const Assinante& a) {
    return Assine(d.xml().toUtf8(), "infNFe", a.chave, a.certificado);
}

inline QByteArray EnviNFe(const QByteArray& nfeAssinada, int sincrono = 1) {
    return "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1</idLote><indSinc>" +
           QByteArray::number(sincrono) + "</indSinc>" + nfeAssinada + "</enviNFe>";
}

inline QByteArray ConsSitNFe(const QString& chave) {
    return "<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
           "<xServ>CONSULTAR</xServ><chNFe>" + chave.toLatin1() + "</chNFe></consSitNFe>";
}

inline QByteArray ConsStatServ() {
    return "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
           "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";
}

inline QByteArray Cancelamento(const QString& chave, const QString& protocolo, const Assinante& a) {
    const QString dh = QDateTime::currentDateTime().toTimeZone(QTimeZone(-3 * 3600)).toString(Qt::ISODate);
    const QByteArray xml =
        QStringLiteral("<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1</idLote>"
                       "<evento versao=\"1.00\"><infEvento Id=\"ID110111%1%5\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
                       "<CNPJ>%2</CNPJ><chNFe>%1</chNFe><dhEvento>%3</dhEvento><tpEvento>110111</tpEvento>"
                       "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                       "<descEvento>Cancelamento</descEvento><nProt>%4</nProt>"
                       "<xJust>Cancelamento a pedido do consumidor</xJust></detEvento></infEvento></evento>"
                       "</envEvento>")
            .arg(chave, chave.mid(6, 14), dh, protocolo, QStringLiteral("01"))
            .toUtf8();
    return Assine(xml, "infEvento", a.chave, a.certificado);
}

inline QByteArray Inutilizacao(int serie, int inicio, int fim, const Assinante& a,
                               const QString& cnpj = QString::fromLatin1(DFeTeste::CnpjEmitente)) {
    const QString ano = QDate::currentDate().toString(QStringLiteral("yy"));
    const QString id = QStringLiteral("ID35") + ano + cnpj + QStringLiteral("65") +
                       QString::number(serie).rightJustified(3, u'0') + QString::number(inicio).rightJustified(9, u'0') +
                       QString::number(fim).rightJustified(9, u'0');
    const QByteArray xml =
        QStringLiteral("<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut Id=\"%1\">"
                       "<tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>%2</ano><CNPJ>%3</CNPJ><mod>65</mod>"
                       "<serie>%4</serie><nNFIni>%5</nNFIni><nNFFin>%6</nNFFin>"
                       "<xJust>Numeracao pulada por falha do sistema</xJust></infInut></inutNFe>")
            .arg(id, ano, cnpj)
            .arg(serie)
            .arg(inicio)
            .arg(fim)
            .toUtf8();
    return Assine(xml, "infInut", a.chave, a.certificado);
}

// The text of the first <campo> inside the first <dentro> (or anywhere when `dentro` is empty).
inline QString Campo(const QByteArray& xml, const char* campo, const char* dentro = nullptr) {
    QString t = QString::fromUtf8(xml);
    if (dentro) {
        const qsizetype i = t.indexOf(QStringLiteral("<%1").arg(QLatin1String(dentro)));
        if (i < 0) return {};
        t = t.mid(i);
    }
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(campo)));
    return re.match(t).captured(1);
}

struct Resposta {
    bool conectou = false;  // TLS established
    bool respondeu = false;  // a whole HTTP answer came
    int http = 0;
    QByteArray corpo;  // the HTTP body
    qint64 ms = 0;
};

// One SOAP 1.2 call on a connection of its own, with the client certificate of `cliente`
// (no certificate when its files are empty).
inline Resposta Chame(quint16 porta, const QString& pastaCertificados, const QString& servico,
                      const QByteArray& mensagem, const Assinante& cliente, int limiteMs = 10000) {
    Resposta r;
    QElapsedTimer relogio;
    relogio.start();
    QSslSocket s;
    QSslConfiguration cfg = QSslConfiguration::defaultConfiguration();
    cfg.setCaCertificates(QSslCertificate::fromPath(pastaCertificados + QStringLiteral("/ac.pem")));
    if (!cliente.certificado.isEmpty()) {
        QFile c(cliente.certificado), k(cliente.chave);
        c.open(QIODevice::ReadOnly);
        k.open(QIODevice::ReadOnly);
        cfg.setLocalCertificate(QSslCertificate(c.readAll()));
        cfg.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa));
    }
    s.setSslConfiguration(cfg);
    s.connectToHostEncrypted(QStringLiteral("127.0.0.1"), porta);
    if (!s.waitForEncrypted(5000)) return r;
    const QByteArray corpo =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><nfeDadosMsg "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/" +
        servico.toLatin1() + "\">" + mensagem + "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
    s.write("POST /ws/" + servico.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            "Content-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
            QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
    s.flush();
    QByteArray dados;
    while (relogio.elapsed() < limiteMs) {
        // The handshake is only finished once the server has checked our certificate: a refusal
        // shows as the connection closed before any answer.
        if (!s.waitForReadyRead(int(std::max<qint64>(1, limiteMs - relogio.elapsed())))) {
            if (s.state() != QAbstractSocket::ConnectedState) break;
            continue;
        }
        dados += s.readAll();
        const qsizetype fim = dados.indexOf("\r\n\r\n");
        if (fim < 0) continue;
        const QRegularExpression re(QStringLiteral("Content-Length:\\s*(\\d+)"),
                                    QRegularExpression::CaseInsensitiveOption);
        const qint64 tamanho = re.match(QString::fromLatin1(dados.left(fim))).captured(1).toLongLong();
        if (dados.size() >= fim + 4 + tamanho) {
            r.respondeu = true;
            r.http = dados.mid(9, 3).toInt();
            r.corpo = dados.mid(fim + 4, tamanho);
            break;
        }
    }
    r.conectou = !dados.isEmpty() || s.state() == QAbstractSocket::ConnectedState;
    r.ms = relogio.elapsed();
    return r;
}

// The simulated authority's program on a state folder of its own.
class Programa {
public:
    Programa(const QString& estado, const QString& certificados) : estado_(estado), certificados_(certificados) {}
    ~Programa() { pare(); }

    bool inicie() {
        p_.setProgram(QStringLiteral(PDV_SEFAZ_SIMULADA));
        p_.setArguments({QStringLiteral("--estado"), estado_, QStringLiteral("--certificados"), certificados_,
                         QStringLiteral("--esquemas"), QStringLiteral(PDV_PASTA_ESQUEMAS_DFE), QStringLiteral("--porta"),
                         QString::number(porta_)});
        p_.setProcessChannelMode(QProcess::SeparateChannels);
        p_.start();
        if (!p_.waitForStarted(5000)) return false;
        while (!p_.canReadLine())
            if (!p_.waitForReadyRead(10000)) return false;
        porta_ = quint16(p_.readLine().trimmed().toUInt());
        return porta_ != 0;
    }
    // SIGTERM and the wait for an orderly end; its exit code (-1 when it did not end so).
    int pare() {
        if (p_.state() == QProcess::NotRunning) return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
        p_.terminate();
        if (!p_.waitForFinished(10000)) {
            p_.kill();
            p_.waitForFinished(5000);
            return -1;
        }
        return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
    }
    quint16 porta() const { return porta_; }
    void roteiro(const QByteArray& texto) {
        QFile f(estado_ + QStringLiteral("/ROTEIRO.TXT"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(texto);
    }
    // The journal's answer lines (outcome not PEDIDO), split at the tabs.
    QList<QStringList> jornal() const {
        QList<QStringList> linhas;
        QFile f(estado_ + QStringLiteral("/JORNAL.TXT"));
        if (!f.open(QIODevice::ReadOnly)) return linhas;
        for (const QByteArray& l : f.readAll().split('\n')) {
            const QStringList c = QString::fromUtf8(l).split(u'\t');
            if (c.size() >= 7 && c[3] != QLatin1String("PEDIDO")) linhas << c;
        }
        return linhas;
    }

private:
    QString estado_, certificados_;
    quint16 porta_ = 0;
    QProcess p_;
};

}  // namespace SefazTeste
