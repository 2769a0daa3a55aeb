#pragma once
// The payment of a fueling chosen on a handheld terminal: the page that takes it (the card request
// form the bridge turns into the terminal's card transaction, or the cash form) and the result of
// the card application's answer or of the cash typed in, with its records and receipts.
#include "handheld/pagina_terminal.h"
#include "handheld/requisicao_terminal.h"

#include <QString>

class ServicoPOS;

class PagamentoAbastecimentoPOS {
public:
    enum class Modo { Debito, Credito, Dinheiro, Frota, Carteira };
    // The results of the payment's answer.
    enum Resultado { Pronta = 0, RecebidoInsuficiente = 1, NaoRealizado = 9 };

    explicit PagamentoAbastecimentoPOS(ServicoPOS& servico) : s_(servico) {}

    bool PaginaPagamentoAbastecimento(const QString& chave, PaginaTerminal& p, Modo modo, QString& msg);
    int PGAB_TEFRespostaTransacao(const QString& chave, const RequisicaoTerminal& r, bool pagoEmDinheiro,
                                  QString& msg, PaginaTerminal& p);

private:
    ServicoPOS& s_;
};
