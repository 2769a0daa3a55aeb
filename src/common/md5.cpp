#include "common/md5.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>

namespace {

using Contexto = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

Contexto novoContexto() {
    Contexto ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) ctx.reset();
    return ctx;
}

QByteArray finalize(EVP_MD_CTX* ctx) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_DigestFinal_ex(ctx, md, &n) != 1) return {};
    return QByteArray(reinterpret_cast<const char*>(md), int(n)).toHex();
}

}  // namespace

namespace Md5 {

QByteArray deBytes(QByteArrayView bytes) {
    Contexto ctx = novoContexto();
    if (!ctx || EVP_DigestUpdate(ctx.get(), bytes.data(), size_t(bytes.size())) != 1) return {};
    return finalize(ctx.get());
}

std::optional<QByteArray> deArquivo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    Contexto ctx = novoContexto();
    if (!ctx) return std::nullopt;
    char bloco[65536];
    qint64 lidos;
    while ((lidos = f.read(bloco, sizeof bloco)) > 0) {
        if (EVP_DigestUpdate(ctx.get(), bloco, size_t(lidos)) != 1) return std::nullopt;
    }
    if (lidos < 0) return std::nullopt;
    QByteArray hex = finalize(ctx.get());
    if (hex.isEmpty()) return std::nullopt;
    return hex;
}

}  // namespace Md5
