#pragma once
// The check text the till hands the helper program with a request: the 32 hex digits of the
// MD5 of the request file's bytes, each as a decimal digit (its value modulo 10). The till and
// the helper both derive it here.
#include "common/md5.h"

#include <QString>

namespace partners {

inline QString TextoVerificacaoRequisicao(const QByteArray& conteudo) {
    const QByteArray hex = Md5::deBytes(conteudo);
    QString texto;
    texto.reserve(hex.size());
    for (char c : hex) texto += QChar(u'0' + QByteArray(1, c).toInt(nullptr, 16) % 10);
    return texto;
}

}  // namespace partners
