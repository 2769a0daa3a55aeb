#pragma once
// The error the system raises where its routines raise one (the JSON readers, the socket
// receive loop, a digit text that is not a number): the message text is the system's own and
// reaches the caller whole, prefixes included.
#include <QString>

#include <stdexcept>

class ErroSistema : public std::runtime_error {
public:
    explicit ErroSistema(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// The conversion error of a text that should have been an integer.
inline ErroSistema ErroConversaoInteiro(const QString& texto) {
    return ErroSistema(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
}
