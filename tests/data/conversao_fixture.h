#pragma once
// What the tests of the record-file conversion share: a station folder, a clock whose waits end at
// once, old records of a known pattern and the expected new ones built from them by the rules of
// each layout, and the files' names in the station's folders.
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "data/records/conversores.h"
#include "data/records/estampas.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

// A clock that stands still but whose counter runs a second per reading: every wait ends at once.
class RelogioApressado final : public Relogio {
public:
    QDateTime agora() const override { return QDateTime(QDate(2026, 7, 1), QTime(8, 30, 15)); }
    bool ajuste(const QDateTime&) override { return false; }
    qint64 milissegundos() const override { return ms_ += 1000; }

private:
    mutable qint64 ms_ = 0;
};

// Record k of an old layout: its key k + 1 and a pattern of non-zero bytes that differs from
// record to record.
inline QByteArray registroPadrao(int tamanho, int k) {
    QByteArray r(tamanho, '\0');
    for (int i = 0; i < tamanho; ++i) r[i] = char((i * 7 + k * 13 + 3) % 251 + 1);
    const int32_t chave = k + 1;
    std::memcpy(r.data(), &chave, 4);
    return r;
}

template <class T>
void ponha(QByteArray& r, int onde, T valor) {
    std::memcpy(r.data() + onde, &valor, sizeof valor);
}

// A new record built from an old one by hand, region by region; what no region sets is zero.
struct Esperado {
    explicit Esperado(int tamanho) : b(tamanho, '\0') {}
    Esperado& copie(const QByteArray& a, int de, int ate, int para) {
        std::memcpy(b.data() + para, a.constData() + de, size_t(ate - de + 1));
        return *this;
    }
    // A length-byte string of capacity capA into one of capacity capN.
    Esperado& texto(const QByteArray& a, int de, int capA, int para, int capN) {
        const int n = std::min({int(uint8_t(a[de])), capA, capN});
        b[para] = char(n);
        std::memcpy(b.data() + para + 1, a.constData() + de + 1, size_t(n));
        return *this;
    }
    Esperado& i32(int onde, int32_t v) {
        ponha(b, onde, v);
        return *this;
    }
    Esperado& i64(int onde, int64_t v) {
        ponha(b, onde, v);
        return *this;
    }
    QByteArray b;
};

class ConversaoArquivosTest : public ::testing::Test {
protected:
    ConversaoArquivosTest() {
        instaleRelogio(&relogio_);
        frmMain().VersaoSistema = QStringLiteral("1.0");
    }
    ~ConversaoArquivosTest() override { instaleRelogio(nullptr); }

    static QString emPasta(PastaArquivo pasta, const QString& nome) { return caminho(pastaDe(pasta), nome); }
    static void escreva(const QString& arquivo, const QByteArray& bytes) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray leia(const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool existe(const QString& arquivo) { return QFileInfo::exists(arquivo); }

    EstacaoTemporaria estacao_;
    RelogioApressado relogio_;
    // Every box and form goes through it: one nobody scripted fails the test instead of waiting.
    OperadorRoteirizado operador_;
};
