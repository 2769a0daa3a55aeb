#include "printers/estado_impressora_fiscal.h"

#include "common/valores.h"

bool SigaSubTotalECF() {
    const ArredondamentoItensECF a = estadoImpressoraFiscal().ArredondamentoItens;
    return a == ArredondamentoItensECF::Desconhecido || a == ArredondamentoItensECF::Arredondamento;
}

Valor ValorItemECF(Valor bruto, bool arredondeSemSaber) {
    const ArredondamentoItensECF a = estadoImpressoraFiscal().ArredondamentoItens;
    const bool arredonda = a == ArredondamentoItensECF::Arredondamento ||
                           (a != ArredondamentoItensECF::Truncamento && arredondeSemSaber);
    return arredonda ? ArredondeValor(2, bruto) : bruto.corte(2);
}

EstadoImpressoraFiscal& estadoImpressoraFiscal() {
    static EstadoImpressoraFiscal estado;
    return estado;
}
