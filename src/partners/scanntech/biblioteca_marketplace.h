#pragma once
// The promotions partner's library: loaded by name at run time ("marketplace" in the program
// folder, else beside the program, where our simulated one is built), each entry bound at its
// call. It takes and answers zero-terminated 8-bit texts; an answer is copied at once.
#include <QByteArray>
#include <QString>

#include <memory>

class QLibrary;

class BibliotecaMarketplace {
public:
    BibliotecaMarketplace();
    ~BibliotecaMarketplace();

    bool carregue(const QString& arquivo, QString* erro = nullptr);
    bool carregada() const;

    // A missing library or entry answers -1 and an empty text.
    int MarketplaceInitialize(const QByteArray& config);
    QByteArray MarketplacePreAnaliseXml(const QByteArray& xml);
    int MarketplaceShutdown();

private:
    void* entrada(const char* nome);
    std::unique_ptr<QLibrary> lib_;
};
