#include "dfe/externo/certificado_dfe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <map>
#include <mutex>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

namespace {

QByteArray conteudoBio(BIO* bio) {
    char* dados = nullptr;
    const long n = BIO_get_mem_data(bio, &dados);
    return n > 0 ? QByteArray(dados, static_cast<qsizetype>(n)) : QByteArray();
}

QString sujeitoUmaLinha(X509* x) {
    BIO* bio = BIO_new(BIO_s_mem());
    X509_NAME_print_ex(bio, X509_get_subject_name(x), 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB);
    const QString s = QString::fromUtf8(conteudoBio(bio));
    BIO_free(bio);
    return s;
}

QString nomeComumCertificado(X509* x) {
    X509_NAME* nome = X509_get_subject_name(x);
    const int pos = X509_NAME_get_index_by_NID(nome, NID_commonName, -1);
    if (pos < 0) return {};
    ASN1_STRING* dado = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, pos));
    unsigned char* utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, dado);
    if (n < 0) return {};
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    return s;
}

QDateTime dataAsn1(const ASN1_TIME* t) {
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return {};
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                     QTime(tm.tm_hour, tm.tm_min, tm.tm_sec), Qt::UTC);
}

QString serieHex(X509* x) {
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(x), nullptr);
    if (!bn) return {};
    char* hex = BN_bn2hex(bn);
    const QString s = QString::fromLatin1(hex).toUpper();
    OPENSSL_free(hex);
    BN_free(bn);
    return s;
}

QString semZerosEsquerda(QString s) {
    s = s.trimmed().toUpper().remove(u':').remove(u' ');
    while (s.size() > 1 && s.startsWith(u'0')) s.remove(0, 1);
    return s;
}

}  // namespace

QByteArray SenhaCertificadoA1(const QString& arquivoPfx) {
    const QFileInfo pfx(arquivoPfx);
    const QString arquivoSenha = pfx.dir().filePath(pfx.completeBaseName() + QStringLiteral(".senha"));
    QFile f(arquivoSenha);
    if (f.exists()) {
        // A password file others can read protects nothing: refuse it rather than use it.
        const auto outros = QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if ((f.permissions() & outros) || !f.open(QIODevice::ReadOnly)) return {};
        QByteArray linha = f.readLine();
        while (linha.endsWith('\n') || linha.endsWith('\r')) linha.chop(1);
        return linha;
    }
    return qgetenv("DFE_SENHA_CERTIFICADO");
}

bool AbraPkcs12(const QString& arquivoPfx, const QByteArray& senha, CertificadoA1& certificado) {
    QFile f(arquivoPfx);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    BIO* bio = BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size()));
    PKCS12* p12 = d2i_PKCS12_bio(bio, nullptr);
    BIO_free(bio);
    if (!p12) return false;
    EVP_PKEY* chave = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* outros = nullptr;
    const QByteArray senhaZ = senha + QByteArray(1, '\0');
    const bool aberto = PKCS12_parse(p12, senhaZ.constData(), &chave, &cert, &outros) == 1;
    PKCS12_free(p12);
    sk_X509_pop_free(outros, X509_free);
    if (!aberto || !chave || !cert) {
        EVP_PKEY_free(chave);
        X509_free(cert);
        return false;
    }
    BIO* pemCert = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(pemCert, cert);
    BIO* pemChave = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(pemChave, chave, nullptr, nullptr, 0, nullptr, nullptr);
    certificado.arquivo = arquivoPfx;
    certificado.sujeito = sujeitoUmaLinha(cert);
    certificado.numeroSerie = serieHex(cert);
    certificado.validoAte = dataAsn1(X509_get0_notAfter(cert));
    certificado.certificadoPem = conteudoBio(pemCert);
    certificado.chavePem = conteudoBio(pemChave);
    certificado.pkcs12 = bytes;
    certificado.senha = senha;
    BIO_free(pemCert);
    BIO_free(pemChave);
    EVP_PKEY_free(chave);
    X509_free(cert);
    return true;
}

