#pragma once
// The station's side of a coupon's store and cancelling (coupon/etapas_gravacao_cupom.h): the
// sale entry in the shift's cash entries, and the tabs of the food and pre-sale modes opened again
// when their coupon is cancelled. Every store and cancelling of the program hands these in.
#include "coupon/etapas_gravacao_cupom.h"

class EtapasGravacaoCupomEstacao : public EtapasGravacaoCupom {
public:
    bool graveLancamento(const RegCupom& cupom) override;
    int lancamentoExiste(const RegCupom& cupom) override;
    bool lancamentoComAsLinhas(const RegCupom& cupom) const override;
    bool insiraLancamento(Transacao& transacao, const RegCupom& cupom, QString& falha) override;
    bool canceleLancamento(const RegCupom& cupom) override;
    void reabraFichas(int32_t chave) override;
};

EtapasGravacaoCupom& EtapasGravacaoCupomDaEstacao();
