#pragma once
// The register's entry and the tabs of a coupon's store as a test hands them in, each step a
// function the test may set. A step left empty does what a till without a register does: no entry
// written, none found, a cancelled one not found, no tabs.
#include "coupon/etapas_gravacao_cupom.h"

#include <functional>

class EtapasGravacaoTeste final : public EtapasGravacaoCupom {
public:
    std::function<bool(const RegCupom&)> grava;
    std::function<int(const RegCupom&)> existe;
    std::function<bool(const RegCupom&)> cancela;
    std::function<void(int32_t chave)> reabra;

    bool graveLancamento(const RegCupom& cupom) override { return grava ? grava(cupom) : true; }
    int lancamentoExiste(const RegCupom& cupom) override { return existe ? existe(cupom) : 0; }
    bool canceleLancamento(const RegCupom& cupom) override { return cancela ? cancela(cupom) : false; }
    void reabraFichas(int32_t chave) override {
        if (reabra) reabra(chave);
    }
};
