#pragma once
// The one MD5 (RFC 1321) of the program, through OpenSSL: digests of bytes and of a file's
// content, as 32 lower-case hexadecimal digits.
#include <QByteArray>
#include <QString>

#include <optional>

namespace Md5 {

QByteArray deBytes(QByteArrayView bytes);
// nullopt when the file cannot be opened or read to its end.
std::optional<QByteArray> deArquivo(const QString& arquivo);

}  // namespace Md5
