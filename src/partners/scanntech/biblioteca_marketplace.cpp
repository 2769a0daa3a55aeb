#include "partners/scanntech/biblioteca_marketplace.h"

#include <QLibrary>

BibliotecaMarketplace::BibliotecaMarketplace() = default;
// The library stays mapped: an answer it handed out may still be read.
BibliotecaMarketplace::~BibliotecaMarketplace() = default;

bool BibliotecaMarketplace::carregue(const QString& arquivo, QString* erro) {
    lib_ = std::make_unique<QLibrary>(arquivo);
    if (lib_->load()) return true;
    if (erro) *erro = lib_->errorString();
    lib_.reset();
    return false;
}

bool BibliotecaMarketplace::carregada() const { return lib_ && lib_->isLoaded(); }

void* BibliotecaMarketplace::entrada(const char* nome) {
    return carregada() ? reinterpret_cast<void*>(lib_->resolve(nome)) : nullptr;
}

int BibliotecaMarketplace::MarketplaceInitialize(const QByteArray& config) {
    auto f = reinterpret_cast<int (*)(const char*)>(entrada("MarketplaceInitialize"));
    return f ? f(config.constData()) : -1;
}

QByteArray BibliotecaMarketplace::MarketplacePreAnaliseXml(const QByteArray& xml) {
    auto f = reinterpret_cast<const char* (*)(const char*)>(entrada("MarketplacePreAnaliseXml"));
    if (!f) return {};
    const char* r = f(xml.constData());
    // Bounded: the answer is a peer's.
    return r ? QByteArray(r, int(qstrnlen(r, 1 << 20))) : QByteArray();
}

int BibliotecaMarketplace::MarketplaceShutdown() {
    auto f = reinterpret_cast<int (*)()>(entrada("MarketplaceShutdown"));
    return f ? f() : -1;
}
