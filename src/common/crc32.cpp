#include "common/crc32.h"

#include <QFile>

#include <array>

namespace {

constexpr std::array<uint32_t, 256> montaTabela() {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}

constexpr std::array<uint32_t, 256> tabela = montaTabela();

}  // namespace

uint32_t CRC32(QByteArrayView bytes, uint32_t anterior) {
    uint32_t c = ~anterior;
    for (char b : bytes) c = tabela[(c ^ uint8_t(b)) & 0xFF] ^ (c >> 8);
    return ~c;
}

bool CRC32Arquivo(const QString& arquivo, uint32_t& crc) {
    crc = 0;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    char bloco[65536];
    qint64 lidos;
    while ((lidos = f.read(bloco, sizeof bloco)) > 0) crc = CRC32(QByteArrayView(bloco, lidos), crc);
    return lidos == 0;
}
