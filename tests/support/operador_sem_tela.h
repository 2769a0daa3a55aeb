#pragma once
// The operator of a child process that has no screen: every box gets a fixed answer and its text
// goes to the error output, where the parent test can read it.
#include "common/operador.h"

#include <QDialog>

#include <cstdio>

class OperadorSemTela final : public Operador {
public:
    // The answer to boxes and questions, the result of modal forms, and what precedes each text.
    explicit OperadorSemTela(int resposta = 1, int respostaModal = 1, const char* prefixoMensagem = "",
                             const char* prefixoDialogo = "")
        : resposta_(resposta), respostaModal_(respostaModal), prefixoMensagem_(prefixoMensagem),
          prefixoDialogo_(prefixoDialogo) {}
    RespostaOperador responda(const PedidoOperador& pedido) override {
        std::fprintf(stderr, "%s%s\n", prefixoMensagem_, pedido.texto.toLocal8Bit().constData());
        return RespostaOperador{resposta_, {}};
    }
    int exibaModal(QDialog&, const QString& nome) override {
        std::fprintf(stderr, "%s%s\n", prefixoDialogo_, nome.toLocal8Bit().constData());
        return respostaModal_;
    }

private:
    int resposta_, respostaModal_;
    const char *prefixoMensagem_, *prefixoDialogo_;
};
