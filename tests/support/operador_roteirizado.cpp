#include "support/operador_roteirizado.h"

#include "common/dialogs/frmmytimerdialog.h"

#include <gtest/gtest.h>

OperadorRoteirizado::OperadorRoteirizado() { instaleOperador(this); }

OperadorRoteirizado::~OperadorRoteirizado() {
    instaleOperador(nullptr);
    EXPECT_TRUE(passos_.empty()) << passos_.size() << " scripted answer(s) were never asked for";
}

OperadorRoteirizado& OperadorRoteirizado::responda(int codigo, const QString& texto) {
    passos_.push_back({QString(), RespostaOperador{codigo, texto}});
    return *this;
}

OperadorRoteirizado& OperadorRoteirizado::conduza(const QString& nome, Acao acao) {
    passos_.push_back({nome, std::move(acao)});
    return *this;
}

RespostaOperador OperadorRoteirizado::responda(const PedidoOperador& pedido) {
    pedidos_ << pedido;
    if (passos_.empty() || !passos_.front().forma.isEmpty()) {
        ADD_FAILURE() << "unexpected question to the operator: [" << pedido.titulo.toStdString()
                      << "] " << pedido.texto.toStdString();
        return {mrCancel, {}};
    }
    const RespostaOperador r = std::get<RespostaOperador>(passos_.front().resposta);
    passos_.pop_front();
    return r;
}

int OperadorRoteirizado::exibaModal(QDialog& dialogo, const QString& nome) {
    formas_ << nome;
    if (passos_.empty() || passos_.front().forma != nome) {
        // The program's message dialog says what it asked.
        auto* mensagem = dynamic_cast<TfrmMyTimerDialog*>(&dialogo);
        ADD_FAILURE() << "unexpected modal form: " << nome.toStdString()
                      << (mensagem ? " [" + mensagem->logica().titulo().toStdString() + "] " +
                                         mensagem->logica().mensagem().toStdString()
                                   : std::string());
        return mrCancel;
    }
    const Acao acao = std::get<Acao>(passos_.front().resposta);
    passos_.pop_front();
    return acao(dialogo);
}

void OperadorRoteirizado::exibaNaoModal(QWidget&, const QString& nome) { formas_ << nome; }
