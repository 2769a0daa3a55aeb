#pragma once
// CRC-32 as zip and Ethernet compute it (reflected polynomial 0xEDB88320, all ones in, the
// complement out); the backup copy checks its targets with it.
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// The CRC of the bytes, continuing from the CRC of what came before them (0 to start).
uint32_t CRC32(QByteArrayView bytes, uint32_t anterior = 0);

// The CRC of every byte of the file; false when it cannot be opened or read.
bool CRC32Arquivo(const QString& arquivo, uint32_t& crc);
