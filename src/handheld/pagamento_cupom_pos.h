#pragma once
// A fiscal coupon paid at a handheld terminal: the search page, the coupon with the amount still
// to be paid on the terminals, the partial amount, the card request form (the coupon held for the
// terminal first, so that two terminals never pay it at once) and the card answer applied to the
// coupon's placeholder line.
#include "handheld/cupom_pos.h"
#include "handheld/pagina_terminal.h"
#include "handheld/requisicao_terminal.h"

#include <QString>

class ServicoPOS;

class PagamentoCupomPOS {
public:
    explicit PagamentoCupomPOS(ServicoPOS& servico) : s_(servico) {}

    bool PaginaPagamentoCupom(const QString& chave, PaginaTerminal& p, QString& msg);
    bool LocalizeCupomPagamento(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p);
    bool PaginaPagamentoParcial(const QString& chave, PaginaTerminal& p, QString& msg);
    bool PaginaTransacaoCartaoCupom(const QString& chave, PaginaTerminal& p, bool credito, QString& msg);
    // Always answers with its own page.
    bool PGCF_TEFRespostaTransacao(const QString& chave, PaginaTerminal& p);

    static const QString ConfiguracaoAusente;

private:
    FormasCupomPOS formas() const;
    ServicoPOS& s_;
};
