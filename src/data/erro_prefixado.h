#pragma once
// The operations that raise errors put their own prefix in front of whatever they caught, so the
// caller reads the whole chain at once, for example "Falha ao gravar registro na base de dados:
// Falha ao preparar comando para a base de dados: Base de dados não está conectada".
#include "data/erro_bd.h"

#include <QString>

#include <exception>
#include <utility>

// Runs the operation and raises any error it raised again as ExcecaoBD(prefixo + its text).
template <typename Operacao>
decltype(auto) ComPrefixoDeErro(const QString& prefixo, Operacao&& operacao) {
    try {
        return std::forward<Operacao>(operacao)();
    } catch (const ExcecaoBD& e) {
        throw ExcecaoBD(prefixo + e.mensagem());
    } catch (const std::exception& e) {
        throw ExcecaoBD(prefixo + QString::fromUtf8(e.what()));
    }
}
