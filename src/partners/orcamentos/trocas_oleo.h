#pragma once
// The finished service orders of the station's oil-change module (ORCAMENTO, ORCAMENTO_ITENS of
// the oil-change database PEMUDB_OLEO.FDB), rung up at the till in one step.
//
// An order is claimed for this till (ORCAMENTO_PROCESSANDO) before its first item is entered: the
// order's row is locked and the claims read in the transaction that writes the claim, so of two
// tills ringing one order at once one claims it and the other is told which till has it. Every
// item is checked before the first is entered, and an item the sale refuses takes the others out
// again and drops the claim. Every value is bound to its statement.
#include "partners/orcamentos/venda_itens_externos.h"

#include <QList>
#include <QString>

#include <cstdint>

class Conexao;

struct TrocaOleo {
    int64_t numero = 0;
    QString placa, veiculo, operador;
    int32_t dataFim = 0;
    Valor total;
    int32_t operadorPemu = 0;  // back-office code of the responsible employee; 0 none yet
    int32_t pdv = 0;           // the till that holds it; 0 free
};

struct ItemTrocaOleo {
    Valor codigoBarra;
    QString descricao;
    int32_t unidade = 0;
    Valor preco, quantidade, total;
    int32_t codigoPemu = 0, codigoPista = 0;
};

// The orders open for the till (unsold, STATUS not 9), the newest first, each marked with the till
// that claims it. With numero above 0 only that order, or every open one when it is not open.
bool LeiaTrocasOleo(int64_t numero, QList<TrocaOleo>& trocas);
bool LeiaItensTrocaOleo(int64_t numero, QList<ItemTrocaOleo>& itens);

namespace ReivindicacaoTroca {
inline constexpr int32_t Livre = 0;        // claimed now for this till
inline constexpr int32_t Vendida = -1;     // no longer open
inline constexpr int32_t Erro = -2;        // the database did not answer
inline constexpr int32_t OutroPDV = -3;    // held by a till that has not finished its claim
}
// Claims the order for this till: ReivindicacaoTroca::Livre, the number of the till that holds it
// (this one's too), or another of ReivindicacaoTroca.
int32_t ReivindiqueTrocaOleo(int64_t numero);
// This till's claim of one order dropped (the order did not go into the sale).
bool LibereTrocaOleo(int64_t numero);

// The operator chose the order: claimed, checked whole, every item entered with "TO-" + order as
// its tab reference and the responsible employee as its seller. False (after the message) when
// nothing of it went in.
bool VendaTrocaOleo(VendaItensExternos& venda, const TrocaOleo& troca);

// The sold orders marked with the coupon (index and number); false at the first failure.
bool RegistreVendaTrocasOleo(const QList<int64_t>& ordens, int32_t cupom, int64_t numeroCupom);
// Every claim of that till dropped.
bool unRegistreVendaTemporariaTO(int32_t terminal);
// The responsible employee written into the order.
bool RegistreResponsavelTrocaOleo(int64_t numero, int32_t codigoPemu, const QString& nome);

// The oil-change module's three tables, for a station whose module is simulated (the demo) and
// for the tests: the claims keyed by order, so a second claim of one order can never be stored.
bool CrieTabelasTrocaOleo(Conexao& conexao);