bool CarregueCertificadoA1(const QString& pasta, const QString& nomeSujeito, const QString& numeroSerie,
                           CertificadoA1& certificado, QString& erro) {
    const QString procurado = nomeSujeito.trimmed();
    if (procurado.isEmpty()) {
        erro = QStringLiteral("Nome do certificado digital não configurado.");
        return false;
    }
    const QStringList arquivos =
        QDir(pasta).entryList({QStringLiteral("*.pfx"), QStringLiteral("*.p12"), QStringLiteral("*.PFX"),
                               QStringLiteral("*.P12")},
                              QDir::Files, QDir::Name);
    bool achou = false;
    int semAbrir = 0;
    for (const QString& nome : arquivos) {
        const QString arquivo = QDir(pasta).filePath(nome);
        CertificadoA1 lido;
        if (!AbraPkcs12(arquivo, SenhaCertificadoA1(arquivo), lido)) {
            ++semAbrir;
            continue;
        }
        // The subject is compared in its one-line form and by its common name alone.
        BIO* bio = BIO_new_mem_buf(lido.certificadoPem.constData(), static_cast<int>(lido.certificadoPem.size()));
        X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        const QString cn = x ? nomeComumCertificado(x) : QString();
        X509_free(x);
        const bool nomeConfere = lido.sujeito.compare(procurado, Qt::CaseInsensitive) == 0 ||
                                 cn.trimmed().compare(procurado, Qt::CaseInsensitive) == 0;
        if (!nomeConfere) continue;
        if (!numeroSerie.trimmed().isEmpty() && semZerosEsquerda(numeroSerie) != semZerosEsquerda(lido.numeroSerie))
            continue;
        if (!achou || lido.validoAte > certificado.validoAte) certificado = lido;
        achou = true;
    }
    if (!achou) {
        erro = QStringLiteral("Certificado digital \"") + procurado + QStringLiteral("\" não encontrado em ") + pasta;
        if (semAbrir > 0)
            erro += QStringLiteral(" (%1 arquivo(s) de certificado não puderam ser abertos: senha ausente ou incorreta)")
                        .arg(semAbrir);
        return false;
    }
    return true;
}

namespace {

// What the folder's certificates are made of now: a changed, added or removed file (or password)
// gives another text.
QByteArray retratoPastaCertificados(const QString& pasta) {
    QByteArray r = qgetenv("DFE_SENHA_CERTIFICADO");
    const QFileInfoList arquivos = QDir(pasta).entryInfoList(
        {QStringLiteral("*.pfx"), QStringLiteral("*.p12"), QStringLiteral("*.PFX"), QStringLiteral("*.P12"),
         QStringLiteral("*.senha")},
        QDir::Files, QDir::Name);
    for (const QFileInfo& f : arquivos)
        r += '\n' + f.fileName().toUtf8() + '|' + QByteArray::number(f.size()) + '|' +
             QByteArray::number(f.lastModified().toMSecsSinceEpoch()) + '|' +
             QByteArray::number(f.metadataChangeTime().toMSecsSinceEpoch());
    return r;
}

struct CertificadoGuardado {
    QByteArray retrato;
    std::shared_ptr<const CertificadoA1> certificado;
};

}  // namespace

bool CertificadoA1Guardado(const QString& pasta, const QString& nomeSujeito, const QString& numeroSerie,
                           std::shared_ptr<const CertificadoA1>& certificado, QString& erro) {
    static std::mutex trava;
    static std::map<QString, CertificadoGuardado> guardados;
    const QString chave = pasta + QChar(0) + nomeSujeito.trimmed() + QChar(0) + numeroSerie.trimmed();
    const QByteArray retrato = retratoPastaCertificados(pasta);
    {
        std::lock_guard<std::mutex> l(trava);
        const auto it = guardados.find(chave);
        if (it != guardados.end() && it->second.retrato == retrato) {
            certificado = it->second.certificado;
            return true;
        }
    }
    auto lido = std::make_shared<CertificadoA1>();
    if (!CarregueCertificadoA1(pasta, nomeSujeito, numeroSerie, *lido, erro)) {
        std::lock_guard<std::mutex> l(trava);
        guardados.erase(chave);
        return false;
    }
    certificado = lido;
    std::lock_guard<std::mutex> l(trava);
    guardados[chave] = CertificadoGuardado{retrato, lido};
    return true;
}
