#pragma once
// What a handheld card terminal at the pump recorded with a fueling: the consumer's CPF/CNPJ or
// back-office customer code, the plate, the odometer, a requisition, and the payments taken on
// the terminal (ABASTECIMENTOS_PGTO). When such a fueling is sold, these come into the sale.
// Also the two small readers of a fueling's payment situation.
#include <QString>
#include <QStringList>

#include <cstdint>

struct AbastecimentoBuffer;
class TelaVendas;

// The 14-digit status of a live fueling; false (status 0) when there is none.
bool StatusAbastecimento(int32_t id, int64_t& status);
// The fueling's status, modality and reservation read again into the panel's entry; false when
// it is gone or deleted.
bool LeiaSituacaoAbastecimento(int32_t id, AbastecimentoBuffer& destino);

// The handheld payments of a fueling, one line per payment in order.
struct PagamentosPOS {
    int32_t VendedorPOS = 0;
    QStringList NSU, Valores, Formas;
};
// The groups of the back office's general options for card payments on a handheld.
struct OpcoesPrecoEspecialPOS {
    int32_t Debito = 0, Credito = 0;
};
OpcoesPrecoEspecialPOS LeiaOpcoesPrecoEspecialPOS();

// Puts the fueling's consumer data into the sales screen (a back-office customer code opens the
// customer identification for him) and returns its handheld payments; true only when it has at
// least one. The first payment decides the sale's special-price table, which then never asks a
// password. A fueling with a consumer while the sale already has an identified customer is
// refused with a message, and nothing is touched.
bool DadosConsumidorAbastecimento(int32_t id, TelaVendas& tela, PagamentosPOS& pagamentos,
                                  const OpcoesPrecoEspecialPOS& opcoes = LeiaOpcoesPrecoEspecialPOS());

// For the payment screen: the fueling's payment was already received elsewhere, on a handheld
// terminal or at another till (receipt kinds 1 and 2).
bool AbastecimentoRecebidoFora(int32_t id);
// For the payment screen: the consumer data of the sales screen's fueling brought into the sale,
// its handheld payments kept on the screen; true when it has them.
bool TragaDadosConsumidorAbastecimento(TelaVendas& tela);
