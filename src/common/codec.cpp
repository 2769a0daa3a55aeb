#include "common/codec.h"

#include <QStringDecoder>

#include <array>

namespace Codec {
namespace {

// 0x80-0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kAlto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QChar deByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return QChar(kAlto[b - 0x80]);
    return QChar(char16_t(b));
}

int paraByte(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (size_t i = 0; i < kAlto.size(); ++i)
        if (kAlto[i] == u) return int(0x80 + i);
    return -1;
}

QByteArray paraWin1252(QStringView texto, bool* ok) {
    QByteArray saida(texto.size(), Qt::Uninitialized);
    char* d = saida.data();
    bool tudo = true;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // Nearly every character is ASCII, its own byte: only the others go to the table.
        const char16_t u = texto[i].unicode();
        const int b = u < 0x80 ? int(u) : paraByte(texto[i]);
        if (b < 0) tudo = false;
        d[i] = char(b < 0 ? '?' : b);
    }
    if (ok) *ok = tudo;
    return saida;
}

QString deUtf8OuWin1252(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    return utf8.hasError() ? deWin1252(bytes) : texto;
}

QString deWin1252(QByteArrayView bytes) {
    QString saida(bytes.size(), Qt::Uninitialized);
    QChar* d = saida.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) d[i] = deByte(static_cast<unsigned char>(bytes[i]));
    return saida;
}

bool representavel(QStringView texto) {
    for (QChar c : texto)
        if (paraByte(c) < 0) return false;
    return true;
}

}  // namespace Codec
