#pragma once
// The EAD record of a legal file checked by the openssl program alone: the public key built from
// the modulus, the signature recovered with PKCS #1 type 1 padding, and the MD5 of every byte
// before the EAD line computed by openssl too. Nothing of the program's own signer is used.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QCryptographicHash>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

inline bool RodeOpenSSL(const QStringList& argumentos, QString* erro) {
    QProcess p;
    p.start(QStringLiteral("openssl"), argumentos);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (erro) *erro = QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

// True when the file's last line is an EAD record that openssl verifies under the modulus.
inline bool EADVerificadoPorOpenSSL(const QString& arquivo, const QString& moduloHex, QString* erro = nullptr) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray tudo = f.readAll();
    while (tudo.endsWith('\n') || tudo.endsWith('\r')) tudo.chop(1);
    const qsizetype inicio = tudo.lastIndexOf('\n') + 1;
    const QByteArray linhaEAD = tudo.mid(inicio);
    if (!linhaEAD.startsWith("EAD") || linhaEAD.size() != 3 + 256) {
        if (erro) *erro = QStringLiteral("sem registro EAD");
        return false;
    }
    QTemporaryDir dir;
    const QString d = dir.path() + '/';
    const auto grave = [&](const char* nome, const QByteArray& bytes) {
        QFile s(d + QLatin1String(nome));
        return s.open(QIODevice::WriteOnly) && s.write(bytes) == bytes.size();
    };
    if (!grave("conteudo.bin", tudo.left(inicio)) || !grave("assinatura.bin", QByteArray::fromHex(linhaEAD.mid(3))) ||
        !grave("chave.cnf", "asn1=SEQUENCE:chave\n[chave]\nn=INTEGER:0x" + moduloHex.toLatin1() + "\ne=INTEGER:65537\n"))
        return false;
    if (!RodeOpenSSL({"asn1parse", "-genconf", d + "chave.cnf", "-out", d + "chave.der", "-noout"}, erro) ||
        !RodeOpenSSL({"rsa", "-RSAPublicKey_in", "-inform", "DER", "-in", d + "chave.der", "-pubout", "-out", d + "chave.pem"},
                     erro) ||
        !RodeOpenSSL({"pkeyutl", "-verifyrecover", "-pubin", "-inkey", d + "chave.pem", "-in", d + "assinatura.bin",
                      "-pkeyopt", "rsa_padding_mode:pkcs1", "-out", d + "recuperado.bin"},
                     erro) ||
        !RodeOpenSSL({"dgst", "-md5", "-binary", "-out", d + "md5.bin", d + "conteudo.bin"}, erro))
        return false;
    QFile a(d + "recuperado.bin"), b(d + "md5.bin");
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) return false;
    const QByteArray recuperado = a.readAll(), md5 = b.readAll();
    if (recuperado != md5 && erro)
        *erro = QStringLiteral("assinatura traz %1, o conteúdo tem MD5 %2")
                    .arg(QString::fromLatin1(recuperado.toHex()), QString::fromLatin1(md5.toHex()));
    return md5.size() == 16 && recuperado == md5;
}

// The same check through OpenSSL's library, without the program.
inline bool EADConfereOpenSSL(const QString& arquivo, const QString& moduloHex) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray tudo = f.readAll();
    QByteArray corpo = tudo;
    if (corpo.endsWith("\r\n")) corpo.chop(2);
    const qsizetype inicio = corpo.lastIndexOf('\n') + 1;
    const QByteArray linha = corpo.mid(inicio);
    if (!linha.startsWith("EAD") || linha.size() != 3 + 256) return false;
    const QByteArray assinatura = QByteArray::fromHex(linha.mid(3));
    const QByteArray resumo = QCryptographicHash::hash(tudo.left(inicio), QCryptographicHash::Md5);
    BIGNUM* n = nullptr;
    BN_hex2bn(&n, moduloHex.toLatin1().constData());
    BIGNUM* e = BN_new();
    BN_set_word(e, 65537);
    OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
    OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, n);
    OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, e);
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(bld);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY* chave = nullptr;
    bool ok = EVP_PKEY_fromdata_init(ctx) > 0 && EVP_PKEY_fromdata(ctx, &chave, EVP_PKEY_PUBLIC_KEY, params) > 0;
    QByteArray recuperado(512, '\0');
    size_t tamanho = size_t(recuperado.size());
    EVP_PKEY_CTX* vctx = ok ? EVP_PKEY_CTX_new(chave, nullptr) : nullptr;
    ok = ok && EVP_PKEY_verify_recover_init(vctx) > 0 && EVP_PKEY_CTX_set_rsa_padding(vctx, RSA_PKCS1_PADDING) > 0 &&
         EVP_PKEY_verify_recover(vctx, reinterpret_cast<unsigned char*>(recuperado.data()), &tamanho,
                                 reinterpret_cast<const unsigned char*>(assinatura.constData()), size_t(assinatura.size())) > 0;
    if (ok) recuperado.truncate(qsizetype(tamanho));
    EVP_PKEY_CTX_free(vctx);
    EVP_PKEY_free(chave);
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(bld);
    BN_free(n);
    BN_free(e);
    return ok && recuperado == resumo;
}
