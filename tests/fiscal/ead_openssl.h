#pragma once
// The EAD record of a legal file checked with OpenSSL alone: the last line "EAD" + 256 hex
// digits is the RSA signature (PKCS #1 type 1, e = 65537) of the bare MD5 of every byte before
// that line, under the program's public modulus.
#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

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
