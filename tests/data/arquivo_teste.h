#pragma once
// A small keyed record for the record-file tests: the key, a serial number that tells the records
// apart, and four bytes of data.
#include "data/records/layout.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <ostream>
#include <vector>

struct LayoutTeste {
    static constexpr int Tamanho = 12;
    static constexpr CampoRegistro Campos[] = {
        {"CHAVE", 0, campo::Int32},
        {"SERIE", 4, campo::Int32},
        {"DADO", 8, campo::Bytes(4)},
    };
};
using RegTeste = Registro<LayoutTeste>;

struct Item {
    int32_t chave;
    int32_t serie;
    bool operator==(const Item&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Item& i) {
    return o << '{' << i.chave << ',' << i.serie << '}';
}
using Itens = std::vector<Item>;

inline RegTeste registroDe(Item i) {
    RegTeste r;
    r.grave<"CHAVE">(i.chave);
    r.grave<"SERIE">(i.serie);
    r.grave<"DADO">(QByteArray("dado"));
    return r;
}

inline QByteArray bytesDe(const Itens& itens) {
    QByteArray b;
    for (const Item& i : itens) b += registroDe(i).bytes();
    return b;
}

inline Itens itensDe(const QByteArray& b) {
    Itens itens;
    for (qsizetype p = 0; p + RegTeste::Tamanho <= b.size(); p += RegTeste::Tamanho) {
        const RegTeste r = RegTeste::deBytes(b.mid(p, RegTeste::Tamanho));
        itens.push_back({r.leia<"CHAVE">(), r.leia<"SERIE">()});
    }
    return itens;
}

// Items with the keys given, serials 1, 2, 3...
inline Itens comChaves(std::initializer_list<int32_t> chaves) {
    Itens itens;
    int32_t serie = 0;
    for (int32_t c : chaves) itens.push_back({c, ++serie});
    return itens;
}

inline void escreva(const QString& arquivo, const QByteArray& bytes) {
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

inline QByteArray leia(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
